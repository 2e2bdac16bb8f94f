#include "framework/Dialog.h"
#include "framework/App.h"
#include "framework/Fault.h"

namespace {

BOOL CALLBACK HideIfOwnedBy(HWND w, LPARAM owner) {
    if (::GetWindow(w, GW_OWNER) == reinterpret_cast<HWND>(owner)) ::ShowWindow(w, SW_HIDE);
    return TRUE;
}

struct OwnedWindows {
    HWND owner;
    std::vector<HWND>* list;
};

BOOL CALLBACK CollectOwned(HWND w, LPARAM p) {
    auto* c = reinterpret_cast<OwnedWindows*>(p);
    for (HWND o = ::GetWindow(w, GW_OWNER); o; o = ::GetWindow(o, GW_OWNER)) {
        if (o == c->owner) { c->list->push_back(w); break; }
    }
    return TRUE;
}

}  // namespace

CDialog::CDialog(UINT templateId, HWND parent) : m_templateId(templateId), m_hParent(parent) {}

CDialog::~CDialog() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        HWND hwnd = m_hWnd;
        Detach();
        ::DestroyWindow(hwnd);
    }
}

BOOL CDialog::Create(UINT templateId, HWND parent) {
    m_templateId = templateId;
    m_hParent = parent;
    m_modal = false;
    HWND hwnd = ::CreateDialogParamW(ResourceInstance(), MAKEINTRESOURCEW(templateId), parent,
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    return hwnd != nullptr;
}

INT_PTR CDialog::DoModal() {
    HWND owner = ModalOwner();
    m_activeBefore = ::GetActiveWindow();
    DisableOwners(owner);
    m_modal = true;
    m_endRequested = false;
    m_result = -1;
    HWND hwnd = ::CreateDialogParamW(ResourceInstance(), MAKEINTRESOURCEW(m_templateId), owner,
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    if (hwnd) {
        if (!m_endRequested && !::IsWindowVisible(hwnd)) ::ShowWindow(hwnd, SW_SHOW);
        if (!m_endRequested) RunModalLoop();
    }
    EnableOwners();
    if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    m_modal = false;
    return m_result;
}

void CDialog::EndDialog(INT_PTR result) {
    m_result = result;
    if (!m_modal) return;
    m_endRequested = true;
    EnableOwners();
    // Hide the pair now (its owned pop-ups too); the loop destroys it when it unwinds.
    if (m_hWnd) {
        HandBackActivation();
        ::EnumThreadWindows(::GetCurrentThreadId(), HideIfOwnedBy, reinterpret_cast<LPARAM>(m_hWnd));
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wakes the modal loop
    }
}

bool CDialog::OwnsOrIs(HWND w) const {
    for (; w; w = ::GetWindow(w, GW_OWNER))
        if (w == m_hWnd) return true;
    return false;
}

// The window that was active when the run began gets the activation back before this dialog
// hides. Left to the system, the hide hands it to the dialog's owner: for a pair that is its
// frame, which the display server then raises over the pair's own content.
void CDialog::HandBackActivation() {
    HWND before = m_activeBefore;
    m_activeBefore = nullptr;
    if (!OwnsOrIs(::GetActiveWindow()) || !before || OwnsOrIs(before)) return;
    if (!::IsWindow(before) || !::IsWindowVisible(before) || !::IsWindowEnabled(before)) return;
    ::SetActiveWindow(before);
}

BOOL CDialog::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CDialog::OnInitDialog() {
    DoDataExchange();
    return TRUE;
}

void CDialog::DDX_Control(int id, CControl& control) {
    if (!control.m_hWnd) control.SubclassDlgItem(id, m_hWnd);
}

bool CDialog::OnCommand(WORD id, WORD code, HWND control) {
    return code == BN_CLICKED && OnButtonClicked(id);
}

bool CDialog::OnButtonClicked(WORD id) {
    if (id == IDOK) { OnOK(); return true; }
    if (id == IDCANCEL) { OnCancel(); return true; }
    return false;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        CDialog* self = nullptr;
        if (msg == WM_INITDIALOG) {
            self = reinterpret_cast<CDialog*>(lp);
            self->Attach(hwnd);
        } else {
            self = dynamic_cast<CDialog*>(CWindow::FromHandle(hwnd));
        }
        if (!self) return FALSE;
        if (self->m_passToDialogManager) {
            // The dialog manager asks first; Default wants its own processing.
            self->m_passToDialogManager = false;
            return FALSE;
        }
        return self->HandleMessage(msg, wp, lp);
    } catch (...) {
        fw::ReportFault(hwnd, msg);
        // The last message still unbinds the object, or it would hold a dead handle.
        if (msg == WM_NCDESTROY) {
            if (auto* self = dynamic_cast<CDialog*>(CWindow::FromHandle(hwnd))) self->Detach();
        }
        return FALSE;  // the dialog manager's default processing
    }
}

INT_PTR CDialog::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) return HandleInitDialog();
    if (msg == WM_NCDESTROY) {
        LRESULT ignored = 0;
        OnMessage(msg, wp, lp, ignored);
        Detach();
        return FALSE;
    }
    LRESULT result = 0;
    if (!Dispatch(msg, wp, lp, result)) return FALSE;
    switch (msg) {
    // These return their value straight from the dialog procedure.
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM: case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON:
        return static_cast<INT_PTR>(result);
    default:
        ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

BOOL CDialog::HandleInitDialog() {
    RECT before = GetWindowRect();
    BOOL focusDefault = OnInitDialog();
    RECT after = GetWindowRect();
    // A modal dialog that did not place itself is centred, over its owner where it has one.
    if (m_modal && !m_endRequested && before.left == after.left && before.top == after.top)
        CenterOverOwner();
    return focusDefault;
}

LRESULT CDialog::Default(UINT msg, WPARAM wp, LPARAM lp) {
    // The dialog manager offers the message to this dialog's procedure before it processes it.
    m_passToDialogManager = true;
    const LRESULT result = ::DefDlgProcW(m_hWnd, msg, wp, lp);
    m_passToDialogManager = false;
    return result;
}

bool CDialog::Dispatch(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    // An ended dialog stays hidden, also when it ended during its initialisation and the
    // dialog manager then shows a template that has WS_VISIBLE.
    if (msg == WM_WINDOWPOSCHANGING && IsEnding())
        reinterpret_cast<WINDOWPOS*>(lp)->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
    if (HasTypedHook(msg)) {
        if (!OnMessage(msg, wp, lp, result)) result = Default(msg, wp, lp);
        RunTypedHook(msg, wp, lp);
        return true;
    }
    if (OnMessage(msg, wp, lp, result)) return true;
    switch (msg) {
    case WM_COMMAND:
        if (OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp))) { result = 0; return true; }
        return false;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lp);
        auto* control = dis ? dynamic_cast<CControl*>(CWindow::FromHandle(dis->hwndItem)) : nullptr;
        if (!control) return false;
        control->DrawItem(dis);
        result = TRUE;
        return true;
    }
    case WM_CLOSE:
        OnClose();
        result = 0;
        return true;
    default:
        return false;
    }
}

void CDialog::RunModalLoop() {
    MSG msg;
    // Looked for only until it came: each look is a round trip to the window server.
    bool idleAwaited = m_notifyFirstIdle;
    while (!m_endRequested) {
        if (idleAwaited && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            idleAwaited = false;
            OnFirstIdle();
            continue;
        }
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {  // WM_QUIT: leave this loop and let the outer one see it too
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (PreTranslateThroughDialogs(&msg)) continue;
        HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && dynamic_cast<CDialog*>(CWindow::FromHandle(root)) && ::IsDialogMessageW(root, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

HWND CDialog::ModalOwner() const {
    HWND owner = m_hParent;
    if (!owner) {
        CWindow* main = CWinApp::MainWindow();
        owner = main ? main->m_hWnd : nullptr;
    }
    if (!owner || !::IsWindow(owner)) return nullptr;
    // The owner of a modal dialog is always a top-level window.
    while (::GetWindowLongW(owner, GWL_STYLE) & WS_CHILD) owner = ::GetParent(owner);
    return owner;
}

void CDialog::DisableOwners(HWND owner) {
    m_disabled.clear();
    if (!owner) return;
    // The whole owner chain up to the top-level window stops taking input, with every pop-up
    // those own: a dialog over a pair's content must also block its frame, or closing the
    // frame from the task bar would run behind the dialog's back.
    HWND top = owner;
    while (HWND next = ::GetWindow(top, GW_OWNER)) top = next;
    OwnedWindows ctx{top, &m_disabled};
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectOwned, reinterpret_cast<LPARAM>(&ctx));
    m_disabled.push_back(top);
    std::vector<HWND> changed;
    for (HWND w : m_disabled) {
        if (::IsWindowEnabled(w)) {
            ::EnableWindow(w, FALSE);
            changed.push_back(w);
        }
    }
    m_disabled.swap(changed);
}

void CDialog::EnableOwners() {
    for (auto it = m_disabled.rbegin(); it != m_disabled.rend(); ++it)
        if (::IsWindow(*it)) ::EnableWindow(*it, TRUE);
    m_disabled.clear();
}

void CDialog::CenterOverOwner() {
    const RECT rc = GetWindowRect();
    const RECT to = CentredOverOwner(SIZE{rc.right - rc.left, rc.bottom - rc.top});
    ::SetWindowPos(m_hWnd, nullptr, to.left, to.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT CDialog::CentredOverOwner(SIZE size) const {
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    RECT area{};
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &area);
    } else {
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &mi);
        area = mi.rcWork;
    }
    const int x = area.left + ((area.right - area.left) - size.cx) / 2;
    const int y = area.top + ((area.bottom - area.top) - size.cy) / 2;
    return RECT{x, y, x + size.cx, y + size.cy};
}

BOOL PreTranslateThroughDialogs(MSG* msg) {
    for (HWND w = msg->hwnd; w; w = ::GetParent(w)) {
        if (auto* dlg = dynamic_cast<CDialog*>(CWindow::FromHandle(w)))
            if (dlg->PreTranslateMessage(msg)) return TRUE;
    }
    return FALSE;
}
