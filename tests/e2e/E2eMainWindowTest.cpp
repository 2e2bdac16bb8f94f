// The main window driven like a user: the agreement box and the create button's pictures, the
// checks of the create command and their prompts, the confirmation, a creation through the fake
// PowerShell with the script it got, the failure outputs, the keys that must do nothing, the
// links and dragging the pair.
#include "tests/e2e/E2eFixture.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

// True when no prompt shows up within ms.
bool NoPromptWithin(ToolTest* test, DWORD pid, DWORD ms) {
    (void)test;
    return !WaitUntil([&] { return FindContentWith(pid, IDC_PROMPT_MESSAGE) != nullptr; }, ms);
}

// The create button as it stands on the screen.
Pixels CreateButtonOnScreen(HWND main) {
    Pixels shot;
    CaptureScreen(WindowRectOf(::GetDlgItem(main, IDC_BTN_CREATE)), &shot);
    return shot;
}

Pixels Picture(int id) {
    Pixels picture;
    LoadPicture(SourcePath(L"res/png/" + std::to_wstring(id) + L".png"), &picture);
    return picture;
}

// Share of the strip's pixels on the screen that match `want` now.
double StripMatch(const RECT& strip, const Pixels& want) {
    Pixels now;
    return CaptureScreen(strip, &now) ? MatchingFraction(want, now, 8) : 0.0;
}

// Two captures in a row alike: whatever was drawing has drawn.
bool SettledCapture(const RECT& strip, Pixels* settled) {
    Pixels before;
    return CaptureScreen(strip, &before) && CaptureScreen(strip, settled) && MatchingFraction(before, *settled, 0) == 1.0;
}

// Waits until the create button on the screen is `picture` (a paint on a loaded machine comes
// late); the last share of matching pixels goes to *match.
bool CreateButtonShows(HWND main, const Pixels& picture, double* match) {
    return WaitUntil([&] { return (*match = MatchingFraction(CreateButtonOnScreen(main), picture, 8)) > 0.97; },
                     20000);
}

using MainWindowTest = ToolTest;

// Under Wine the frame's surface may be stacked over its own content while another window is
// up; the content must still stand over its frame, visible around the dialogs in front of it.
// Both dialogs come right after the main frame is activated again (the confirmation closing,
// then the waiting window), before the frame's re-show of its content has run.
TEST_F(MainWindowTest, TheMainWindowStaysOverItsFrameBehindTheWaitingWindowAndTheOutcome) {
    SetPowerShellPieces(L"8,8", 300);
    // The waiting window stays until the strip behind it has been judged.
    HoldPowerShell();
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    ParkCursor();
    const RECT content = WindowRectOf(main);
    // The strip along the top of the content: no dialog covers it and no typing changes it.
    const RECT strip{content.left, content.top, content.right, content.top + 100};
    Pixels idle;
    ASSERT_TRUE(WaitUntil([&] { return SettledCapture(strip, &idle); }, 20000)) << "the main window never settled";
    Screenshot(WindowRectOf(MainFrame()), L"e2e-behind-idle");

    HWND progress = CreateUntilProgress(L"Wendrick", L"12345678");
    ASSERT_TRUE(progress != nullptr);
    double match = 0;
    EXPECT_TRUE(WaitUntil([&] { return (match = StripMatch(strip, idle)) > 0.97; }, 20000))
        << "the main window is hidden behind the waiting window: " << match;
    EXPECT_TRUE(::IsWindowVisible(progress));
    Screenshot(WindowRectOf(MainFrame()), L"e2e-behind-progress");
    ReleasePowerShell();

    HWND outcome = WaitPrompt(20000);
    ASSERT_TRUE(outcome != nullptr);
    EXPECT_TRUE(WaitUntil([&] { return (match = StripMatch(strip, idle)) > 0.97; }, 20000))
        << "the main window is hidden behind the outcome: " << match;
    Screenshot(WindowRectOf(MainFrame()), L"e2e-behind-outcome");
    ASSERT_TRUE(AnswerPrompt(outcome, IDC_PROMPT_FIRST));
}

// Captures a strip of the screen one capture after another on a thread of its own, keeping the
// lowest share of its pixels that matched the settled picture, until it is stopped.
class StripWatch {
public:
    StripWatch(const RECT& strip, const Pixels& settled) : m_strip(strip), m_settled(settled) {
        m_thread = std::thread([this] {
            while (!m_stop) {
                Pixels now;
                if (!CaptureScreen(m_strip, &now)) continue;
                const double match = MatchingFraction(m_settled, now, 8);
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lowest = std::min(m_lowest, match);
                m_latest = match;
                ++m_captures;
            }
        });
    }
    ~StripWatch() { Stop(); }
    // Waits until a capture taken from now on matches the settled picture; false if none did.
    bool SettlesAgain() {
        const int from = Captures();
        return WaitUntil([&] {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_captures > from + 1 && m_latest > 0.97;
        }, 5000, 5);
    }
    double Lowest() {
        Stop();
        return m_lowest;
    }

private:
    int Captures() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_captures;
    }
    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    RECT m_strip;
    Pixels m_settled;
    std::mutex m_mutex;
    double m_lowest = 1.0;
    double m_latest = 0.0;
    int m_captures = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The tool's thread has run what was queued for it: a message sent twice is answered only after
// the messages posted before the first one.
bool ToolRanItsQueue(HWND window) {
    DWORD_PTR ignored = 0;
    for (int i = 0; i < 2; ++i)
        if (!::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored)) return false;
    return true;
}

// A prompt over the main window leaves the main window as it stands: no re-show of its content
// may blank it for a moment, neither when the prompt comes up nor after it goes.
TEST_F(MainWindowTest, TheMainWindowDoesNotFlashWhenAPromptOpensOrCloses) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    ParkCursor();
    ASSERT_TRUE(ToolRanItsQueue(main));
    const RECT content = WindowRectOf(main);
    // The strip along the top of the content, which no prompt covers.
    const RECT strip{content.left, content.top, content.right, content.top + 100};
    Pixels idle;
    // Settled: two captures in a row alike.
    ASSERT_TRUE(WaitUntil([&] {
        Pixels before, after;
        if (!CaptureScreen(strip, &before) || !CaptureScreen(strip, &after)) return false;
        idle = after;
        return MatchingFraction(before, after, 0) == 1.0;
    }, 5000));
    const DWORD pid = Tool().Id();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        HWND prompt = nullptr;
        {
            StripWatch watch(strip, idle);
            // The empty fields' notice: a prompt that starts nothing.
            ClickCreate();
            ASSERT_TRUE(WaitUntil([&] {
                prompt = FindContentWith(pid, IDC_PROMPT_MESSAGE);
                return prompt && ::IsWindowVisible(prompt);
            }, 10000));
            ASSERT_TRUE(ToolRanItsQueue(main));
            EXPECT_TRUE(watch.SettlesAgain()) << "the main window's strip did not come back";
            EXPECT_GT(watch.Lowest(), 0.97) << "the main window flashed while the prompt came up";
        }
        StripWatch watch(strip, idle);
        const std::string hit = ClickControl(prompt, IDC_PROMPT_FIRST);
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(prompt) || !::IsWindowVisible(prompt); }, 5000))
            << "the prompt stayed: " << hit;
        ASSERT_TRUE(ToolRanItsQueue(main));
        EXPECT_TRUE(watch.SettlesAgain()) << "the main window's strip did not come back";
        ParkCursor();
        EXPECT_GT(watch.Lowest(), 0.97) << "the main window flashed after the prompt's close";
    }
}

TEST_F(MainWindowTest, UntickingTheAgreementDisablesCreateWithPicture148AndTickingEnablesIt) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    HWND create = ::GetDlgItem(main, IDC_BTN_CREATE);
    ParkCursor();
    const RECT content = WindowRectOf(main);
    Pixels settled;
    EXPECT_TRUE(WaitUntil([&] { return SettledCapture(content, &settled); }, 20000)) << "the main window never settled";
    Screenshot(WindowRectOf(MainFrame()), L"e2e-main", true);

    const Pixels normal = Picture(145);
    const Pixels disabled = Picture(148);
    ASSERT_EQ(normal.width, 246);
    ASSERT_EQ(disabled.width, 246);
    // The two pictures must tell apart, or the checks below prove nothing.
    ASSERT_LT(MatchingFraction(normal, disabled, 8), 0.9);

    EXPECT_TRUE(::IsWindowEnabled(create));
    double match = 0;
    EXPECT_TRUE(CreateButtonShows(main, normal, &match)) << "enabled button is not picture 145: " << match;

    ClickControl(main, IDC_CHECK_AGREE);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowEnabled(create); }, 3000)) << "unticking left create enabled";
    ParkCursor();
    EXPECT_TRUE(CreateButtonShows(main, disabled, &match)) << "disabled button is not picture 148: " << match;
    Screenshot(WindowRectOf(MainFrame()), L"e2e-main-unticked");

    // A click on the disabled button starts nothing.
    TypeInto(IDC_EDIT_SSID, L"Wendrick");
    TypeInto(IDC_EDIT_PASSWORD, L"12345678");
    ClickCreate();
    EXPECT_TRUE(NoPromptWithin(this, Tool().Id(), 1500));

    ClickControl(main, IDC_CHECK_AGREE);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(create) != FALSE; }, 3000)) << "ticking left create disabled";
    ParkCursor();
    EXPECT_TRUE(CreateButtonShows(main, normal, &match)) << "enabled again, the button is not picture 145: " << match;
    EXPECT_TRUE(PowerShellCalls().empty());
}

struct Check {
    const wchar_t* ssid;
    const wchar_t* password;
    const wchar_t* prompt;
};

// In this order in one run; each refused attempt leaves the fields as they are for the next.
const Check kChecks[] = {
    {L"", L"", L"请输入热点名称"},
    {L"", L"12345678", L"请输入热点名称"},
    {L"Wendrick", L"", L"请输入热点密码"},
    {L"Wendrick", L"1234567", L"密码不能少于8位，请重新输入密码"},
    {L"热点", L"密码密码密码密", L"密码不能少于8位，请重新输入密码"},
    {L"Wendrick", L"12345678", L"您确定创建热点吗？"},
    {L"W", L"abcdefgh", L"您确定创建热点吗？"},
    {L"W", L"密码密码密码密码", L"密码只能由英文字母、数字、空格和英文符号组成，请重新输入密码"},
    {L" ", L"        ", L"热点名称的开头和结尾不能是空格，请重新输入热点名称"},
};

TEST_F(MainWindowTest, ChecksPromptInOrderAndEightCharactersGoThrough) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    for (const Check& c : kChecks) {
        SCOPED_TRACE(U8(std::wstring(L"name '") + c.ssid + L"' password '" + c.password + L"'"));
        HWND prompt = FillAndCreate(c.ssid, c.password);
        ASSERT_TRUE(prompt != nullptr);
        EXPECT_EQ(U8(PromptText(prompt)), U8(c.prompt));
        const bool question = std::wstring(c.prompt) == L"您确定创建热点吗？";
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(prompt, IDC_PROMPT_FIRST)));
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(prompt, IDC_PROMPT_SECOND)) != FALSE, question)
            << "confirm and cancel for the question, a single confirm for a notice";
        ASSERT_TRUE(AnswerPrompt(prompt, question ? IDC_PROMPT_SECOND : IDC_PROMPT_FIRST));
        EXPECT_TRUE(NoPromptWithin(this, Tool().Id(), 300));
    }
    EXPECT_TRUE(PowerShellCalls().empty()) << "a refused or declined attempt ran PowerShell";
    EXPECT_TRUE(WaitProgress(100) == nullptr);
    EXPECT_TRUE(LogMessages().empty());
}

TEST_F(MainWindowTest, CancellingOrClosingTheConfirmationStartsNothing) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    for (int button : {IDC_PROMPT_SECOND, IDC_PROMPT_CLOSE}) {
        HWND prompt = FillAndCreate(L"Wendrick", L"12345678");
        ASSERT_TRUE(prompt != nullptr);
        ASSERT_EQ(U8(PromptText(prompt)), U8(L"您确定创建热点吗？"));
        ASSERT_TRUE(AnswerPrompt(prompt, button));
        EXPECT_TRUE(WaitProgress(1500) == nullptr) << "button " << button;
        EXPECT_TRUE(NoPromptWithin(this, Tool().Id(), 200));
    }
    EXPECT_TRUE(PowerShellCalls().empty());
    EXPECT_FALSE(testsupport::Exists(Folder().File(L"WifiHotspot.ps1")));
}

TEST_F(MainWindowTest, ConfirmingShowsTheDotsThenSuccessAndTheScriptHadTheTypedTexts) {
    // Slow pieces keep the progress dialog up long enough to see its dots advance.
    SetPowerShellPieces(L"8,8,8", 900);
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    const std::wstring ssid = L"Wendrick 热点 #1";
    const std::wstring password = L"pa55 'word' $x`;";

    HWND confirm = FillAndCreate(ssid, password);
    ASSERT_TRUE(confirm != nullptr);
    ASSERT_EQ(U8(PromptText(confirm)), U8(L"您确定创建热点吗？"));
    Screenshot(WindowRectOf(::GetWindow(confirm, GW_OWNER)), L"e2e-confirm", true);
    ASSERT_TRUE(AnswerPrompt(confirm, IDC_PROMPT_FIRST));

    HWND progress = WaitProgress(5000);
    ASSERT_TRUE(progress != nullptr) << "no progress dialog";
    EXPECT_EQ(U8(ControlText(progress, IDC_PROGRESS_MESSAGE)), U8(L"正在创建热点，请稍等"));
    HWND progressFrame = ::GetWindow(progress, GW_OWNER);
    // The dots are painted after the text: the white of the message grows and shrinks.
    const RECT message = WindowRectOf(::GetDlgItem(progress, IDC_PROGRESS_MESSAGE));
    std::vector<int> whites;
    for (int i = 0; i < 4 && ::IsWindowVisible(progress); ++i) {
        Pixels shot;
        if (CaptureScreen(message, &shot)) whites.push_back(CountWhite(shot));
        if (i == 1) Screenshot(WindowRectOf(progressFrame), L"e2e-progress", true);
        ::Sleep(700);
    }
    std::sort(whites.begin(), whites.end());
    ASSERT_GE(whites.size(), 3u);
    EXPECT_LT(whites.front(), whites.back()) << "the message did not change while the job ran";

    HWND outcome = WaitPrompt(20000);
    ASSERT_TRUE(outcome != nullptr);
    EXPECT_EQ(U8(PromptText(outcome)), U8(L"创建热点成功"));
    EXPECT_FALSE(::IsWindow(progress) && ::IsWindowVisible(progress)) << "the progress dialog is still shown";
    Screenshot(WindowRectOf(::GetWindow(outcome, GW_OWNER)), L"e2e-prompt", true);
    ASSERT_TRUE(AnswerPrompt(outcome, IDC_PROMPT_FIRST));

    const std::vector<std::wstring> calls = PowerShellCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find(L"-executionpolicy bypass -file"), std::wstring::npos) << U8(calls[0]);
    EXPECT_NE(calls[0].find(L"WifiHotspot.ps1"), std::wstring::npos) << U8(calls[0]);
    EXPECT_EQ(CapturedScript(1), ExpectedScript(ssid, password)) << "the script differs from the writer's bytes";
    EXPECT_FALSE(testsupport::Exists(Folder().File(L"WifiHotspot.ps1"))) << "the script stayed after success";
    EXPECT_TRUE(LogMessages().empty()) << "a success wrote a log record";
}

struct OutputCase {
    const char* name;
    std::string output;
    bool created;
    const wchar_t* record;  // the failure record, or nullptr
};

TEST_F(MainWindowTest, EachOutputGivesItsOutcomeAndFailuresTheirRecord) {
    const OutputCase cases[] = {
        {"no Status", kOutputNoStatus, false, L"创建WIFI热点文件失败"},
        {"Success only before Status", kOutputSuccessBeforeStatus, false, L"创建WIFI热点文件失败1"},
        {"nothing printed", "", false, L"创建WIFI热点文件失败"},
        {"lower case", "status : success\r\n", false, L"创建WIFI热点文件失败"},
        {"Success later on", "Status\r\n------\r\n\r\nSuccessful\r\n", true, nullptr},
        {"same line", kOutputSuccess, true, nullptr},
    };
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    size_t records = 0;
    int run = 0;
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetPowerShellOutput(c.output);
        const std::wstring outcome = CreateAndConfirm(L"Wendrick", L"12345678");
        ++run;
        EXPECT_EQ(U8(outcome), U8(c.created ? L"创建热点成功" : L"创建热点失败"));
        EXPECT_EQ(static_cast<int>(PowerShellCalls().size()), run);
        EXPECT_FALSE(testsupport::Exists(Folder().File(L"WifiHotspot.ps1")));
        // The failure record is written once the user has closed the prompt.
        std::vector<LogRecord> log;
        WaitUntil([&] { return (log = ReadLog()).size() > records || c.created; }, 3000);
        if (c.created) {
            EXPECT_EQ(ReadLog().size(), records) << "a success wrote a log record";
            continue;
        }
        ASSERT_GT(log.size(), records);
        EXPECT_EQ(U8(log[records].text), U8(c.record));
        for (size_t i = records; i < log.size(); ++i) EXPECT_TRUE(log[i].Stamped()) << U8(log[i].text);
        records = log.size();
    }
    EXPECT_TRUE(LogIsGbk());
}

TEST_F(MainWindowTest, EnterAndEscapeDoNothingInTheMainWindowThePromptAndTheProgress) {
    SetPowerShellPieces(L"8,8", 1500);
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    TypeInto(IDC_EDIT_SSID, L"Wendrick");
    TypeInto(IDC_EDIT_PASSWORD, L"12345678");
    for (WORD key : {VK_RETURN, VK_ESCAPE}) PressKey(key);
    EXPECT_TRUE(NoPromptWithin(this, Tool().Id(), 800)) << "a key started the create command";
    EXPECT_TRUE(::IsWindowVisible(main));
    EXPECT_EQ(CountLibraryCalls(L"CustomerFeedbackEx"), 0);
    EXPECT_TRUE(FindContentWith(Tool().Id(), IDC_FEEDBACK_SOLVED) == nullptr) << "a key closed the main window";

    ClickCreate();
    HWND confirm = WaitPrompt();
    ASSERT_TRUE(confirm != nullptr);
    ClickAt(CenterOf(WindowRectOf(::GetDlgItem(confirm, IDC_PROMPT_MESSAGE))));  // focus inside the prompt
    for (WORD key : {VK_RETURN, VK_ESCAPE}) PressKey(key);
    ::Sleep(600);
    EXPECT_TRUE(::IsWindowVisible(confirm)) << "a key answered the confirmation";
    EXPECT_TRUE(PowerShellCalls().empty());
    ASSERT_TRUE(AnswerPrompt(confirm, IDC_PROMPT_FIRST));

    HWND progress = WaitProgress(5000);
    ASSERT_TRUE(progress != nullptr);
    ClickAt(CenterOf(WindowRectOf(progress)));
    for (WORD key : {VK_RETURN, VK_ESCAPE}) PressKey(key);
    ::Sleep(300);
    EXPECT_TRUE(::IsWindow(progress) && ::IsWindowVisible(progress)) << "a key closed the progress dialog";
    HWND outcome = WaitPrompt(20000);
    ASSERT_TRUE(outcome != nullptr);
    ClickAt(CenterOf(WindowRectOf(::GetDlgItem(outcome, IDC_PROMPT_MESSAGE))));
    for (WORD key : {VK_RETURN, VK_ESCAPE}) PressKey(key);
    ::Sleep(500);
    EXPECT_TRUE(::IsWindowVisible(outcome)) << "a key closed the outcome prompt";
    EXPECT_EQ(U8(PromptText(outcome)), U8(L"创建热点成功"));
    ASSERT_TRUE(AnswerPrompt(outcome, IDC_PROMPT_FIRST));
}

TEST_F(MainWindowTest, LinksAndMoreToolsReachTheLibraryAndTheSpaceBetweenDoesNot) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    const size_t before = LibraryCalls().size();

    const RECT agreement = WindowRectOf(::GetDlgItem(main, IDC_LINK_AGREEMENT));
    const RECT feedback = WindowRectOf(::GetDlgItem(main, IDC_LINK_FEEDBACK));
    ClickAt(POINT{(agreement.right + feedback.left) / 2, (agreement.top + agreement.bottom) / 2});
    ::Sleep(300);
    EXPECT_EQ(LibraryCalls().size(), before) << "a click between the links reached the library";

    ClickControl(main, IDC_LINK_AGREEMENT);
    EXPECT_TRUE(WaitUntil([&] { return CountLibraryCalls(L"OpenUseAgreementUrl") == 1; }, 3000));
    ClickControl(main, IDC_LINK_FEEDBACK);
    EXPECT_TRUE(WaitUntil([&] { return CountLibraryCalls(L"FeedbackQuestion 10135 1.0.21.1008") == 1; }, 3000));
    ClickControl(main, IDC_BTN_MORE_TOOLS);
    EXPECT_TRUE(WaitUntil([&] { return CountLibraryCalls(L"OpenUrl https://www.corvane.example/tools") == 1; }, 3000));
    EXPECT_EQ(LibraryCalls().size(), before + 3);
    EXPECT_TRUE(Tool().Running());
}

TEST_F(MainWindowTest, DraggingTheTitleStripMovesThePairAndTheButtonCornerDoesNot) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    HWND frame = MainFrame();
    ASSERT_TRUE(frame != nullptr);
    const RECT frame0 = WindowRectOf(frame);
    const RECT content0 = WindowRectOf(main);
    const RECT client = ClientRectOnScreen(main);

    // In the strip, left of the excluded 86 pixels.
    DragFromTo(POINT{client.left + 150, client.top + 15}, POINT{client.left + 150 - 120, client.top + 15 + 70}, 10);
    const RECT frame1 = WindowRectOf(frame);
    const RECT content1 = WindowRectOf(main);
    EXPECT_EQ(content1.left - content0.left, -120);
    EXPECT_EQ(content1.top - content0.top, 70);
    EXPECT_EQ(frame1.left - frame0.left, content1.left - content0.left) << "the frame did not follow";
    EXPECT_EQ(frame1.top - frame0.top, content1.top - content0.top);
    EXPECT_EQ(frame1.right - frame1.left, frame0.right - frame0.left);
    EXPECT_EQ(content1.left - frame1.left, 5);
    EXPECT_EQ(content1.top - frame1.top, 4);
    Screenshot(WindowRectOf(frame), L"e2e-main-dragged");

    // The top-right 86 x 30 pixels (minimise and close stand there) start no drag.
    const RECT client1 = ClientRectOnScreen(main);
    DragFromTo(POINT{client1.right - 80, client1.top + 15}, POINT{client1.right - 80 + 60, client1.top + 15 + 60}, 8);
    EXPECT_EQ(WindowRectOf(main).left, content1.left);
    EXPECT_EQ(WindowRectOf(frame).top, frame1.top);
    // 30 pixels below the top is outside the strip.
    DragFromTo(POINT{client1.left + 150, client1.top + 31}, POINT{client1.left + 200, client1.top + 90}, 8);
    EXPECT_EQ(WindowRectOf(main).top, content1.top);
}

TEST_F(MainWindowTest, MinimiseHidesThePairAndRestoringBringsBackAWorkingWindow) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    HWND frame = MainFrame();
    ClickControl(main, IDC_MAIN_MIN);
    EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(frame) != FALSE; }, 3000)) << "the frame was not minimised";
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(main); }, 3000)) << "the content stayed on the screen";
    // What the task bar does when the user clicks the tool's button.
    ::PostMessageW(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(frame) && ::IsWindowVisible(main); }, 3000));
    ::Sleep(300);
    ClickCreate();
    EXPECT_EQ(U8(TakePrompt()), U8(L"请输入热点名称")) << "the restored window does not take clicks";
}

// Messages the window accepts from the hotspot job, sent by someone else at the wrong time.
TEST_F(MainWindowTest, StrayJobMessagesAnswerOneAndShowNothing) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    struct Stray {
        UINT message;
        WPARAM wParam;
    };
    // No progress dialog was ever made; outcomes other than 1 and 2; the unused 0x7E8.
    for (const Stray& m : {Stray{0x5F5, 0}, Stray{0x5F6, 0}, Stray{0x5F6, 3}, Stray{0x7E8, 7}}) {
        DWORD_PTR result = 0;
        ASSERT_TRUE(::SendMessageTimeoutW(main, m.message, m.wParam, 0, SMTO_ABORTIFHUNG, 3000, &result));
        EXPECT_EQ(result, 1u) << std::hex << m.message << " " << m.wParam;
    }
    EXPECT_TRUE(NoPromptWithin(this, Tool().Id(), 800));
    EXPECT_TRUE(WaitProgress(100) == nullptr);
    EXPECT_TRUE(LogMessages().empty());
}

TEST_F(MainWindowTest, TheSystemMenusAboutEntryOpensTheAboutBox) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    const DWORD pid = Tool().Id();
    ::PostMessageW(MainFrame(), WM_SYSCOMMAND, 0x0010, 0);  // the about entry's command
    HWND about = WaitForWindow([&] {
        for (HWND w : VisibleTopWindows(pid)) {
            if (WindowText(w) == L"关于 TovrinWendrick") return w;
        }
        return static_cast<HWND>(nullptr);
    }, 5000);
    ASSERT_TRUE(about != nullptr) << "no about box";
    EXPECT_EQ(U8(ControlText(about, IDOK)), U8(L"确定"));
    Screenshot(WindowRectOf(about), L"e2e-about");
    ClickControl(about, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(about) || !::IsWindowVisible(about); }, 3000));
    ParkCursor();
    ClickCreate();
    EXPECT_EQ(U8(TakePrompt()), U8(L"请输入热点名称")) << "the main window does not work after the about box";
}

TEST_F(MainWindowTest, DraggingAPromptMovesItsFrameAlong) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    ClickCreate();
    HWND prompt = WaitPrompt();
    ASSERT_TRUE(prompt != nullptr);
    HWND frame = ::GetWindow(prompt, GW_OWNER);
    const RECT frame0 = WindowRectOf(frame);
    const RECT content0 = WindowRectOf(prompt);
    const RECT client = ClientRectOnScreen(prompt);
    DragFromTo(POINT{client.left + 60, client.top + 12}, POINT{client.left + 60 + 90, client.top + 12 - 80}, 10);
    const RECT frame1 = WindowRectOf(frame);
    const RECT content1 = WindowRectOf(prompt);
    EXPECT_EQ(content1.left - content0.left, 90);
    EXPECT_EQ(content1.top - content0.top, -80);
    EXPECT_EQ(frame1.left - frame0.left, 90);
    EXPECT_EQ(frame1.top - frame0.top, -80);
    EXPECT_EQ(U8(PromptText(prompt)), U8(L"请输入热点名称"));
    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));
}

}  // namespace
}  // namespace e2e
