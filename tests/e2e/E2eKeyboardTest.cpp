// The tool as a keyboard and screen-reader user meets it: every window takes the focus into its
// content when it appears, Tab and Shift+Tab walk its controls, Space answers a prompt, Enter
// and Escape still do nothing, and every control has a name the accessibility proxy reads.
#include "tests/e2e/E2eFixture.h"

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

struct Named {
    int id;
    const wchar_t* name;
};

std::string Describe(HWND dlg, HWND wnd) {
    if (!wnd) return "nothing";
    if (wnd == dlg) return "the content itself";
    if (::GetParent(wnd) == dlg) return "control " + std::to_string(::GetDlgCtrlID(wnd));
    if (wnd == ::GetWindow(dlg, GW_OWNER)) return "the frame";
    return "another window";
}

class KeyboardTest : public ToolTest {
protected:
    // Waits for the focus to be on control `id` of `dlg`; says where it is otherwise.
    ::testing::AssertionResult FocusComesTo(HWND dlg, int id) {
        HWND want = ::GetDlgItem(dlg, id);
        if (WaitUntil([&] { return FocusInThreadOf(dlg) == want; }, 5000)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the focus is on " << Describe(dlg, FocusInThreadOf(dlg))
                                             << ", not on control " << id;
    }
    // Waits for the focus to be on one of the controls of `dlg` (which one the dialog manager
    // remembers from before the prompt is its own affair).
    ::testing::AssertionResult FocusComesInto(HWND dlg) {
        if (WaitUntil([&] { HWND f = FocusInThreadOf(dlg); return f && ::GetParent(f) == dlg; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the focus is on " << Describe(dlg, FocusInThreadOf(dlg));
    }
    // Tab (with `modifier` held) once per id; after each the focus must be on that id.
    void ExpectWalk(HWND dlg, WORD modifier, const std::vector<int>& ids) {
        for (int id : ids) {
            if (modifier) PressChord(modifier, VK_TAB);
            else PressKey(VK_TAB);
            EXPECT_TRUE(FocusComesTo(dlg, id)) << (modifier ? "Shift+Tab" : "Tab");
        }
    }
    void ExpectNames(HWND dlg, const std::vector<Named>& names) {
        for (const Named& n : names) {
            EXPECT_EQ(U8(AccessibleName(::GetDlgItem(dlg, n.id))), U8(n.name)) << "control " << n.id;
        }
    }
    void ExpectOwnerDrawn(HWND dlg, const std::vector<int>& ids) {
        for (int id : ids) {
            const LONG type = ::GetWindowLongW(::GetDlgItem(dlg, id), GWL_STYLE) & BS_TYPEMASK;
            EXPECT_EQ(type, BS_OWNERDRAW) << "control " << id << " is no longer owner-drawn";
        }
    }
};

TEST_F(KeyboardTest, EveryControlHasTheNameOfWhatItDoes) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    ExpectNames(main, {{IDC_MAIN_CLOSE, L"关闭"}, {IDC_MAIN_MIN, L"最小化"}, {IDC_EDIT_SSID, L"热点名称"},
                       {IDC_EDIT_PASSWORD, L"热点密码"}, {IDC_BTN_CREATE, L"一键创建"}, {IDC_BTN_MORE_TOOLS, L"更多工具"},
                       {IDC_CHECK_AGREE, L"同意"}});

    // A field keeps its name once it holds text.
    TypeInto(IDC_EDIT_SSID, L"Wendrick");
    EXPECT_EQ(U8(AccessibleName(::GetDlgItem(main, IDC_EDIT_SSID))), U8(L"热点名称"));

    // A notice: a single confirm button.
    TypeInto(IDC_EDIT_SSID, L"");
    ClickCreate();
    HWND notice = WaitPrompt();
    ASSERT_TRUE(notice != nullptr);
    ExpectNames(notice, {{IDC_PROMPT_FIRST, L"确认"}, {IDC_PROMPT_CLOSE, L"关闭"}});
    ASSERT_TRUE(AnswerPrompt(notice, IDC_PROMPT_FIRST));

    // The question: confirm and cancel.
    HWND question = FillAndCreate(L"Wendrick", L"12345678");
    ASSERT_TRUE(question != nullptr);
    ExpectNames(question, {{IDC_PROMPT_FIRST, L"确认"}, {IDC_PROMPT_SECOND, L"取消"}, {IDC_PROMPT_CLOSE, L"关闭"}});
    ASSERT_TRUE(AnswerPrompt(question, IDC_PROMPT_SECOND));

    ClickControl(main, IDC_MAIN_CLOSE);
    HWND feedback = WaitFeedbackDialog();
    ASSERT_TRUE(feedback != nullptr);
    ExpectNames(feedback, {{IDC_FEEDBACK_SOLVED, L"解决"}, {IDC_FEEDBACK_UNSOLVED, L"未解决"},
                           {IDC_FEEDBACK_MORE, L"更多方案"}, {IDC_FEEDBACK_CLOSE, L"关闭"}});
    ClickControl(feedback, IDC_FEEDBACK_SOLVED);
    EXPECT_EQ(WaitExitCode(), 0);
}

TEST_F(KeyboardTest, TheMainWindowTakesTypingAtOnceAndTabWalksItsControls) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    ParkCursor();
    ASSERT_TRUE(FocusComesTo(main, IDC_EDIT_SSID)) << "the main window did not give its name field the focus";

    for (WORD key : {VK_RETURN, VK_ESCAPE}) PressKey(key);
    EXPECT_FALSE(WaitUntil([&] { return FindContentWith(Tool().Id(), IDC_PROMPT_MESSAGE) != nullptr; }, 800))
        << "a key in the name field started the create command";

    // No click: the typing lands in the name field, Tab takes it to the password.
    TypeText(L"Wendrick");
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, IDC_EDIT_SSID) == L"Wendrick"; }, 3000))
        << U8(ControlText(main, IDC_EDIT_SSID));
    ExpectWalk(main, 0, {IDC_EDIT_PASSWORD});
    TypeText(L"12345678");
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, IDC_EDIT_PASSWORD) == L"12345678"; }, 3000));

    ExpectWalk(main, 0, {IDC_BTN_CREATE, IDC_BTN_MORE_TOOLS, IDC_CHECK_AGREE, IDC_MAIN_MIN, IDC_MAIN_CLOSE, IDC_EDIT_SSID});
    ExpectWalk(main, VK_SHIFT, {IDC_MAIN_CLOSE, IDC_MAIN_MIN, IDC_CHECK_AGREE, IDC_BTN_MORE_TOOLS, IDC_BTN_CREATE, IDC_EDIT_PASSWORD, IDC_EDIT_SSID});
    ExpectOwnerDrawn(main, {IDC_MAIN_CLOSE, IDC_MAIN_MIN, IDC_BTN_CREATE, IDC_BTN_MORE_TOOLS});

    // Space on the create button is no click with the cursor on it: nothing starts.
    ExpectWalk(main, 0, {IDC_EDIT_PASSWORD, IDC_BTN_CREATE});
    PressKey(VK_SPACE);
    EXPECT_FALSE(WaitUntil([&] { return FindContentWith(Tool().Id(), IDC_PROMPT_MESSAGE) != nullptr; }, 800))
        << "Space on the create button started the create command";

    // Space on the agreement box ticks it off and on.
    ExpectWalk(main, 0, {IDC_BTN_MORE_TOOLS, IDC_CHECK_AGREE});
    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowEnabled(::GetDlgItem(main, IDC_BTN_CREATE)); }, 3000));
    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(main, IDC_BTN_CREATE)) != FALSE; }, 3000));

    // Enter and Escape on the focused box still do nothing.
    for (WORD key : {VK_RETURN, VK_ESCAPE}) PressKey(key);
    EXPECT_FALSE(WaitUntil([&] { return FindContentWith(Tool().Id(), IDC_PROMPT_MESSAGE) != nullptr; }, 800))
        << "a key started the create command";
    EXPECT_TRUE(FindContentWith(Tool().Id(), IDC_FEEDBACK_SOLVED) == nullptr) << "a key closed the main window";
    EXPECT_TRUE(::IsWindowVisible(main));
}

TEST_F(KeyboardTest, PromptsAreAnsweredWithTabAndSpaceAndTheFocusComesBack) {
    SetPowerShellOutput(kOutputSuccess);
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    ASSERT_TRUE(FocusComesTo(main, IDC_EDIT_SSID));
    TypeText(L"Wendrick");
    ExpectWalk(main, 0, {IDC_EDIT_PASSWORD});
    TypeText(L"12345678");

    // The question's first answer holds the focus; Tab walks cancel, close and back.
    ClickCreate();
    HWND question = WaitPrompt();
    ASSERT_TRUE(question != nullptr);
    ASSERT_TRUE(FocusComesTo(question, IDC_PROMPT_FIRST)) << "the question did not give its first answer the focus";
    ExpectWalk(question, 0, {IDC_PROMPT_SECOND, IDC_PROMPT_CLOSE, IDC_PROMPT_FIRST});
    ExpectWalk(question, VK_SHIFT, {IDC_PROMPT_CLOSE, IDC_PROMPT_SECOND});
    ExpectOwnerDrawn(question, {IDC_PROMPT_FIRST, IDC_PROMPT_SECOND, IDC_PROMPT_CLOSE});
    for (WORD key : {VK_RETURN, VK_ESCAPE}) PressKey(key);
    EXPECT_FALSE(WaitUntil([&] { return !::IsWindowVisible(question); }, 800)) << "a key answered the question";

    // Space on cancel: the question goes, nothing starts, the main window has the focus again.
    ASSERT_TRUE(FocusComesTo(question, IDC_PROMPT_SECOND));
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(question) || !::IsWindowVisible(question); }, 5000))
        << "Space on cancel did not answer";
    EXPECT_TRUE(WaitProgress(800) == nullptr) << "cancel started a creation";
    EXPECT_TRUE(FocusComesInto(main)) << "the focus did not come back to the main window";

    // Again, and Space on confirm: the outcome prompt, answered the same way.
    ClickCreate();
    question = WaitPrompt();
    ASSERT_TRUE(question != nullptr);
    ASSERT_TRUE(FocusComesTo(question, IDC_PROMPT_FIRST));
    PressKey(VK_SPACE);
    HWND outcome = WaitForWindow([&] {
        HWND p = FindContentWith(Tool().Id(), IDC_PROMPT_MESSAGE);
        return p && p != question ? p : nullptr;
    }, 20000);
    ASSERT_TRUE(outcome != nullptr) << "Space on confirm did not start the creation";
    EXPECT_EQ(U8(PromptText(outcome)), U8(L"创建热点成功"));
    ASSERT_TRUE(FocusComesTo(outcome, IDC_PROMPT_FIRST)) << "the outcome did not give its answer the focus";
    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(outcome) || !::IsWindowVisible(outcome); }, 5000));
    EXPECT_EQ(PowerShellCalls().size(), 1u);
    EXPECT_TRUE(FocusComesInto(main));
}

TEST_F(KeyboardTest, TheFeedbackQuestionTakesTheFocusAndIsClosedByKeyboard) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    ParkCursor();
    ASSERT_TRUE(FocusComesTo(main, IDC_EDIT_SSID));
    // Shift+Tab reaches the close button; Space closes as its click does.
    ExpectWalk(main, VK_SHIFT, {IDC_MAIN_CLOSE});
    PressKey(VK_SPACE);
    HWND feedback = WaitFeedbackDialog();
    ASSERT_TRUE(feedback != nullptr) << "Space on the close button did not ask for feedback";
    ASSERT_TRUE(FocusComesTo(feedback, IDC_FEEDBACK_SOLVED)) << "the question did not give its first answer the focus";
    ExpectWalk(feedback, 0, {IDC_FEEDBACK_UNSOLVED, IDC_FEEDBACK_MORE, IDC_FEEDBACK_CLOSE, IDC_FEEDBACK_SOLVED});
    ExpectWalk(feedback, VK_SHIFT, {IDC_FEEDBACK_CLOSE});
    ExpectOwnerDrawn(feedback, {IDC_FEEDBACK_SOLVED, IDC_FEEDBACK_UNSOLVED, IDC_FEEDBACK_MORE, IDC_FEEDBACK_CLOSE});

    // Solved and not solved count only with the cursor on them (the cursor is parked).
    ExpectWalk(feedback, 0, {IDC_FEEDBACK_SOLVED});
    PressKey(VK_SPACE);
    for (WORD key : {VK_RETURN, VK_ESCAPE}) PressKey(key);
    EXPECT_FALSE(WaitUntil([&] { return !Tool().Running() || !::IsWindowVisible(feedback); }, 800))
        << "a key without the cursor on the answer closed the question";
    EXPECT_EQ(CountLibraryCalls(L"CustomerFeedbackEx"), 0);

    ExpectWalk(feedback, VK_SHIFT, {IDC_FEEDBACK_CLOSE});
    PressKey(VK_SPACE);
    EXPECT_EQ(WaitExitCode(), 0);
    EXPECT_EQ(CountLibraryCalls(L"CustomerFeedbackEx 10135 1.0.21.1008 3 "), 1);
}

}  // namespace
}  // namespace e2e
