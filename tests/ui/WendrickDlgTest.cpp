// The real main window and its outer frame under Wine, with the test build of our feedback
// library beside the test program (its settings send every call to a record file and open no
// browser).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainPicturesAhead.h"
#include "app/TovrinWendrickDlg.h"
#include "framework/Gdi.h"
#include "hotspot/HotspotMessages.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "skin/DrawingCache.h"
#include "skin/LayeredFrame.h"
#include "skin/Look.h"
#include "system/ExeDir.h"
#include "DialogTestSupport.h"
#include "framework/Com.h"
#include "log/LogSave.h"
#include "tests/support/Dib.h"
#include "tests/support/FakeShellWindows.h"
#include "tests/support/LogRecords.h"
#include "tests/support/Pump.h"
#include "ui/ExecutePromptDlg.h"
#include "ui/ExecutePromptView.h"
#include "ui/MainDrawingsAhead.h"
#include "ui/MainLayout.h"
#include "ui/PromptDlg.h"
#include "ui/StartupChecks.h"
#include "ui/WendrickDlg.h"

namespace {

using testsupport::Pump;
using dialogtest::RectInParent;
using dialogtest::Script;

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Str(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}
#define EXPECT_RECT(actual, l, t, r, b) \
    EXPECT_TRUE(Same(actual, RECT{l, t, r, b})) << #actual << " is " << Str(actual)

std::wstring RecordFile() { return GetExeDir() + L"\\feedback-records.txt"; }

// The test build of our library reads the settings file the environment names: no browser,
// records in our folder.
std::wstring SettingsFile() { return GetExeDir() + L"\\feedback-settings.ini"; }

class FeedbackIni : public ::testing::Environment {
public:
    void SetUp() override {
        const std::wstring ini = SettingsFile();
        ::SetEnvironmentVariableW(L"WENDRICK_FEEDBACK_TEST_SETTINGS", ini.c_str());
        ::WritePrivateProfileStringW(L"Test", L"NoBrowser", L"1", ini.c_str());
        ::WritePrivateProfileStringW(L"Test", L"RecordFile", RecordFile().c_str(), ini.c_str());
    }
};
const auto* const g_ini = ::testing::AddGlobalTestEnvironment(new FeedbackIni);

std::vector<std::string> Records() {
    std::vector<std::string> lines;
    std::ifstream in(RecordFile().c_str());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The tool's own log, as the windows write it.
std::vector<testsupport::LogRecord> ToolLog() {
    CLogSave::GetInstance().Flush();  // records are written by the log's own thread
    return testsupport::ReadLogRecords(CLogSave::GetInstance().LogDir() + L"Wendrick.txt");
}

std::vector<std::wstring> ToolLogSince(size_t start) {
    const std::vector<testsupport::LogRecord> all = ToolLog();
    std::vector<std::wstring> texts;
    for (size_t i = start; i < all.size(); ++i) texts.push_back(all[i].text);
    return texts;
}

std::vector<std::string> RecordsSince(size_t start) {
    std::vector<std::string> all = Records();
    if (start >= all.size()) return {};
    return std::vector<std::string>(all.begin() + static_cast<long>(start), all.end());
}

BOOL CALLBACK FindVisiblePrompt(HWND w, LPARAM p) {
    auto* dlg = dynamic_cast<CPromptDlg*>(CWindow::FromHandle(w));
    if (dlg && ::IsWindowVisible(w)) {
        *reinterpret_cast<CPromptDlg**>(p) = dlg;
        return FALSE;
    }
    return TRUE;
}

// The visible prompt of this thread, if one is open.
CPromptDlg* OpenPrompt() {
    CPromptDlg* found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindVisiblePrompt, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs `send` and notes the texts of the prompts it opened; each is answered with `answer`.
std::vector<std::wstring> PromptsDuring(const std::function<void()>& send, INT_PTR answer = IDOK) {
    std::vector<std::wstring> seen;
    Script script;
    for (int i = 0; i < 20; ++i) {
        script.Then(150, [&seen, answer] {
            if (CPromptDlg* p = OpenPrompt()) {
                seen.push_back(p->m_strText);
                p->EndDialog(answer);
            }
        });
    }
    script.Start();
    send();
    return seen;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_imagesBefore = fw::LiveImages();
        m_recordsBefore = Records().size();
        m_dlg = std::make_unique<CWendrickDlg>(nullptr);
        ASSERT_TRUE(m_dlg->Create(IDD_WENDRICK_DIALOG, nullptr));
        m_dlg->MoveWindow(100, 100, 400, 600, TRUE);
        m_dlg->ShowWindow(SW_SHOWNA);
        Pump(50);
    }
    void TearDown() override {
        if (m_dlg && m_dlg->IsWindow()) m_dlg->DestroyWindow();
        m_dlg.reset();
    }
    HWND Item(int id) const { return m_dlg->GetDlgItem(id); }
    POINT CentreOnScreen(int id) const {
        RECT rc = dialogtest::ScreenRect(Item(id));
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return m_dlg->SendMessage(msg, wp, lp); }
    void ClickClient(POINT pt) { Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y)); Send(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y)); }

    std::unique_ptr<CWendrickDlg> m_dlg;
    long m_imagesBefore = 0;
    size_t m_recordsBefore = 0;
};

TEST_F(MainWindowTest, ControlsTakeTheDesignRectanglesAt96Dpi) {
    EXPECT_RECT(RectInParent(Item(IDC_MAIN_CLOSE)), 368, 0, 394, 34);
    EXPECT_RECT(RectInParent(Item(IDC_MAIN_MIN)), 340, 0, 366, 34);
    EXPECT_RECT(RectInParent(Item(IDC_STATIC_VERSION)), 188, 16, 328, 31);
    EXPECT_RECT(RectInParent(Item(IDC_EDIT_SSID)), 100, 207, 323, 227);
    EXPECT_RECT(RectInParent(Item(IDC_EDIT_PASSWORD)), 100, 260, 323, 280);
    EXPECT_RECT(RectInParent(Item(IDC_BTN_CREATE)), 77, 299, 323, 346);
    EXPECT_RECT(RectInParent(Item(IDC_BTN_MORE_TOOLS)), 50, 545, 108, 563);
    const RECT agree = RectInParent(Item(IDC_CHECK_AGREE));
    const RECT link = RectInParent(Item(IDC_LINK_AGREEMENT));
    const RECT feedback = RectInParent(Item(IDC_LINK_FEEDBACK));
    EXPECT_EQ(agree.left, 8);
    for (const RECT& r : {agree, link, feedback}) {
        EXPECT_EQ(r.top, 575);
        EXPECT_EQ(r.bottom, 595);
    }
    EXPECT_EQ(link.left, agree.right + 6);
    EXPECT_GT(link.right - link.left, 100);  // about fourteen characters
    EXPECT_EQ(feedback.right, 394);
    EXPECT_LT(link.right, feedback.left);
    EXPECT_EQ(m_dlg->m_stcVersion.GetWindowText(), L"1.0.21.1008");
    EXPECT_EQ(m_dlg->m_chkAgree.GetWindowText(), L"同意");
    EXPECT_EQ(m_dlg->m_stcAgreement.GetWindowText(), L"《Corvane服务工具使用许可协议》");
    EXPECT_EQ(m_dlg->m_stcFeedback.GetWindowText(), L"反馈问题");
    EXPECT_EQ(m_dlg->m_chkAgree.GetCheck(), BST_CHECKED);
}

// Every drawn control got the window's look: none would draw at scale 1.0.
TEST_F(MainWindowTest, EveryDrawnControlHasItsLook) {
    EXPECT_EQ(skin::FirstDrawnChildWithoutLook(m_dlg->m_hWnd), nullptr);
    EXPECT_NE(skin::DrawnControlOf(Item(IDC_BTN_CREATE)), nullptr);
    EXPECT_EQ(skin::DrawnControlOf(Item(IDC_EDIT_SSID)), nullptr);  // the edits are the system's
}

// At 144 DPI the scaled controls take the window's scale with their look.
TEST(MainWindowLook, ControlsTakeTheWindowsScale) {
    CWendrickDlg dlg(nullptr);
    dlg.m_fScale = 1.5f;
    ASSERT_TRUE(dlg.Create(IDD_WENDRICK_DIALOG, nullptr));
    EXPECT_EQ(dlg.m_btnClose.m_fScale, 1.5f);
    EXPECT_EQ(dlg.m_btnMin.m_fScale, 1.5f);
    EXPECT_EQ(dlg.m_chkAgree.m_fScale, 1.5f);
    EXPECT_EQ(skin::FirstDrawnChildWithoutLook(dlg.m_hWnd), nullptr);
    dlg.DestroyWindow();
}

// A control's pixels as the screen shows them, after a full repaint.
std::vector<DWORD> ControlPixels(HWND control) {
    ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return testsupport::ClientPixels(control);
}

// The close button hovered, then pressed; *drawnAnew: the looks the two drew for themselves.
std::vector<std::vector<DWORD>> CloseButtonHoveredAndPressed(float scale, size_t* drawnAnew) {
    CWendrickDlg dlg(nullptr);
    dlg.m_fScale = scale;
    std::vector<std::vector<DWORD>> looks;
    if (!dlg.Create(IDD_WENDRICK_DIALOG, nullptr)) return looks;
    dlg.MoveWindow(100, 100, 400, 600, TRUE);
    dlg.ShowWindow(SW_SHOWNA);
    Pump(50);
    HWND button = dlg.GetDlgItem(IDC_MAIN_CLOSE);
    const size_t before = skin::Shared().CountOfKind(skin::kSharedControl);
    ::SendMessageW(button, WM_MOUSEHOVER, 0, MAKELPARAM(3, 3));
    looks.push_back(ControlPixels(button));
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::ReleaseCapture();  // the look stays pressed; no click follows
    looks.push_back(ControlPixels(button));
    *drawnAnew = skin::Shared().CountOfKind(skin::kSharedControl) - before;
    ::SendMessageW(button, WM_MOUSELEAVE, 0, 0);
    dlg.DestroyWindow();
    return looks;
}

// The close button's first hover and press copy the looks made ahead for the window's scale,
// with the pixels of a direct drawing.
TEST(MainWindowLook, CloseButtonsFirstHoverAndPressCopyTheLooksMadeAhead) {
    ::SetCursorPos(1, 1);  // away from the window: no button takes the hover by itself
    Pump(100);
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        size_t drawn = 0;
        skin::SetKeepDrawings(false);
        const auto direct = CloseButtonHoveredAndPressed(scale, &drawn);
        skin::SetKeepDrawings(true);
        ASSERT_EQ(direct.size(), 2u) << scale;
        skin::Shared().Clear();
        skin::FirstDrawingContext context;
        context.scale = scale;
        for (const skin::FirstDrawing& piece : mainui::FirstPressDrawings(context)) piece();
        const auto shown = CloseButtonHoveredAndPressed(scale, &drawn);
        EXPECT_EQ(drawn, 0u) << "scale " << scale << ": a look drawn anew at the hover or press";
        ASSERT_EQ(shown.size(), 2u) << scale;
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_TRUE(shown[i] == direct[i]) << "scale " << scale << ", look " << i;
    }
}

TEST_F(MainWindowTest, UpdateCheckRunsOnceAfterStartUp) {
    Pump(600);
    const auto calls = RecordsSince(m_recordsBefore);
    int checks = 0;
    for (const auto& c : calls) checks += c == "GetToolIsNewVersion 10135 1.0.21.1008" ? 1 : 0;
    EXPECT_EQ(checks, 1);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "InitFreedbackDll");
}

TEST_F(MainWindowTest, LinksAndMoreToolsCallTheLibrary) {
    Pump(300);  // past the update check
    auto centreInClient = [&](int id) {
        RECT r = RectInParent(Item(id));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    size_t start = Records().size();
    ClickClient(centreInClient(IDC_LINK_FEEDBACK));
    EXPECT_EQ(RecordsSince(start), std::vector<std::string>{"FeedbackQuestion 10135 1.0.21.1008"});

    start = Records().size();
    ClickClient(centreInClient(IDC_LINK_AGREEMENT));
    EXPECT_EQ(RecordsSince(start), std::vector<std::string>{"OpenUseAgreementUrl"});

    // Between the two links, and on the empty picture: nothing.
    start = Records().size();
    const RECT link = RectInParent(Item(IDC_LINK_AGREEMENT));
    const RECT feedback = RectInParent(Item(IDC_LINK_FEEDBACK));
    ClickClient(POINT{(link.right + feedback.left) / 2, 585});
    ClickClient(POINT{200, 150});
    EXPECT_TRUE(RecordsSince(start).empty());

    start = Records().size();
    for (int i = 0; i < 2; ++i) Send(WM_COMMAND, MAKEWPARAM(IDC_BTN_MORE_TOOLS, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDC_BTN_MORE_TOOLS)));
    EXPECT_EQ(RecordsSince(start), (std::vector<std::string>{"OpenUrl https://www.corvane.example/tools",
                                                             "OpenUrl https://www.corvane.example/tools"}));
}

// Our library opens its pages here (no NoBrowser), but the desktop shell has no desktop.
class MainWindowWithoutShellTest : public MainWindowTest {
protected:
    void SetUp() override {
        ::WritePrivateProfileStringW(L"Test", L"NoBrowser", L"0", Ini().c_str());
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        ::WritePrivateProfileStringW(L"Test", L"NoBrowser", L"1", Ini().c_str());
    }
    static std::wstring Ini() { return SettingsFile(); }
};

TEST_F(MainWindowWithoutShellTest, APageThatDidNotOpenLeavesARecordNamingIt) {
    fw::ComApartment apartment;
    testsupport::FakeShellWindows shell(testsupport::FakeShellWindows::Desktop::kNone);
    ASSERT_TRUE(shell.Registered());
    Pump(300);  // past the update check
    const size_t before = ToolLog().size();
    auto centreInClient = [&](int id) {
        RECT r = RectInParent(Item(id));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    ClickClient(centreInClient(IDC_LINK_FEEDBACK));
    ClickClient(centreInClient(IDC_LINK_AGREEMENT));
    Send(WM_COMMAND, MAKEWPARAM(IDC_BTN_MORE_TOOLS, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDC_BTN_MORE_TOOLS)));
    EXPECT_EQ(shell.Lookups(), 3);

    EXPECT_EQ(ToolLogSince(before), (std::vector<std::wstring>{texts::kLogPageNotOpened + std::wstring(L"FeedbackQuestion"),
                                                texts::kLogPageNotOpened + std::wstring(L"OpenUseAgreementUrl"),
                                                texts::kLogPageNotOpened +
                                                    std::wstring(L"https://www.corvane.example/tools")}));
}

TEST_F(MainWindowTest, AgreementBoxEnablesTheCreateButton) {
    HWND create = Item(IDC_BTN_CREATE);
    ASSERT_TRUE(::IsWindowEnabled(create));
    auto waitFor = [&](bool enabled) {
        for (int i = 0; i < 40 && (::IsWindowEnabled(create) != FALSE) != enabled; ++i) Pump(50);
        return (::IsWindowEnabled(create) != FALSE) == enabled;
    };
    dialogtest::Click(Item(IDC_CHECK_AGREE));
    EXPECT_EQ(m_dlg->m_chkAgree.GetCheck(), BST_UNCHECKED);
    EXPECT_TRUE(waitFor(false));
    EXPECT_EQ(m_dlg->m_btnCreate.GetState(), 4);  // the disabled picture
    dialogtest::Click(Item(IDC_CHECK_AGREE));
    EXPECT_TRUE(waitFor(true));
    // Quick clicks: whatever order the threads end in, the button follows the box.
    for (int i = 0; i < 5; ++i) dialogtest::Click(Item(IDC_CHECK_AGREE));
    Pump(500);
    EXPECT_EQ(m_dlg->m_chkAgree.GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(::IsWindowEnabled(create));
}

TEST_F(MainWindowTest, JobMessagesAnswerOneAndShowTheOutcome) {
    struct {
        WPARAM wp;
        const wchar_t* prompt;
    } cases[] = {{0, nullptr}, {1, L"创建热点成功"}, {2, L"创建热点失败"}, {3, nullptr}};
    for (const auto& c : cases) {
        LRESULT result = 0;
        auto seen = PromptsDuring([&] { result = Send(WM_CREATE_HOTSPOT_RESULT, c.wp, 0); });
        EXPECT_EQ(result, 1) << c.wp;
        std::vector<std::wstring> expected;
        if (c.prompt) expected.push_back(c.prompt);
        EXPECT_EQ(seen, expected) << "wParam " << c.wp;
    }
    EXPECT_EQ(Send(WM_CLOSE_EXECUTE_PROMPT), 1);
    EXPECT_EQ(Send(0x7E8, 12, 34), 1);
    EXPECT_EQ(Send(0x7E8), 1);
}

TEST_F(MainWindowTest, CreateCountsOnlyWithTheCursorOnTheButton) {
    auto clickCreate = [&] {
        Send(WM_COMMAND, MAKEWPARAM(IDC_BTN_CREATE, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDC_BTN_CREATE)));
    };
    ::SetCursorPos(0, 0);
    EXPECT_TRUE(PromptsDuring(clickCreate).empty());

    const POINT on = CentreOnScreen(IDC_BTN_CREATE);
    ::SetCursorPos(on.x, on.y);
    POINT now{};
    ::GetCursorPos(&now);
    if (now.x != on.x || now.y != on.y) GTEST_SKIP() << "the display does not move the cursor";
    EXPECT_EQ(PromptsDuring(clickCreate), std::vector<std::wstring>{L"请输入热点名称"});

    m_dlg->m_editSsid.SetWindowText(L"Net");
    m_dlg->m_editPassword.SetWindowText(L"12345678");
    // Declined confirmation: nothing starts.
    EXPECT_EQ(PromptsDuring(clickCreate, IDCANCEL), std::vector<std::wstring>{L"您确定创建热点吗？"});
    EXPECT_FALSE(m_dlg->CreateCommand().HasProgress());
    ::SetCursorPos(0, 0);
}

TEST_F(MainWindowTest, DestroyReleasesPicturesAndLibrary) {
    EXPECT_GT(fw::LiveImages(), m_imagesBefore);
    EXPECT_NE(::GetModuleHandleW(texts::kFeedbackDllName), nullptr);
    m_dlg->DestroyWindow();
    EXPECT_EQ(::GetModuleHandleW(texts::kFeedbackDllName), nullptr);
    EXPECT_FALSE(m_dlg->CreateCommand().HasProgress());
    // The check box keeps its strip picture until the object goes.
    m_dlg.reset();
    EXPECT_EQ(fw::LiveImages(), m_imagesBefore);
}

TEST_F(MainWindowTest, EnterAndEscapeAreSwallowed) {
    for (WPARAM key : {static_cast<WPARAM>(VK_RETURN), static_cast<WPARAM>(VK_ESCAPE)}) {
        MSG msg{Item(IDC_EDIT_SSID), WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_TRUE(m_dlg->PreTranslateMessage(&msg));
    }
    MSG other{Item(IDC_EDIT_SSID), WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(m_dlg->PreTranslateMessage(&other));
}

// A key aimed at another dialog, say the about box owned by the pair, is that dialog's own.
TEST_F(MainWindowTest, KeysOfOtherDialogsAreNotSwallowed) {
    HWND other = ::CreateWindowExW(0, L"BUTTON", L"other", WS_POPUP, 0, 0, 10, 10, m_dlg->m_hWnd, nullptr,
                                   nullptr, nullptr);
    ASSERT_TRUE(other != nullptr);
    for (WPARAM key : {static_cast<WPARAM>(VK_RETURN), static_cast<WPARAM>(VK_ESCAPE)}) {
        MSG msg{other, WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_FALSE(m_dlg->PreTranslateMessage(&msg)) << key;
    }
    ::DestroyWindow(other);
}

// Every hit test updates both links; timer 33 updates the agreement link alone, from the
// cursor, so it loses its hover colour even when the cursor left the window.
enum class Where { kAgreement, kFeedback, kElsewhere, kOutside };
struct HoverStep {
    const char* what;
    bool timer;   // timer 33 with the cursor at `at`, else a hit test at `at`
    Where at;
    BOOL agreementHover;
    BOOL feedbackHover;
};

TEST_F(MainWindowTest, HitTestsUpdateBothLinksAndTheHoverTimerTheAgreementLinkAlone) {
    const auto pointAt = [&](Where w) {
        switch (w) {
        case Where::kAgreement: return CentreOnScreen(IDC_LINK_AGREEMENT);
        case Where::kFeedback: return CentreOnScreen(IDC_LINK_FEEDBACK);
        case Where::kElsewhere: return CentreOnScreen(IDC_BTN_CREATE);
        default: return POINT{0, 0};
        }
    };
    const HoverStep steps[] = {
        {"hit test on the agreement link", false, Where::kAgreement, TRUE, FALSE},
        {"hit test on the feedback link", false, Where::kFeedback, FALSE, TRUE},
        {"timer with the cursor on the agreement link", true, Where::kAgreement, TRUE, TRUE},
        {"timer with the cursor outside", true, Where::kOutside, FALSE, TRUE},
        {"hit test elsewhere in the window", false, Where::kElsewhere, FALSE, FALSE},
        {"timer with the cursor on the feedback link", true, Where::kFeedback, FALSE, FALSE},
        {"hit test on the agreement link again", false, Where::kAgreement, TRUE, FALSE},
        {"timer with the cursor elsewhere", true, Where::kElsewhere, FALSE, FALSE},
    };
    for (const HoverStep& step : steps) {
        const POINT pt = pointAt(step.at);
        if (step.timer) {
            ::SetCursorPos(pt.x, pt.y);
            Send(WM_TIMER, CWendrickDlg::TIMER_LINK_HOVER);
        } else {
            Send(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        }
        EXPECT_EQ(step.agreementHover, m_dlg->m_stcAgreement.IsHover()) << step.what;
        EXPECT_EQ(step.feedbackHover, m_dlg->m_stcFeedback.IsHover()) << step.what;
    }
    ::SetCursorPos(0, 0);
}

BOOL CALLBACK FindWaitingWindow(HWND w, LPARAM p) {
    if (dynamic_cast<CExecutePromptDlg*>(CWindow::FromHandle(w))) {
        *reinterpret_cast<HWND*>(p) = w;
        return FALSE;
    }
    return TRUE;
}

// A job may report before its waiting window exists; that window then does not wait.
TEST(WaitingWindowTest, CloseBeforeTheRunEndsItAtOnce) {
    CExecutePromptView view(1.0f);
    view.Close();
    bool leftWaiting = false;
    Script script;
    script.Then(3000, [&] {
        // A window still waiting would hold the test here: end it, and fail.
        HWND w = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindWaitingWindow, reinterpret_cast<LPARAM>(&w));
        if (w) {
            leftWaiting = true;
            ::SendMessageW(w, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
        }
    });
    script.Start();
    view.RunModal(texts::kCreating, nullptr);
    EXPECT_FALSE(leftWaiting);
}

// The whole pair as the application runs it: centred, title, icon, system menu.
TEST(MainFrameTest, PairStandsCentredWithTitleIconAndAboutEntry) {
    CTovrinWendrickDlg frame(nullptr);
    Script script;
    script.Guard(frame, 10000, IDCANCEL)
        .Then(400, [&] {
            EXPECT_EQ(frame.GetWindowText(), L"Wendrick");
            EXPECT_EQ(frame.m_fScale, 1.0f);
            EXPECT_EQ(reinterpret_cast<HICON>(frame.SendMessage(WM_GETICON, ICON_BIG)), frame.m_hIcon);
            EXPECT_EQ(reinterpret_cast<HICON>(frame.SendMessage(WM_GETICON, ICON_SMALL)), frame.m_hIcon);
            EXPECT_NE(frame.m_hIcon, nullptr);
            EXPECT_EQ(reinterpret_cast<HICON>(frame.SendMessage(WM_QUERYDRAGICON)), frame.m_hIcon);

            HMENU menu = ::GetSystemMenu(frame.m_hWnd, FALSE);
            ASSERT_NE(menu, nullptr);
            const int n = ::GetMenuItemCount(menu);
            ASSERT_GE(n, 2);
            EXPECT_EQ(::GetMenuItemID(menu, n - 1), static_cast<UINT>(IDM_ABOUTBOX));
            EXPECT_TRUE(::GetMenuState(menu, n - 2, MF_BYPOSITION) & MF_SEPARATOR);
            wchar_t text[128] = {};
            ::GetMenuStringW(menu, n - 1, text, 128, MF_BYPOSITION);
            EXPECT_STREQ(text, L"关于 TovrinWendrick(&A)...");

            ASSERT_NE(frame.Content(), nullptr);
            const RECT expectedFrame = mainui::MainFrameRect(::GetSystemMetrics(SM_CXSCREEN),
                                                             ::GetSystemMetrics(SM_CYSCREEN), 1.0f);
            const RECT content = frame.Content()->GetWindowRect();
            const RECT expectedContent = mainui::MainContentRect(expectedFrame, 1.0f);
            EXPECT_TRUE(Same(content, expectedContent)) << Str(content);
            EXPECT_TRUE(Same(frame.GetWindowRect(), expectedFrame)) << Str(frame.GetWindowRect());
            EXPECT_EQ(::GetWindow(frame.Content()->m_hWnd, GW_OWNER), frame.m_hWnd);
            EXPECT_TRUE(frame.Content()->IsWindowVisible());
            EXPECT_TRUE(::GetWindowLongW(frame.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
        })
        .Then(50, [&] {
            // The about entry opens the about box; its OK ends it.
            Script about;
            about.Then(300, [&] {
                HWND box = ::FindWindowW(nullptr, L"关于 TovrinWendrick");
                EXPECT_NE(box, nullptr);
                if (box) ::SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            });
            about.Start();
            frame.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
            EXPECT_TRUE(about.Finished());
        })
        .Then(50, [&] { frame.EndDialog(IDCANCEL); });
    script.Start();
    frame.DoModal();
    EXPECT_FALSE(script.GuardFired());
    EXPECT_TRUE(script.Finished());
}

// Closing asks the feedback question first; its close button still ends the tool.
TEST(MainFrameTest, CloseShowsTheFeedbackQuestionFirst) {
    CTovrinWendrickDlg frame(nullptr);
    bool feedbackSeen = false;
    Script script;
    script.Guard(frame, 15000, IDCANCEL)
        .Then(400, [&] {
            Script answer;
            answer.Then(400, [&] {
                // The feedback pair is the only other visible frame with the title.
                HWND w = nullptr;
                while ((w = ::FindWindowExW(nullptr, w, nullptr, L"Wendrick")) != nullptr) {
                    if (w != frame.m_hWnd && ::IsWindowVisible(w)) break;
                }
                feedbackSeen = w != nullptr;
                if (w) ::SendMessageW(w, WM_CLOSE, 0, 0);
            });
            answer.Start();
            frame.Content()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_CLOSE, BN_CLICKED), 0);
        });
    script.Start();
    const size_t before = Records().size();
    frame.DoModal();
    EXPECT_TRUE(feedbackSeen);
    EXPECT_FALSE(script.GuardFired());
    EXPECT_FALSE(frame.IsWindow());
    // The frame's end freed the library; the test folder holds other files, so it stays.
    EXPECT_EQ(::GetModuleHandleW(texts::kFeedbackDllName), nullptr);
    EXPECT_NE(::GetFileAttributesW(GetExeDir().c_str()), INVALID_FILE_ATTRIBUTES);
    (void)before;
}

// A start that fails, and the update notice, end the frame's modal run: DoModal returns and
// the test goes on, which it could not if the process had been ended inside a handler.
struct EarlyEnd {
    const char* name;
    const wchar_t* iniFlag;
    const wchar_t* prompt;
    std::vector<std::string> records;
    bool frameShown;  // the notice comes after the pair is up
    // Set: our library opens pages but the desktop shell has no desktop; the record it leaves.
    const wchar_t* pageNotOpened = nullptr;
};

class EarlyEndTest : public ::testing::TestWithParam<EarlyEnd> {};

const CWindow* g_watchedFrame = nullptr;
bool g_watchedFrameShown = false;

LRESULT CALLBACK WatchShows(int code, WPARAM wp, LPARAM lp) {
    const auto* msg = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && msg->message == WM_WINDOWPOSCHANGED && CWindow::FromHandle(msg->hwnd) == g_watchedFrame &&
        (reinterpret_cast<const WINDOWPOS*>(msg->lParam)->flags & SWP_SHOWWINDOW))
        g_watchedFrameShown = true;
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

TEST_P(EarlyEndTest, EndsTheFramesRunAfterThePrompt) {
    const EarlyEnd& c = GetParam();
    const std::wstring ini = SettingsFile();
    ::WritePrivateProfileStringW(L"Test", c.iniFlag, L"1", ini.c_str());
    fw::ComApartment apartment;
    std::unique_ptr<testsupport::FakeShellWindows> shell;
    if (c.pageNotOpened) {
        ::WritePrivateProfileStringW(L"Test", L"NoBrowser", L"0", ini.c_str());
        shell = std::make_unique<testsupport::FakeShellWindows>(testsupport::FakeShellWindows::Desktop::kNone);
        ASSERT_TRUE(shell->Registered());
    }
    const size_t logBefore = ToolLog().size();
    const size_t before = Records().size();
    CTovrinWendrickDlg frame(nullptr);
    std::vector<std::wstring> prompts;
    g_watchedFrame = &frame;
    g_watchedFrameShown = false;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, WatchShows, nullptr, ::GetCurrentThreadId());
    Script script;
    script.Guard(frame, 15000, IDCANCEL);
    for (int i = 0; i < 40; ++i) {
        script.Then(100, [&] {
            if (CPromptDlg* p = OpenPrompt()) {
                prompts.push_back(p->m_strText);
                p->EndDialog(IDOK);
            }
        });
    }
    script.Start();
    const INT_PTR result = frame.DoModal();
    ::UnhookWindowsHookEx(hook);
    g_watchedFrame = nullptr;
    ::WritePrivateProfileStringW(L"Test", c.iniFlag, nullptr, ini.c_str());
    ::WritePrivateProfileStringW(L"Test", L"NoBrowser", L"1", ini.c_str());

    EXPECT_EQ(startup::kRunEndedAtStart, result);
    if (c.pageNotOpened) {
        EXPECT_EQ(ToolLogSince(logBefore), std::vector<std::wstring>{texts::kLogPageNotOpened + std::wstring(c.pageNotOpened)});
    }
    EXPECT_FALSE(script.GuardFired());
    EXPECT_EQ(std::vector<std::wstring>{c.prompt}, prompts);
    EXPECT_EQ(c.records, RecordsSince(before));
    EXPECT_EQ(c.frameShown, g_watchedFrameShown) << "the frame was shown";
    EXPECT_FALSE(frame.IsWindow());
    EXPECT_EQ(::GetModuleHandleW(texts::kFeedbackDllName), nullptr) << "the library is freed";
}

INSTANTIATE_TEST_SUITE_P(
    Start, EarlyEndTest,
    ::testing::Values(EarlyEnd{"FailedStart", L"FailInit", texts::kInitFailed, {"InitFreedbackDll"}, false},
                      EarlyEnd{"NewerVersion", L"NewVersion", texts::kNewVersion,
                               {"InitFreedbackDll", "GetToolIsNewVersion 10135 1.0.21.1008", "OpenToolDownUrl"},
                               true},
                      EarlyEnd{"NewerVersionWithoutDesktopShell", L"NewVersion", texts::kNewVersion,
                               {"InitFreedbackDll", "GetToolIsNewVersion 10135 1.0.21.1008", "OpenToolDownUrl"},
                               true, L"OpenToolDownUrl"}),
    [](const ::testing::TestParamInfo<EarlyEnd>& info) { return std::string(info.param.name); });

// The main pair as a fresh process first shows it: its frame's pixels as composed and its
// content's, with its pictures made ahead on another thread or by the window itself.
struct FirstShow {
    std::vector<DWORD> frame, content;
    size_t composedKept = 0;  // frame pictures kept once the frame had its pixels
};

FirstShow* g_firstShow = nullptr;

// Before the first paint, so before the warm-up makes the other windows' frames.
void RecordMainFrame(const CLayeredFrame&, const DWORD* pixels, int width, int height) {
    if (!g_firstShow || !g_firstShow->frame.empty()) return;
    g_firstShow->frame.assign(pixels, pixels + static_cast<size_t>(width) * height);
    g_firstShow->composedKept = skin::ComposedFrameCount();
}

FirstShow ShowMainPairFresh(bool ahead) {
    skin::Store().Clear();  // nothing decoded or composed yet, as at a process's start
    FirstShow shown;
    auto pictures = std::make_unique<CMainPicturesAhead>();
    if (ahead) {
        pictures->Start();
        pictures->WaitForFrame();
        EXPECT_EQ(1u, skin::ComposedFrameCount()) << "the frame's pixels were made ahead";
    }
    g_firstShow = &shown;
    CLayeredFrame::SetComposeHook(&RecordMainFrame);
    CTovrinWendrickDlg frame(nullptr);
    frame.SetPicturesAhead(pictures.get());
    Script script;
    script.Guard(frame, 10000, IDCANCEL).Then(200, [&] {
        HWND content = frame.Content() ? frame.Content()->m_hWnd : nullptr;
        if (content) {
            ::HideCaret(nullptr);  // its blink is no part of the drawing
            ::RedrawWindow(content, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            shown.content = testsupport::ClientPixels(content);
        }
        frame.EndDialog(IDCANCEL);
    });
    script.Start();
    frame.DoModal();
    CLayeredFrame::SetComposeHook(nullptr);
    g_firstShow = nullptr;
    EXPECT_FALSE(script.GuardFired());
    return shown;
}

// Made ahead, the frame's pixels and the content's are the ones the window makes itself, and
// the frame copies what was composed ahead instead of keeping a second composition.
TEST(MainPicturesAheadTest, TheFirstShowDrawsWhatTheWindowDrawsItselfAndTheFrameCopiesWhatWasComposed) {
    const FirstShow own = ShowMainPairFresh(false);
    const FirstShow made = ShowMainPairFresh(true);
    ASSERT_FALSE(own.frame.empty());
    ASSERT_FALSE(own.content.empty());
    EXPECT_TRUE(own.frame == made.frame) << "the frame's pixels differ";
    EXPECT_TRUE(own.content == made.content) << "the content's pixels differ";
    EXPECT_EQ(1u, made.composedKept) << "the frame composed a picture of its own";
}

// Ended before its work is done, it still waits for it: GDI+ must outlive its last picture.
TEST(MainPicturesAheadTest, EndsOnlyOnceItsThreadHasEnded) {
    skin::Store().Clear();
    {
        CMainPicturesAhead pictures;
        pictures.Start();
    }
    EXPECT_EQ(1u, skin::ComposedFrameCount());
    EXPECT_TRUE(skin::Store().CountOfKind(skin::Kept::kPicture) > 1) << "the pictures after the frame were decoded";
}

}  // namespace
