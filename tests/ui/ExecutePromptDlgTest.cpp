// The progress dialog as a real pair under Wine: its message, the dots, the close request,
// placement, and that it can be neither dragged nor closed by keys.
#include "res/resource.h"
#include "DialogTestSupport.h"
#include "tests/support/Rect.h"
#include "ui/ExecutePromptDlg.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using dialogtest::RectInParent;
using dialogtest::Script;
using dialogtest::ScreenRect;

// Runs the progress dialog modally and acts on it from timed script steps, because DoModal blocks
// the test body until the dialog ends. A test prepares the dialog, registers the guard and the
// steps, starts the script and only then enters DoModal. The steps copy what they see into locals
// of the test, and the checks made after DoModal judge those copies, since the content no longer
// exists by then. The intended way out is WM_CLOSE_EXECUTE_PROMPT sent to the frame, which makes
// DoModal return IDOK.
struct TextCase {
    const wchar_t* given;
    // What the message static reports, which differs from the given text when that is shorter than
    // two characters.
    const wchar_t* shown;
};

class ProgressText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProgressText, MessageStaticHolds) {
    CExecutePromptDlg dlg;
    dlg.SetText(GetParam().given);
    std::wstring shown;
    Script script;
    script.Guard(dlg).Then(50, [&] {
        // Read inside the step, while the modal loop runs: the content pointer is null once
        // DoModal has returned.
        shown = dlg.Content()->m_stcMessage.GetWindowText();
        ::SendMessageW(dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
    });
    script.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(std::wstring(GetParam().shown), shown);
}

// The limit lies between one and two characters: the empty text and "x" give way to the default
// message, while "xy" and longer texts are kept as given.
INSTANTIATE_TEST_SUITE_P(Texts, ProgressText,
                         ::testing::Values(TextCase{L"", L"正在修复，请稍等"}, TextCase{L"x", L"正在修复，请稍等"},
                                           TextCase{L"xy", L"xy"}, TextCase{L"正在创建热点，请稍等", L"正在创建热点，请稍等"}));

// The dots advance once a second; the close request takes them away before the window goes
// and ends DoModal with IDOK.
TEST(ProgressPair, DotsAdvanceAndTheCloseRequestEndsIt) {
    CExecutePromptDlg dlg;
    dlg.SetText(L"正在创建热点，请稍等");
    // Zero dots is an expected result, so -1 marks a step that never ran.
    int dotsAtStart = -1, dotsLater = -1, dotsAfterClose = -1;
    // Both start at the opposite of what is expected, so a step that never runs fails the test.
    bool visibleAfterClose = true, contentAliveAfterClose = false;
    std::wstring painted;
    Script script;
    script.Guard(dlg)
        .Then(50, [&] { dotsAtStart = dlg.Content()->m_stcMessage.GetDots(); })
        .Then(2300,
              [&] {
                  // At one dot a second, 2300 ms gives about 2 dots; the checks below accept 1 to
                  // 3, so a late timer does not fail the test.
                  dotsLater = dlg.Content()->m_stcMessage.GetDots();
                  // SendMessageW returns only after the handler has finished, so the lines below
                  // see the state the close request itself leaves, before DoModal unwinds.
                  LRESULT r = ::SendMessageW(dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
                  EXPECT_EQ(0, r);
                  contentAliveAfterClose = dlg.Content() && dlg.Content()->IsWindow();
                  // If the close request destroyed the content at once, reading the static would
                  // crash the run; this way the check on contentAliveAfterClose fails instead.
                  if (contentAliveAfterClose) {
                      dotsAfterClose = dlg.Content()->m_stcMessage.GetDots();
                      // The text as displayed, dots included; being equal to the bare message
                      // shows that no dot is left in it.
                      painted = dlg.Content()->m_stcMessage.DisplayText();
                  }
                  visibleAfterClose = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
              });
    script.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(0, dotsAtStart);
    EXPECT_GE(dotsLater, 1);
    EXPECT_LE(dotsLater, 3);
    EXPECT_TRUE(contentAliveAfterClose);
    EXPECT_EQ(0, dotsAfterClose);
    EXPECT_EQ(std::wstring(L"正在创建热点，请稍等"), painted);
    EXPECT_FALSE(visibleAfterClose);
    EXPECT_EQ(nullptr, dlg.m_pContentDlg);
}

TEST(ProgressPair, WindowsAtScaleOneAndNoDragNoKeys) {
    CExecutePromptDlg dlg;
    dlg.SetText(L"正在创建热点，请稍等");
    RECT frame{}, content{}, message{}, contentMoved{}, frameAfter{};
    LRESULT hitTop = 0;
    LONG frameEx = 0;
    bool openAfterKeys = false;
    Script script;
    script.Guard(dlg)
        .Then(50,
              [&] {
                  HWND c = dlg.Content()->m_hWnd;
                  frame = ScreenRect(dlg.m_hWnd);
                  content = ScreenRect(c);
                  message = RectInParent(dlg.Content()->m_stcMessage.m_hWnd);
                  frameEx = ::GetWindowLongW(dlg.m_hWnd, GWL_EXSTYLE);
                  // A point in the strip above the message, which begins at y = 32: the place
                  // where a draggable window would answer HTCAPTION.
                  POINT pt{20, 5};
                  ::ClientToScreen(c, &pt);
                  // WM_NCHITTEST carries screen coordinates, hence the conversion from client
                  // coordinates just before.
                  hitTop = ::SendMessageW(c, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
                  // Moving the content never pulls the frame.
                  ::MoveWindow(c, content.left + 30, content.top + 30, 204, 104, TRUE);
                  contentMoved = ScreenRect(c);
                  frameAfter = ScreenRect(dlg.m_hWnd);
                  // The keys are posted, not sent, so they pass through the modal loop, where a
                  // dialog turns Enter and Escape into commands.
                  for (HWND t : {dlg.m_hWnd, c, dlg.Content()->m_stcMessage.m_hWnd})
                      for (WPARAM key : {VK_RETURN, VK_ESCAPE}) ::PostMessageW(t, WM_KEYDOWN, key, 1);
              })
        .Then(300,
              [&] {
                  // Looked at in a later step, so that the loop has had time to take the posted
                  // keys.
                  openAfterKeys = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
                  ::SendMessageW(dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
              });
    script.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(232, skin::RectWidth(frame));
    EXPECT_EQ(132, skin::RectHeight(frame));
    // The content is inset by 14 and 12 pixels: 232 - 14 - 204 leaves 14 on the right, and 132 -
    // 12 - 104 leaves 16 at the bottom.
    EXPECT_EQ(skin::MakeRect(frame.left + 14, frame.top + 12, frame.left + 14 + 204, frame.top + 12 + 104), content);
    EXPECT_EQ(skin::MakeRect(10, 32, 194, 72), message);
    EXPECT_TRUE(frameEx & WS_EX_LAYERED);
    EXPECT_EQ(HTCLIENT, hitTop);
    EXPECT_EQ(content.left + 30, contentMoved.left);
    // The content moved by 30 pixels, yet the frame must stand exactly where it was.
    EXPECT_EQ(frame, frameAfter);
    EXPECT_TRUE(openAfterKeys);
}

// Nothing but the creator's close request ends the waiting window: not a close, not the
// keys that close or confirm a dialog, not the commands they become, at the frame or the content.
enum class Target { kFrame, kContent };

// One message aimed at one of the two windows, with its parameters.
struct CloseAttempt {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Target target;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const CloseAttempt& c, std::ostream* os) { *os << c.name; }

class ProgressCloseAttempt : public ::testing::TestWithParam<CloseAttempt> {};

TEST_P(ProgressCloseAttempt, LeavesTheDialogOpenUntilTheCloseRequest) {
    const CloseAttempt& c = GetParam();
    CExecutePromptDlg dlg;
    dlg.SetText(L"正在创建热点，请稍等");
    bool openAfterAttempt = false;
    Script script;
    script.Guard(dlg)
        .Then(50,
              [&] {
                  // The window is picked here because the handles exist only while the dialog
                  // runs. The message is then both posted and sent: the posted one goes through
                  // the loop and its key handling, the sent one straight to the window procedure.
                  HWND target = c.target == Target::kFrame ? dlg.m_hWnd : dlg.Content()->m_hWnd;
                  ::SetForegroundWindow(target);
                  ::SetFocus(target);
                  ::PostMessageW(target, c.msg, c.wp, c.lp);
                  ::SendMessageW(target, c.msg, c.wp, c.lp);
              })
        .Then(300,
              [&] {
                  // The handles are tested first, because an attempt that did end the dialog would
                  // leave no windows to ask about.
                  openAfterAttempt = dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd) && dlg.Content() &&
                                     ::IsWindowVisible(dlg.Content()->m_hWnd);
                  if (dlg.m_hWnd) ::SendMessageW(dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
              });
    script.Start();
    // IDOK alone proves little, since a dialog ended by the IDOK command could return the same
    // value; openAfterAttempt tells the two apart.
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(openAfterAttempt);
    EXPECT_TRUE(script.Finished());
}

// The lParam of a key with Alt held down.
constexpr LPARAM kAltDown = 1 | (1 << 29);

// The same seven messages go to the frame and to the content, fourteen cases in all.
INSTANTIATE_TEST_SUITE_P(
    Attempts, ProgressCloseAttempt,
    ::testing::Values(
        CloseAttempt{"FrameClose", Target::kFrame, WM_CLOSE, 0, 0},
        CloseAttempt{"FrameSysClose", Target::kFrame, WM_SYSCOMMAND, SC_CLOSE, 0},
        CloseAttempt{"FrameAltF4", Target::kFrame, WM_SYSKEYDOWN, VK_F4, kAltDown},
        CloseAttempt{"FrameCancel", Target::kFrame, WM_COMMAND, IDCANCEL, 0},
        CloseAttempt{"FrameOk", Target::kFrame, WM_COMMAND, IDOK, 0},
        CloseAttempt{"FrameEscape", Target::kFrame, WM_KEYDOWN, VK_ESCAPE, 1},
        CloseAttempt{"FrameEnter", Target::kFrame, WM_KEYDOWN, VK_RETURN, 1},
        CloseAttempt{"ContentClose", Target::kContent, WM_CLOSE, 0, 0},
        CloseAttempt{"ContentSysClose", Target::kContent, WM_SYSCOMMAND, SC_CLOSE, 0},
        CloseAttempt{"ContentAltF4", Target::kContent, WM_SYSKEYDOWN, VK_F4, kAltDown},
        CloseAttempt{"ContentCancel", Target::kContent, WM_COMMAND, IDCANCEL, 0},
        CloseAttempt{"ContentOk", Target::kContent, WM_COMMAND, IDOK, 0},
        CloseAttempt{"ContentEscape", Target::kContent, WM_KEYDOWN, VK_ESCAPE, 1},
        CloseAttempt{"ContentEnter", Target::kContent, WM_KEYDOWN, VK_RETURN, 1}),
    [](const ::testing::TestParamInfo<CloseAttempt>& info) { return std::string(info.param.name); });

// Without its frame picture the window stays unseen, but the close request still ends it.
class ProgressWithoutFramePicture : public CExecutePromptDlg {
public:
    // Runs after the base constructor and before DoModal, so this id is the one the frame tries to
    // load.
    ProgressWithoutFramePicture() { m_config.frameImageId = 9999; }
};

TEST(ProgressPair, MissingFramePictureStillEndsOnTheCloseRequest) {
    ProgressWithoutFramePicture dlg;
    bool openBeforeClose = false;
    Script script;
    script.Guard(dlg).Then(100, [&] {
        // The frame exists although it never got a content, so the close request still has a
        // window to reach.
        openBeforeClose = dlg.IsWindow();
        EXPECT_EQ(nullptr, dlg.m_pContentDlg);
        ::SendMessageW(dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
    });
    script.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(openBeforeClose);
}

// Two creations one after the other use two separate objects.
TEST(ProgressPair, SecondObjectAfterTheFirstIsDeleted) {
    for (int i = 0; i < 2; ++i) {
        auto* dlg = new CExecutePromptDlg;
        dlg->SetText(L"正在创建热点，请稍等");
        Script script;
        // The step holds dlg by reference, which is sound because it runs inside DoModal, before
        // the delete.
        script.Guard(*dlg).Then(50, [&] { ::SendMessageW(dlg->m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0); });
        script.Start();
        EXPECT_EQ(IDOK, dlg->DoModal());
        delete dlg;
    }
    // Checked after both deletes: a count above 0 would mean that an image outlived its dialog.
    EXPECT_EQ(0, fw::LiveImages());
}

}  // namespace
