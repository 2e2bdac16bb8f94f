// The feedback dialog as a real pair under Wine, wired to a recording feedback library
// through the real binding: answers, the click area of the answer buttons, more solutions.
#include "feedback/FeedbackInfoDll.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "system/ExeDir.h"
#include "DialogTestSupport.h"
#include "log/LogSave.h"
#include "tests/support/LogRecords.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Rect.h"
#include "ui/ProblemSolvingFeedbackDlg.h"
#include <gtest/gtest.h>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dialogtest::Click;
using dialogtest::RectInParent;
using dialogtest::Script;
using dialogtest::ScreenRect;

// Drives the feedback dialog with real clicks and checks what reaches the feedback library. A
// click made in a script step passes through the dialog and the real binding into the recording
// library, whose log the fixture reads back as one line per call. The fixture loads the library
// and resets its log before each of its tests, and the dialog gets pointers to the fixture's
// binding and page addresses before DoModal. The remaining tests use no library: they check that
// the buttons still behave, that the content is fully painted when first shown, and where the
// windows and buttons stand.
std::wstring FakeDir() { return GetExeDir() + L"\\fake_feedback"; }

// The real binding, loaded on the recording library.
class FeedbackDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected hash is computed from the very file about to be loaded, so the binding's
        // check is met by whichever build of the recording library lies there.
        ASSERT_TRUE(m_dll.Load(FakeDir(), testsupport::FileSha256(FakeDir() + L"\\CorvaneFeedbackInformation.dll")));
        // Finds the module that Load has just mapped, so the log read here is the one the binding
        // writes to. It must come after Load.
        HMODULE fake = ::GetModuleHandleW(texts::kFeedbackDllName);
        ASSERT_NE(nullptr, fake);
        // GetProcAddress knows nothing of signatures, so these pointer types must be kept in step
        // with the library's exports by hand.
        m_log = reinterpret_cast<const wchar_t*(__stdcall*)()>(
            reinterpret_cast<void*>(::GetProcAddress(fake, "FakeFeedbackLog")));
        m_reset = reinterpret_cast<void(__stdcall*)()>(reinterpret_cast<void*>(::GetProcAddress(fake, "FakeFeedbackReset")));
        ASSERT_NE(nullptr, m_log);
        ASSERT_NE(nullptr, m_reset);
        // Drops whatever was recorded up to here and also clears the open-nothing switch, so each
        // test begins with an empty log and pages that open.
        m_reset();
        // Six different addresses, so a test can tell which index the dialog used.
        for (int i = 0; i < 6; ++i) m_info[i] = L"https://example.invalid/page" + std::to_wstring(i);
    }
    void TearDown() override { m_dll.Free(); }

    // The log ends every record with a newline, so splitting gives no empty last line, and an
    // empty log gives an empty vector.
    std::vector<std::wstring> Calls() const {
        std::vector<std::wstring> lines;
        std::wistringstream in(m_log());
        for (std::wstring line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    CFeedbackInfoDll m_dll;
    // The dialogs are given pointers to this and to m_dll; as fixture members both outlive a
    // dialog that is local to a test body.
    ServiceInfo m_info;
    // Points into the loaded library, so it may be called only until TearDown frees it.
    const wchar_t*(__stdcall* m_log)() = nullptr;
    void(__stdcall* m_reset)() = nullptr;
};

// The id and version joined by one space, just as the recording library writes them.
const std::wstring kIdVersion = std::wstring(texts::kToolId) + L" " + texts::kToolVersion;

// Puts the cursor `inset` pixels inside the top-left corner of `button`, or at its centre.
void PointAt(HWND button, int inset) {
    // Click is given no position, so the real cursor decides whether an answer button accepts it.
    // That is why the cursor is moved first.
    RECT rc = ScreenRect(button);
    if (inset < 0) ::SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    else ::SetCursorPos(rc.left + inset, rc.top + inset);
}

struct AnswerCase {
    const char* name;
    int button;
    int cursorInset;  // -1: the centre of the button
    int expectedAnswer;  // 0: the click is ignored and the dialog stays open
};

// Uses WithParamInterface because FeedbackDialog already derives from Test; TestWithParam would
// bring in a second Test base.
class FeedbackAnswers : public FeedbackDialog, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(FeedbackAnswers, ReachTheLibrary) {
    const AnswerCase& c = GetParam();
    CProblemSolvingFeedbackDlg dlg;
    dlg.SetFeedbackDll(&m_dll);
    dlg.SetServiceInfo(&m_info);
    bool openAfterClick = false;
    // Taken before and after the dialog runs, so the time sent with the answer must fall between
    // the two, both ends included.
    long before = static_cast<long>(std::time(nullptr));
    Script script;
    script.Guard(dlg)
        .Then(50,
              [&] {
                  HWND button = ::GetDlgItem(dlg.Content()->m_hWnd, c.button);
                  PointAt(button, c.cursorInset);
                  Click(button);
                  openAfterClick = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
              })
        .Then(50, [&] {
            // An accepted click has already closed the dialog; an ignored one leaves it open, and
            // this ends it so that DoModal returns.
            if (openAfterClick) ::SendMessageW(dlg.m_hWnd, WM_CLOSE, 0, 0);
        });
    script.Start();
    // The result is IDCANCEL for accepted and ignored clicks alike, so only openAfterClick and the
    // log tell them apart.
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    long after = static_cast<long>(std::time(nullptr));
    std::vector<std::wstring> calls = Calls();
    if (c.expectedAnswer == 0) {
        EXPECT_TRUE(openAfterClick);
        EXPECT_TRUE(calls.empty()) << (calls.empty() ? std::string() : std::string(calls[0].begin(), calls[0].end()));
        return;
    }
    EXPECT_FALSE(openAfterClick);
    // One accepted click makes two calls in a fixed order: the answer first, then the feedback
    // page.
    ASSERT_EQ(2u, calls.size());
    std::wstring prefix = L"CustomerFeedbackEx " + kIdVersion + L" " + std::to_wstring(c.expectedAnswer) + L" ";
    // An assertion, because the next line cuts the record at the prefix's length and reads the
    // rest as the time in seconds.
    ASSERT_EQ(prefix, calls[0].substr(0, prefix.size()));
    long stamp = std::stol(calls[0].substr(prefix.size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(L"FeedbackQuestion " + kIdVersion, calls[1]);
}

// A cursor 5 pixels inside the corner is ignored and one 10 pixels inside is accepted, so the dead
// margin ends somewhere between. The close button has no such margin: it answers 3 from its very
// corner as well as from its centre.
INSTANTIATE_TEST_SUITE_P(
    Buttons, FeedbackAnswers,
    ::testing::Values(AnswerCase{"solved", IDC_FEEDBACK_SOLVED, -1, 1},
                      AnswerCase{"unsolved", IDC_FEEDBACK_UNSOLVED, -1, 2},
                      AnswerCase{"unsolved_10_inside", IDC_FEEDBACK_UNSOLVED, 10, 2},
                      AnswerCase{"unsolved_5_inside", IDC_FEEDBACK_UNSOLVED, 5, 0},
                      AnswerCase{"solved_5_inside", IDC_FEEDBACK_SOLVED, 5, 0},
                      AnswerCase{"close", IDC_FEEDBACK_CLOSE, 0, 3},
                      AnswerCase{"close_cursor_elsewhere", IDC_FEEDBACK_CLOSE, -1, 3}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(FeedbackDialog, MoreSolutionsOpensTheSamePageEachTimeAndStaysOpen) {
    CProblemSolvingFeedbackDlg dlg;
    dlg.SetFeedbackDll(&m_dll);
    dlg.SetServiceInfo(&m_info);
    bool openAfterClicks = false;
    Script script;
    script.Guard(dlg)
        .Then(50,
              [&] {
                  HWND more = ::GetDlgItem(dlg.Content()->m_hWnd, IDC_FEEDBACK_MORE);
                  // Even on the margin of the picture: this button has no click-area test.
                  PointAt(more, 2);
                  for (int i = 0; i < 3; ++i) Click(more);
                  openAfterClicks = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
              })
        .Then(50, [&] { ::SendMessageW(dlg.m_hWnd, WM_CLOSE, 0, 0); });
    script.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(openAfterClicks);
    std::wstring url = m_info[4];
    // The last number is the length the library reads from in front of the characters. For the 29
    // characters of address 4 it must be 29, which holds only if the binding passes a real BSTR
    // and not a plain pointer.
    std::wstring expected = L"OpenUrl " + url + L" " + std::to_wstring(url.size());
    std::vector<std::wstring> calls = Calls();
    ASSERT_EQ(3u, calls.size());
    for (const std::wstring& call : calls) EXPECT_EQ(expected, call);
}

// The library opened neither page: each leaves a record naming it.
TEST_F(FeedbackDialog, PagesTheLibraryDidNotOpenLeaveARecord) {
    HMODULE fake = ::GetModuleHandleW(texts::kFeedbackDllName);
    auto openNothing =
        reinterpret_cast<void(__stdcall*)()>(reinterpret_cast<void*>(::GetProcAddress(fake, "FakeFeedbackOpenNothing")));
    ASSERT_NE(nullptr, openNothing);
    // Stays in force until the next reset, which SetUp makes for the following test.
    openNothing();
    auto log = [] {
        CLogSave::GetInstance().Flush();  // records are written by the log's own thread
        return testsupport::ReadLogRecords(CLogSave::GetInstance().LogDir() + L"Wendrick.txt");
    };
    // The file may already hold records from earlier tests, so only those past this count are
    // compared.
    const size_t before = log().size();
    CProblemSolvingFeedbackDlg dlg;
    dlg.SetFeedbackDll(&m_dll);
    dlg.SetServiceInfo(&m_info);
    Script script;
    script.Guard(dlg)
        .Then(50, [&] { Click(::GetDlgItem(dlg.Content()->m_hWnd, IDC_FEEDBACK_MORE)); })
        .Then(50, [&] {
            HWND solved = ::GetDlgItem(dlg.Content()->m_hWnd, IDC_FEEDBACK_SOLVED);
            PointAt(solved, -1);
            Click(solved);
        })
        .Then(50, [&] { ::SendMessageW(dlg.m_hWnd, WM_CLOSE, 0, 0); });
    script.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // All three calls are made even though no page opens. The answer call succeeds, so only the
    // two page calls leave a record.
    ASSERT_EQ(3u, Calls().size()) << "more solutions, the answer and the feedback page";
    const auto records = log();
    std::vector<std::wstring> added;
    for (size_t i = before; i < records.size(); ++i) added.push_back(records[i].text);
    EXPECT_EQ(added, (std::vector<std::wstring>{std::wstring(texts::kLogPageNotOpened) + m_info[4],
                                                std::wstring(texts::kLogPageNotOpened) + L"FeedbackQuestion"}));
}

// A frame closed some other way sends no answer.
TEST_F(FeedbackDialog, FrameClosedOtherwiseSendsNothing) {
    CProblemSolvingFeedbackDlg dlg;
    dlg.SetFeedbackDll(&m_dll);
    dlg.SetServiceInfo(&m_info);
    Script script;
    // Sent straight to the frame, unlike a click on the close button, which counts as answer 3.
    script.Guard(dlg).Then(50, [&] { ::SendMessageW(dlg.m_hWnd, WM_CLOSE, 0, 0); });
    script.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(Calls().empty());
}

TEST(FeedbackWithoutLibrary, ButtonsOnlyClose) {
    // Neither the binding nor the addresses are set here, so the dialog has to cope without both.
    for (int id : {IDC_FEEDBACK_MORE, IDC_FEEDBACK_SOLVED}) {
        CProblemSolvingFeedbackDlg dlg;
        bool openAfterMore = false;  // more solutions keeps it open; solved closes it
        Script script;
        script.Guard(dlg)
            .Then(50,
                  [&] {
                      HWND button = ::GetDlgItem(dlg.Content()->m_hWnd, id);
                      PointAt(button, -1);
                      Click(button);
                      openAfterMore = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
                  })
            .Then(50, [&] {
                // Only the pass with more solutions gets here with an open dialog; the solved
                // button has closed it already.
                if (openAfterMore) Click(::GetDlgItem(dlg.Content()->m_hWnd, IDC_FEEDBACK_CLOSE));
            });
        script.Start();
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ(id == IDC_FEEDBACK_MORE, openAfterMore) << id;
    }
}

// The question appears whole: once its content is shown, the very next message the thread
// takes finds the content and every answer already painted. A show that leaves the buttons to
// the queue's later paints puts the bare background on the screen first.
struct ShowWatch {
    // Null until the dialog has created its content, so messages sent to other windows before that
    // do not match.
    HWND content = nullptr;
    HWND probe = nullptr;
    HHOOK hook = nullptr;
    int shows = 0;
    std::vector<std::string> unpainted;  // what still waited for its paint, by show
};
// A global, because neither a hook procedure nor this window procedure is handed a context of its
// own. It is set only while the watched dialog runs.
ShowWatch* g_watch = nullptr;

// Called after a window of this thread has handled a sent message. When the content has just been
// shown it posts to the probe instead of checking at once: code that paints right after the show
// still counts, while posted messages are taken before WM_PAINT, so the probe runs ahead of any
// paint left to the queue.
LRESULT CALLBACK AfterMessage(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    // The code is tested first, as the structure may be read only for HC_ACTION. SWP_SHOWWINDOW
    // separates a show from a mere move or resize.
    if (code == HC_ACTION && g_watch && m->hwnd == g_watch->content && m->message == WM_WINDOWPOSCHANGED &&
        (reinterpret_cast<const WINDOWPOS*>(m->lParam)->flags & SWP_SHOWWINDOW))
        ::PostMessageW(g_watch->probe, WM_APP, 0, 0);
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Messages that arrive while no watch is set, such as those of the probe's own creation and
    // destruction, get the default handling.
    if (msg != WM_APP || !g_watch) return ::DefWindowProcW(hwnd, msg, wp, lp);
    ++g_watch->shows;
    std::string waiting;
    // Only asks whether an area still waits for painting; with FALSE it erases nothing, so the
    // check does not change what it measures.
    if (::GetUpdateRect(g_watch->content, nullptr, FALSE)) waiting += " content";
    for (HWND c = ::GetWindow(g_watch->content, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::IsWindowVisible(c) && ::GetUpdateRect(c, nullptr, FALSE)) waiting += " " + std::to_string(::GetDlgCtrlID(c));
    // One entry for each show; an empty string means nothing was left to paint.
    g_watch->unpainted.push_back(waiting);
    return 0;
}

class WatchedFeedbackDlg : public CProblemSolvingFeedbackDlg {
protected:
    BOOL OnInitDialog() override {
        BOOL r = CProblemSolvingFeedbackDlg::OnInitDialog();
        // The content exists now and is not shown yet.
        if (g_watch && Content()) g_watch->content = Content()->m_hWnd;
        return r;
    }
};

TEST(FeedbackPair, AppearsWholeInOneGo) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"WendrickShowProbe";
    ::RegisterClassW(&wc);
    ShowWatch watch;
    // A message-only window: it receives posted messages but never appears, so it cannot cover the
    // dialog or take its focus.
    watch.probe = ::CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, watch.probe);
    watch.hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, watch.hook);
    g_watch = &watch;
    WatchedFeedbackDlg dlg;
    Script script;
    script.Guard(dlg).Then(300, [&] { ::SendMessageW(dlg.m_hWnd, WM_CLOSE, 0, 0); });
    script.Start();
    dlg.DoModal();
    // Cleared before the hook and the probe go, since destroying the probe still sends it messages
    // and watch is a local.
    g_watch = nullptr;
    ::UnhookWindowsHookEx(watch.hook);
    ::DestroyWindow(watch.probe);
    // Without a recorded show the loop below would compare nothing and the test would pass without
    // having checked anything.
    ASSERT_GT(watch.shows, 0) << "the content was never shown";
    for (size_t i = 0; i < watch.unpainted.size(); ++i)
        EXPECT_EQ("", watch.unpainted[i]) << "show " << i + 1 << " left these to later paints";
}

TEST(FeedbackPair, WindowsAndButtonsAtScaleOne) {
    // The pixel values below hold only at a scale of 1.0, so on other displays the test is
    // skipped, not failed.
    if (CLayeredFrame::MeasureScreenScale() != 1.0f) GTEST_SKIP() << "the display is not at 96 dots per inch";
    CProblemSolvingFeedbackDlg dlg;
    RECT frame{}, content{}, close{}, solved{}, unsolved{}, more{};
    std::wstring title;
    Script script;
    script.Guard(dlg).Then(50, [&] {
        HWND c = dlg.Content()->m_hWnd;
        frame = ScreenRect(dlg.m_hWnd);
        content = ScreenRect(c);
        close = RectInParent(::GetDlgItem(c, IDC_FEEDBACK_CLOSE));
        solved = RectInParent(::GetDlgItem(c, IDC_FEEDBACK_SOLVED));
        unsolved = RectInParent(::GetDlgItem(c, IDC_FEEDBACK_UNSOLVED));
        more = RectInParent(::GetDlgItem(c, IDC_FEEDBACK_MORE));
        title = dlg.GetWindowText();
        ::SendMessageW(dlg.m_hWnd, WM_CLOSE, 0, 0);
    });
    script.Start();
    dlg.DoModal();
    EXPECT_EQ(std::wstring(texts::kWindowTitle), title);
    EXPECT_EQ(410, skin::RectWidth(frame));
    EXPECT_EQ(479, skin::RectHeight(frame));
    // The insets of 5, 4, 5 and 7 pixels leave a content of 400 by 468: 410 - 10 and 479 - 11.
    EXPECT_EQ(skin::MakeRect(frame.left + 5, frame.top + 4, frame.right - 5, frame.bottom - 7), content);
    // 12 pixels square and 6 from both the top and the right edge, as 400 - 394 = 6.
    EXPECT_EQ(skin::MakeRect(382, 6, 394, 18), close);
    // The three large buttons are 266 by 60, start 80 pixels apart and are centred: (67 + 333) / 2
    // = 200, half the content's width.
    EXPECT_EQ(skin::MakeRect(67, 154, 333, 214), solved);
    EXPECT_EQ(skin::MakeRect(67, 234, 333, 294), unsolved);
    EXPECT_EQ(skin::MakeRect(67, 314, 333, 374), more);
}

}  // namespace
