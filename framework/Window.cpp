#include "framework/Window.h"
#include "framework/Control.h"
#include "framework/Dialog.h"

// The object lives in the window's user data: a read of the process's own window, where a
// window property costs a round trip to the display server under Wine on every message.
// The framework makes every window it binds (dialogs and their template controls), so that
// slot is its own; only a window that runs the framework's procedure is read, since any other
// window of the thread may keep something else there.
namespace {
constexpr ULONG_PTR kDialogClassAtom = 32770;

CWindow* BoundObject(HWND hwnd) { return reinterpret_cast<CWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }
}  // namespace

CWindow::~CWindow() {
    if (m_hWnd && ::IsWindow(m_hWnd) && BoundObject(m_hWnd) == this) ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
}

bool CWindow::RunsFrameworkProcedure(HWND hwnd) {
    if (::GetClassLongPtrW(hwnd, GCW_ATOM) == kDialogClassAtom)
        return ::GetWindowLongPtrW(hwnd, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(&CDialog::DialogProc);
    return ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CControl::SubclassProc);
}

CWindow* CWindow::FromHandle(HWND hwnd) {
    if (!hwnd || !RunsFrameworkProcedure(hwnd)) return nullptr;
    return BoundObject(hwnd);
}

void CWindow::Attach(HWND hwnd) {
    m_hWnd = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void CWindow::Detach() {
    if (m_hWnd && BoundObject(m_hWnd) == this) ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
    m_hWnd = nullptr;
}

bool CWindow::HasTypedHook(UINT msg) {
    return msg == WM_TIMER || msg == WM_SIZE || msg == WM_MOVE || msg == WM_DESTROY;
}

void CWindow::RunTypedHook(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER: OnTimer(static_cast<UINT_PTR>(wp)); break;
    case WM_SIZE: OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)); break;
    case WM_MOVE: OnMove(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))); break;
    case WM_DESTROY: OnDestroy(); break;
    default: break;
    }
}

RECT CWindow::GetClientRect() const {
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    return rc;
}

RECT CWindow::GetWindowRect() const {
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    return rc;
}

BOOL CWindow::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

BOOL CWindow::MoveWindow(const RECT& rc, BOOL repaint) {
    return ::MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, repaint);
}

std::wstring CWindow::GetWindowText() const {
    int len = ::GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    int got = ::GetWindowTextW(m_hWnd, &text[0], len + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

void CWindow::ClientToScreen(RECT* rc) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rc), 2);
}

HINSTANCE ResourceInstance() { return ::GetModuleHandleW(nullptr); }
