#include "ui/WendrickDlg.h"

#include "framework/Handle.h"
#include "framework/SysString.h"
#include "hotspot/HotspotMessages.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "skin/PairGeometry.h"
#include "skin/PngResource.h"
#include "ui/MainLayout.h"
#include "ui/StartupChecks.h"
#include "ui/WebPages.h"

CWendrickDlg::CWendrickDlg(HWND parent)
    : CContentDialog(IDD_WENDRICK_DIALOG, parent, skin::kMainPair, IDB_MAIN_BK, TRUE) {}

// The window goes first: the engine then waits for a job that still runs without a live
// window of ours to serve.
CWendrickDlg::~CWendrickDlg() {
    if (m_hWnd) DestroyWindow();
}

void CWendrickDlg::DoDataExchange() {
    DDX_Control(IDC_MAIN_CLOSE, m_btnClose);
    DDX_Control(IDC_MAIN_MIN, m_btnMin);
    DDX_Control(IDC_STATIC_VERSION, m_stcVersion);
    DDX_Control(IDC_EDIT_SSID, m_editSsid);
    DDX_Control(IDC_EDIT_PASSWORD, m_editPassword);
    DDX_Control(IDC_BTN_CREATE, m_btnCreate);
    DDX_Control(IDC_BTN_MORE_TOOLS, m_btnMoreTools);
    DDX_Control(IDC_CHECK_AGREE, m_chkAgree);
    DDX_Control(IDC_LINK_AGREEMENT, m_stcAgreement);
    DDX_Control(IDC_LINK_FEEDBACK, m_stcFeedback);
}

BOOL CWendrickDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    startup::RemoveLeftoverScript();
    if (!EnsureBackground()) return TRUE;
    // A failed check has ended the run: nothing more of the window is set up.
    if (!RunStartupChecks()) return TRUE;
    TakeInitialPlacement();
    LayoutControls(TRUE);
    SetTimer(TIMER_LINK_HOVER, kTimerPeriodMs);
    SetTimer(TIMER_UPDATE_CHECK, kTimerPeriodMs);
    MarkLayoutDone();
    return TRUE;
}

bool CWendrickDlg::RunStartupChecks() {
    return startup::RunStartupChecks(m_hWnd, m_fScale, m_wifiHotspot, m_feedbackDll, &m_strServiceInfo);
}

void CWendrickDlg::LayoutControls(BOOL first) {
    m_rcClient = GetClientRect();
    const float s = m_fScale;
    // The texts are measured in the frame's font, with a DC of this window.
    HWND fontWindow = GetParent() ? GetParent() : m_hWnd;
    int agreeWidth = 0, feedbackWidth = 0;
    {
        fw::WindowDC dc(m_hWnd);
        agreeWidth = MeasureTextWidth(fontWindow, dc.Get(), std::wstring(texts::kAgree) + texts::kAgreementLink, 0, 0);
        feedbackWidth = MeasureTextWidth(fontWindow, dc.Get(), texts::kFeedbackLink, 0, 0);
    }
    const mainui::MainLayout m = mainui::ComputeMainLayout(m_rcClient, s, agreeWidth, feedbackWidth);

    if (first) ConfigureControls();
    if (m.moreToolsNarrow) m_btnMoreTools.SetBkSrcRect(m.moreToolsSrc);

    m_btnClose.MoveWindow(m.close, TRUE);
    m_btnMin.MoveWindow(m.minimise, TRUE);
    m_stcVersion.MoveWindow(m.version, TRUE);
    m_editSsid.MoveWindow(m.ssid, TRUE);
    m_editPassword.MoveWindow(m.password, TRUE);
    m_btnCreate.MoveWindow(m.create, TRUE);
    m_btnMoreTools.MoveWindow(m.moreTools, TRUE);
    m_chkAgree.MoveWindow(m.agree, TRUE);
    m_stcAgreement.MoveWindow(m.agreement, TRUE);
    m_stcFeedback.MoveWindow(m.feedback, TRUE);
}

void CWendrickDlg::ConfigureControls() {
    const skin::Look look = CurrentLook();
    // The title-bar buttons, the check box and the two links lie on white.
    const skin::Look onWhite = look.WithoutBackground();

    m_btnClose.SetLook(onWhite);
    m_btnClose.LoadImages(IDB_MAIN_CLOSE_NORMAL, IDB_MAIN_CLOSE_HOVER, IDB_MAIN_CLOSE_PRESSED, IDB_MAIN_CLOSE_DISABLED);
    m_btnMin.SetLook(onWhite);
    m_btnMin.LoadImages(IDB_MAIN_MIN_NORMAL, IDB_MAIN_MIN_HOVER, IDB_MAIN_MIN_PRESSED, IDB_MAIN_MIN_DISABLED);

    m_stcVersion.SetWindowText(texts::kToolVersion);
    m_stcVersion.SetLook(look);
    m_stcVersion.SetBkSrcRect(mainui::kVersionBkSrc);
    m_stcVersion.SetFormat(skin::TextFormat::SingleLeft);
    m_stcVersion.SetBkFillColor(skin::kWhite);
    m_stcVersion.SetTextColors(skin::kWhite, skin::kWhite);

    m_btnCreate.SetLook(look);
    m_btnCreate.SetBkSrcRect(mainui::kCreateBkSrc);
    m_btnCreate.SetHitInsets(mainui::kNoHitInsets);
    m_btnCreate.LoadImages(IDB_CREATE_NORMAL, IDB_CREATE_HOVER, IDB_CREATE_PRESSED, IDB_CREATE_DISABLED);

    m_btnMoreTools.SetLook(look);
    m_btnMoreTools.SetBkSrcRect(mainui::kMoreToolsBkSrc);
    m_btnMoreTools.SetHitInsets(mainui::kNoHitInsets);
    m_btnMoreTools.LoadImages(IDB_MORE_TOOLS_NORMAL, IDB_MORE_TOOLS_HOVER, IDB_MORE_TOOLS_PRESSED,
                              IDB_MORE_TOOLS_DISABLED);

    // The texts the layout measured, so what is shown is what was measured.
    m_chkAgree.SetWindowText(texts::kAgree);
    m_stcAgreement.SetWindowText(texts::kAgreementLink);
    m_stcFeedback.SetWindowText(texts::kFeedbackLink);

    m_chkAgree.SetLook(onWhite);
    m_chkAgree.SetCheck(BST_CHECKED);

    for (CDrawTextStatic* link : {&m_stcAgreement, &m_stcFeedback}) {
        link->SetLook(onWhite);
        link->SetFormat(skin::TextFormat::SingleLeft);
        link->SetBkFillColor(skin::kWhite);
        link->SetTextColors(skin::kLinkNormal, skin::kLinkHover);
    }
}

LRESULT CWendrickDlg::OnNcHitTest(POINT screenPoint) {
    m_stcFeedback.UpdateHover(screenPoint);
    m_stcAgreement.UpdateHover(screenPoint);
    return CContentDialog::OnNcHitTest(screenPoint);
}

bool CWendrickDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        return false;
    case WM_CLOSE_EXECUTE_PROMPT:
        result = OnCloseExecutePrompt(wp, lp);
        return true;
    case WM_CREATE_HOTSPOT_RESULT:
        result = OnCreateHotspotResult(wp, lp);
        return true;
    case kMsgAnswerOne:
        result = 1;
        return true;
    case kMsgSyncCreateButton:
        SyncCreateButton();
        result = 1;
        return true;
    default:
        return CContentDialog::OnMessage(msg, wp, lp, result);
    }
}

bool CWendrickDlg::OnButtonClicked(WORD id) {
    switch (id) {
    case IDC_CHECK_AGREE: OnBnClickedAgree(); return true;
    case IDC_MAIN_CLOSE: OnBnClickedClose(); return true;
    case IDC_MAIN_MIN: OnBnClickedMin(); return true;
    case IDC_BTN_CREATE: OnBnClickedCreate(); return true;
    case IDC_BTN_MORE_TOOLS: OnBnClickedMoreTools(); return true;
    default: return CContentDialog::OnButtonClicked(id);
    }
}

void CWendrickDlg::OnTimer(UINT_PTR id) {
    CContentDialog::OnTimer(id);
    if (id == TIMER_LINK_HOVER) {
        // The agreement link loses its hover colour even when the cursor left the window.
        POINT pt{};
        if (::GetCursorPos(&pt)) m_stcAgreement.UpdateHover(pt);
    } else if (id == TIMER_UPDATE_CHECK) {
        KillTimer(TIMER_UPDATE_CHECK);
        startup::RunUpdateCheck(m_hWnd, m_fScale, m_feedbackDll);
    }
}

void CWendrickDlg::OnLButtonDown(POINT clientPoint) {
    POINT pt = clientPoint;
    ClientToScreen(&pt);
    if (m_stcFeedback.HitTest(pt))
        RecordIfPageNotOpened(m_feedbackDll.FeedbackQuestion(texts::kToolId, texts::kToolVersion), L"FeedbackQuestion");
    if (m_stcAgreement.HitTest(pt)) RecordIfPageNotOpened(m_feedbackDll.OpenUseAgreementUrl(), L"OpenUseAgreementUrl");
}

// The thread gets the window handle, not the object: a click just before the window closes
// then finds no window instead of a deleted object. The button is set on the window's own
// thread from the box's state at that moment, so the last click always decides.
DWORD WINAPI CWendrickDlg::AgreeThreadProc(LPVOID param) {
    ::SendMessageW(static_cast<HWND>(param), kMsgSyncCreateButton, 0, 0);
    return 1;
}

void CWendrickDlg::OnBnClickedAgree() {
    // Detached: the handle is closed at once.
    fw::UniqueHandle thread(::CreateThread(nullptr, 0, AgreeThreadProc, m_hWnd, 0, nullptr));
}

void CWendrickDlg::SyncCreateButton() {
    m_btnCreate.EnableButton(m_chkAgree.GetCheck() == BST_CHECKED ? TRUE : FALSE);
}

void CWendrickDlg::OnBnClickedMoreTools() {
    fw::SysString url(m_strServiceInfo[kMoreToolsServiceIndex]);
    RecordIfPageNotOpened(m_feedbackDll.OpenUrl(url.Get()), m_strServiceInfo[kMoreToolsServiceIndex]);
}

void CWendrickDlg::OnBnClickedMin() {
    ::PostMessageW(GetParent(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void CWendrickDlg::OnBnClickedClose() {
    ::SendMessageW(GetParent(), WM_CLOSE, 0, 0);
}

void CWendrickDlg::OnBnClickedCreate() {
    // A click counts only with the cursor on the button (not a keyboard BN_CLICKED).
    if (!m_btnCreate.IsCursorInHitRect()) return;
    m_createCommand.Run(CHotspotRequest{m_editSsid.GetWindowText(), m_editPassword.GetWindowText()});
}

LRESULT CWendrickDlg::OnCloseExecutePrompt(WPARAM, LPARAM) { return m_createCommand.OnCloseExecutePrompt(); }

LRESULT CWendrickDlg::OnCreateHotspotResult(WPARAM wp, LPARAM) { return m_createCommand.OnCreateHotspotResult(wp); }

void CWendrickDlg::OnDestroy() {
    // First the pictures and the background.
    CContentDialog::OnDestroy();
    KillTimer(TIMER_LINK_HOVER);
    m_createCommand.ReleaseProgress();
    m_feedbackDll.Free();
}
