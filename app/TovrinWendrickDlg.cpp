#include "app/TovrinWendrickDlg.h"

#include "app/AboutDlg.h"
#include "app/FolderRemoval.h"
#include "app/MainPicturesAhead.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "system/ExeDir.h"
#include "ui/MainLayout.h"
#include "ui/ProblemSolvingFeedbackDlg.h"
#include "ui/StartupChecks.h"

// The main frame never moves its content; it only follows it.
CTovrinWendrickDlg::CTovrinWendrickDlg(HWND parent)
    : CPairFrame(IDD_TOVRINWENDRICK_DIALOG, parent, FrameConfig(), FALSE) {
    m_hIcon = ::LoadIconW(ResourceInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

CTovrinWendrickDlg::~CTovrinWendrickDlg() = default;

LayeredFrameConfig CTovrinWendrickDlg::FrameConfig() { return {skin::kMainPair, IDB_MAIN_FRAME, IDD_WENDRICK_DIALOG}; }

void CTovrinWendrickDlg::AddAboutMenuEntry() {
    HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
    if (!menu) return;
    wchar_t text[256] = {};
    if (::LoadStringW(ResourceInstance(), IDS_ABOUTBOX, text, 256) <= 0 || !text[0]) return;
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text);
}

void CTovrinWendrickDlg::OnFrameInitStart() {
    AddAboutMenuEntry();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    SetWindowText(texts::kWindowTitle);
    m_fScale = MeasureScreenScale();
    if (m_picturesAhead) m_picturesAhead->WaitForFrame();
    // The feedback question's pictures are the largest to make: they are begun while this window
    // is built (after its own frame picture, which its first frame waits for), so that a close
    // soon after the start finds them made.
    m_warmUp.StartLastWindow(m_fScale);
    // A timer comes only once nothing of the thread waits to be painted: after the first paint.
    SetTimer(kWarmUpTimer, 0);
}

void CTovrinWendrickDlg::OnTimer(UINT_PTR id) {
    if (id != kWarmUpTimer) return CPairFrame::OnTimer(id);
    KillTimer(kWarmUpTimer);
    if (Content()) m_warmUp.Start(m_fScale, Content()->m_hWnd);
}

// The content goes into the screen-centred rectangle; its first move brings the frame along.
RECT CTovrinWendrickDlg::ContentPlacementFrame(const RECT&, SIZE) const {
    return mainui::MainFrameRect(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), m_fScale);
}

bool CTovrinWendrickDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_SYSCOMMAND:
        if (!OnSysCommand(wp, lp)) return false;
        result = 0;
        return true;
    case WM_PAINT:
        if (!OnPaint()) return false;
        result = 0;
        return true;
    case WM_QUERYDRAGICON:
        result = reinterpret_cast<LRESULT>(m_hIcon);
        return true;
    default:
        return CPairFrame::OnMessage(msg, wp, lp, result);
    }
}

bool CTovrinWendrickDlg::OnSysCommand(WPARAM id, LPARAM) {
    if ((id & 0xFFF0) != IDM_ABOUTBOX) return false;
    CAboutDlg about(nullptr);
    about.DoModal();
    return true;
}

// Only the minimised frame paints: its icon in the middle.
bool CTovrinWendrickDlg::OnPaint() {
    if (!::IsIconic(m_hWnd)) return false;
    fw::PaintDC dc(m_hWnd);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
    RECT rc = GetClientRect();
    int x = (rc.right - rc.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (rc.bottom - rc.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc.Get(), x, y, m_hIcon);
    return true;
}

void CTovrinWendrickDlg::OnClose() {
    // A second close request while the question is open changes nothing.
    if (m_bClosing) return;
    if (CWendrickDlg* content = Content()) {
        m_bClosing = TRUE;
        // Its drawings, if still being made, come sooner than a draw of its own.
        m_warmUp.WaitForLastWindow();
        CProblemSolvingFeedbackDlg feedback(nullptr);
        feedback.SetFeedbackDll(&content->FeedbackDll());
        feedback.SetServiceInfo(&content->ServiceStrings());
        feedback.DoModal();
        m_bClosing = FALSE;
    }
    CPairFrame::OnClose();
}

// Without its frame the tool cannot show itself: a failed start like a failed start-up check
// (the record is written already), so no feedback question and no folder removal.
void CTovrinWendrickDlg::OnFrameImageMissing() { startup::EndRunAfterPrompt(texts::kInitFailed, m_fScale, m_hWnd); }

void CTovrinWendrickDlg::OnDestroy() {
    KillTimer(kWarmUpTimer);
    // What is not made by now would never be shown.
    m_warmUp.Stop();
    // First the frame picture and the content object.
    CPairFrame::OnDestroy();
    // A run that ended at its start leaves the folder as it is.
    if (Result() != startup::kRunEndedAtStart) RemoveOwnFolder();
}

BOOL CTovrinWendrickDlg::RemoveOwnFolder() {
    fw::UniqueHandle endOfRun;
    // The helper acts once its input ends: when the system closes this handle with the process.
    if (folder_removal::StartFolderRemoval(folder_removal::ToolFolder(), GetExeFileName(), &endOfRun)) {
        endOfRun.Release();
    }
    return TRUE;
}
