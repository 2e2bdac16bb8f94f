// The tool at 144 dots per inch: Wine reads LogPixels when a process starts, so the tool started
// after the value is set scales every window by 1.5. At 96, 120 and 192 the windows are looked
// at on the screen: the prompt's title strip, the main window's close button behind the
// feedback question, and screenshots for the documentation.
#include "tests/e2e/E2eFixture.h"

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

std::string Text(const RECT& rc) {
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

class HighDpiTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        m_dpi = std::make_unique<ScopedRegistryValue>(L"Control Panel\\Desktop", L"LogPixels", DWORD{144});
        ASSERT_TRUE(m_dpi->Ok());
    }
    void TearDown() override {
        ToolTest::TearDown();
        m_dpi.reset();
    }

private:
    std::unique_ptr<ScopedRegistryValue> m_dpi;
};

TEST_F(HighDpiTest, MainWindowScalesByOneAndAHalf) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    ParkCursor();
    ::Sleep(300);
    Screenshot(WindowRectOf(MainFrame()), L"e2e-main-144dpi", true);

    RECT client = {};
    ::GetClientRect(main, &client);
    ASSERT_EQ(Width(client), 600) << "Wine did not start the tool at 144 DPI (or the window did not scale)";
    // trunc(611 x 1.5) - trunc(11 x 1.5): the content's height from the centred frame.
    EXPECT_EQ(Height(client), 899);
    EXPECT_EQ(Text(ControlRectInClient(main, IDC_MAIN_CLOSE)), "(553, 0)-(592, 51)");
    EXPECT_EQ(Text(ControlRectInClient(main, IDC_MAIN_MIN)), "(510, 0)-(549, 51)");
    EXPECT_EQ(Text(ControlRectInClient(main, IDC_STATIC_VERSION)), "(282, 24)-(492, 46)");
    EXPECT_EQ(Text(ControlRectInClient(main, IDC_EDIT_SSID)), "(149, 310)-(483, 340)");
    EXPECT_EQ(Text(ControlRectInClient(main, IDC_EDIT_PASSWORD)), "(149, 390)-(483, 420)");
    EXPECT_EQ(Text(ControlRectInClient(main, IDC_BTN_CREATE)), "(115, 448)-(484, 518)");
    EXPECT_EQ(Text(ControlRectInClient(main, IDC_BTN_MORE_TOOLS)), "(75, 817)-(162, 844)");
    const RECT agree = ControlRectInClient(main, IDC_CHECK_AGREE);
    EXPECT_EQ(agree.left, 12);
    EXPECT_EQ(agree.top, 861);
    EXPECT_EQ(Height(agree), 30);
    EXPECT_EQ(ControlRectInClient(main, IDC_LINK_FEEDBACK).right, 594);

    // The frame follows the content, widened by 7, 6, 7 and 10 pixels.
    const RECT frame = WindowRectOf(MainFrame());
    const RECT content = WindowRectOf(main);
    EXPECT_EQ(content.left - frame.left, 7);
    EXPECT_EQ(content.top - frame.top, 6);
    EXPECT_EQ(frame.right - content.right, 7);
    EXPECT_EQ(frame.bottom - content.bottom, 10);
}

TEST_F(HighDpiTest, PromptProgressAndFeedbackScaleToo) {
    SetPowerShellPieces(L"8", 1200);
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);

    ClickCreate();
    HWND prompt = WaitPrompt();
    ASSERT_TRUE(prompt != nullptr);
    const RECT promptFrame = WindowRectOf(::GetWindow(prompt, GW_OWNER));
    EXPECT_EQ(Width(promptFrame), 504);
    EXPECT_EQ(Height(promptFrame), 234);
    RECT promptClient = {};
    ::GetClientRect(prompt, &promptClient);
    // 489 as placed by the frame, 490 once the centred frame has moved it (insets of 7).
    EXPECT_TRUE(Width(promptClient) == 489 || Width(promptClient) == 490) << Width(promptClient);
    // The single confirm button, centred: trunc(w / 2 - 41.25), trunc(107 x 1.5), 82 x 36.
    const int left = static_cast<int>(Width(promptClient) / 2 - 55 * 1.5f / 2);
    EXPECT_EQ(Text(ControlRectInClient(prompt, IDC_PROMPT_FIRST)),
              Text(RECT{left, 160, left + 82, 196}));
    Screenshot(promptFrame, L"e2e-prompt-144dpi");
    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));

    HWND progress = CreateUntilProgress(L"Wendrick", L"12345678");
    ASSERT_TRUE(progress != nullptr);
    const RECT progressFrame = WindowRectOf(::GetWindow(progress, GW_OWNER));
    EXPECT_EQ(Width(progressFrame), 348);
    EXPECT_EQ(Height(progressFrame), 198);
    Screenshot(progressFrame, L"e2e-progress-144dpi");
    EXPECT_EQ(U8(TakePrompt(20000)), U8(L"创建热点成功"));

    ClickControl(main, IDC_MAIN_CLOSE);
    HWND dialog = WaitFeedbackDialog();
    ASSERT_TRUE(dialog != nullptr);
    const RECT feedbackFrame = WindowRectOf(::GetWindow(dialog, GW_OWNER));
    EXPECT_EQ(Width(feedbackFrame), 615);
    EXPECT_EQ(Height(feedbackFrame), 718);
    // The close button: trunc(R - 27), trunc(9), 18 x 18, for the client the content ends with.
    RECT feedbackClient = {};
    RECT close = {};
    const bool placed = WaitUntil([&] {
        ::GetClientRect(dialog, &feedbackClient);
        close = ControlRectInClient(dialog, IDC_FEEDBACK_CLOSE);
        return close.left == feedbackClient.right - 27;
    }, 2000);
    EXPECT_TRUE(placed) << "client " << Text(feedbackClient) << ", close " << Text(close) << ", content "
                        << Text(WindowRectOf(dialog)) << ", frame " << Text(feedbackFrame);
    EXPECT_EQ(Width(close), 18);
    Screenshot(feedbackFrame, L"e2e-feedback-144dpi");
    ClickControl(dialog, IDC_FEEDBACK_UNSOLVED);
    EXPECT_EQ(WaitExitCode(), 0);
    EXPECT_EQ(CountLibraryCalls(L"CustomerFeedbackEx 10135 1.0.21.1008 2 "), 1);
}


class ScaledToolTest : public ToolTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        m_dpi = std::make_unique<ScopedRegistryValue>(L"Control Panel\\Desktop", L"LogPixels", DWORD(GetParam()));
        ASSERT_TRUE(m_dpi->Ok());
    }
    void TearDown() override {
        ToolTest::TearDown();
        m_dpi.reset();
    }
    float Scale() const { return GetParam() / 96.0f; }
    // A screenshot for the documentation at this scale (96 has its own elsewhere).
    void DocsShot(HWND wnd, const std::wstring& name) {
        const bool docs = GetParam() != 96;
        Screenshot(WindowRectOf(wnd), name + L"-" + std::to_wstring(GetParam()) + L"dpi", docs);
    }

private:
    std::unique_ptr<ScopedRegistryValue> m_dpi;
};

bool IsStripBlue(uint32_t p) { return (p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 120; }

// The lowest blue row of column x of the shot, scanning up from row `from`; -1 when none.
int StripBottom(const Pixels& px, int x, int from) {
    for (int y = from; y >= 0; --y)
        if (IsStripBlue(px.At(x, y))) return y;
    return -1;
}

// The prompt's title strip ends in one straight row across the content on the screen.
void ExpectStraightStrip(HWND prompt) {
    Pixels shot;
    ASSERT_TRUE(CaptureScreen(ClientRectOnScreen(prompt), &shot));
    const RECT message = ControlRectInClient(prompt, IDC_PROMPT_MESSAGE);
    const int from = message.top + (message.bottom - message.top) / 4;
    const int edge = StripBottom(shot, 3, from);
    ASSERT_GT(edge, 0) << "no title strip on the screen";
    for (int x = 3; x < shot.width - 3; ++x) {
        const int bottom = StripBottom(shot, x, from);
        if (bottom != edge) {
            ADD_FAILURE() << "the strip ends at row " << bottom << " in column " << x << ", at row " << edge
                          << " in column 3";
            return;
        }
    }
}

// The close button's pixels now, on the screen.
Pixels CloseButtonOnScreen(HWND main) {
    Pixels shot;
    CaptureScreen(WindowRectOf(::GetDlgItem(main, IDC_MAIN_CLOSE)), &shot);
    return shot;
}

TEST_P(ScaledToolTest, WindowsLookRightAndTheCloseButtonCoolsDownBehindTheQuestion) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    RECT client = {};
    ::GetClientRect(main, &client);
    // 499 at 120 DPI: the frame's truncated insets (one pixel less than 400 x 1.25).
    ASSERT_NEAR(Width(client), static_cast<int>(400 * Scale()), 1) << "Wine did not start the tool at " << GetParam() << " DPI";
    ParkCursor();
    ::Sleep(300);  // the screenshot only: nothing is judged on it
    DocsShot(MainFrame(), L"e2e-main");

    // The longest notice, wrapped at this scale, under a straight title strip.
    HWND prompt = FillAndCreate(L"热点热点热点热点热点热点热点热点热", L"12345678");
    ASSERT_TRUE(prompt != nullptr);
    ExpectStraightStrip(prompt);
    DocsShot(::GetWindow(prompt, GW_OWNER), L"e2e-prompt");
    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));

    // The close button, hot under the cursor, clicked: the question opens beside it. The cursor
    // goes on to an answer of the question, and the close button is normal again.
    const Pixels normal = CloseButtonOnScreen(main);
    ASSERT_GT(normal.width, 0);
    MoveCursorTo(CenterOf(WindowRectOf(::GetDlgItem(main, IDC_MAIN_CLOSE))));
    EXPECT_TRUE(WaitUntil([&] { return MatchingFraction(CloseButtonOnScreen(main), normal, 8) < 0.9; }, 3000))
        << "the close button shows no hover look";
    ClickAt(CenterOf(WindowRectOf(::GetDlgItem(main, IDC_MAIN_CLOSE))));
    HWND feedback = WaitFeedbackDialog();
    ASSERT_TRUE(feedback != nullptr);
    const RECT question = ClientRectOnScreen(feedback);
    MoveCursorTo(POINT{question.left + 20, question.top + (question.bottom - question.top) / 2});
    EXPECT_TRUE(WaitUntil([&] { return MatchingFraction(CloseButtonOnScreen(main), normal, 8) > 0.98; }, 3000))
        << "the main window's close button stays hot behind the question";
    ParkCursor();
    ::Sleep(300);  // the screenshot only
    DocsShot(::GetWindow(feedback, GW_OWNER), L"e2e-feedback");
    ClickControl(feedback, IDC_FEEDBACK_SOLVED);
    EXPECT_EQ(WaitExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledToolTest, ::testing::Values(96, 120, 192),
                         [](const ::testing::TestParamInfo<int>& info) { return "dpi" + std::to_string(info.param); });

}  // namespace
}  // namespace e2e
