// The pair's Wine-only work behind its one switch: with the switch off, as on Windows, a frame
// never hides and re-shows its content, and a content's paint leaves its controls to their own
// paints. With it on (under Wine) both run, seen by the same counts.
#include "framework/Wine.h"
#include "skin/PairFrame.h"
#include "skin/WineRestack.h"
#include "tests/skin/SkinTestSupport.h"
#include <gtest/gtest.h>

using namespace skintest;

namespace {

constexpr UINT kMsgMarker = WM_APP + 0x300;

// A content over the test template's plain controls that counts its shows and hides, and notes
// how many of its visible controls wait for their paint when a paint sent to it starts and ends.
class CountingContent : public CContentDialog {
public:
    CountingContent() : CContentDialog(IDD_SKIN_TEST, nullptr, skin::kPromptPair, IDT_BK) {}
    int shows = 0, hides = 0, markers = 0;
    int waitingBeforeSentPaint = -1, waitingAfterSentPaint = -1;

protected:
    void LayoutControls(BOOL) override {}
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg == WM_SHOWWINDOW) ++(wp ? shows : hides);
        if (msg == kMsgMarker) ++markers;
        const bool sentPaint = msg == WM_PAINT && ::InSendMessage();
        if (sentPaint) waitingBeforeSentPaint = skintest::WaitingChildren(m_hWnd);
        const bool handled = CContentDialog::OnMessage(msg, wp, lp, result);
        if (sentPaint) waitingAfterSentPaint = skintest::WaitingChildren(m_hWnd);
        return handled;
    }

};

using TestFrame = skintest::TestPairFrame<CountingContent>;

DWORD WINAPI RedrawFromHere(LPVOID window) {
    ::RedrawWindow(static_cast<HWND>(window), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 0;
}

struct FenceCase {
    const char* name;
    bool fenceOn;
};

class WineFence : public ::testing::TestWithParam<FenceCase> {
protected:
    void SetUp() override {
        if (GetParam().fenceOn && !fw::RunsUnderWine()) GTEST_SKIP() << "the fence exists only under Wine";
        skin::SetWineFenceForTests(GetParam().fenceOn);
        ASSERT_TRUE(frame.Create(IDD_SKIN_TEST, nullptr));
        content = frame.Content();
        ASSERT_TRUE(content != nullptr);
        ::ShowWindow(frame.m_hWnd, SW_SHOW);
        ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(content->m_hWnd) != FALSE; }, 3000))
            << "the content never came up";
        RunQueue();
    }
    void TearDown() override { skin::SetWineFenceForTests(fw::RunsUnderWine()); }

    // Until the frame's thread has run what was posted to it before now.
    void RunQueue() {
        const int seen = content->markers;
        ASSERT_TRUE(content->PostMessage(kMsgMarker));
        ASSERT_TRUE(PumpUntil([&] { return content->markers > seen; }, 5000));
    }
    // Away to the content and back: under Wine the frame's surface then stands over its content.
    void ActivateFrameAnew() {
        ::SetActiveWindow(content->m_hWnd);
        RunQueue();
        ::SetActiveWindow(frame.m_hWnd);
        ASSERT_EQ(::GetActiveWindow(), frame.m_hWnd);
    }

    TestFrame frame;
    CountingContent* content = nullptr;
};

// Disabled as a modal dialog disables its owners before it shows.
void DisableAsForAModal(HWND frame, HWND content) {
    ::EnableWindow(content, FALSE);
    ::EnableWindow(frame, FALSE);
}
void EnableAfterTheModal(HWND frame, HWND content) {
    ::EnableWindow(frame, TRUE);
    ::EnableWindow(content, TRUE);
}

TEST_P(WineFence, OnlyBehindItAFrameHidesAndReShowsItsContent) {
    EXPECT_EQ(content->shows, 1) << "the content's first show";

    // A settled pair under a modal dialog: nothing covers the content, so either way it stays
    // as it is (hidden and shown again, its windows would all paint in the dialog's show).
    DisableAsForAModal(frame.m_hWnd, content->m_hWnd);
    RunQueue();
    EnableAfterTheModal(frame.m_hWnd, content->m_hWnd);
    RunQueue();
    EXPECT_EQ(content->hides, 0) << "hidden under a modal dialog over a settled pair";
    EXPECT_EQ(content->shows, 1);

    ActivateFrameAnew();
    RunQueue();
    // Then disabled for a modal dialog right after another activation, its re-show still queued.
    ActivateFrameAnew();
    DisableAsForAModal(frame.m_hWnd, content->m_hWnd);
    RunQueue();
    EnableAfterTheModal(frame.m_hWnd, content->m_hWnd);
    RunQueue();

    if (GetParam().fenceOn) {
        EXPECT_GE(content->hides, 2) << "a re-show for each activation";
        EXPECT_EQ(content->shows, content->hides + 1);
    } else {
        EXPECT_EQ(content->hides, 0) << "hidden for a re-show";
        EXPECT_EQ(content->shows, 1) << "shown again";
    }
    EXPECT_TRUE(::IsWindowVisible(content->m_hWnd));
}

TEST_P(WineFence, OnlyBehindItAContentsSentPaintPaintsItsWaitingControls) {
    HANDLE thread = ::CreateThread(nullptr, 0, RedrawFromHere, content->m_hWnd, 0, nullptr);
    ASSERT_TRUE(thread);
    // Only the paints the other thread sends: one taken from the queue would leave it nothing.
    EXPECT_TRUE(AnswerSentUntilSignalled(thread, 5000));
    ::CloseHandle(thread);
    ASSERT_GT(content->waitingBeforeSentPaint, 0) << "no sent paint seen, or no control waiting";
    EXPECT_EQ(content->waitingAfterSentPaint, GetParam().fenceOn ? 0 : content->waitingBeforeSentPaint)
        << "of " << content->waitingBeforeSentPaint << " controls waiting";
}

INSTANTIATE_TEST_SUITE_P(Switch, WineFence,
                         ::testing::Values(FenceCase{"On", true}, FenceCase{"OffAsOnWindows", false}),
                         [](const ::testing::TestParamInfo<FenceCase>& info) { return info.param.name; });

}  // namespace
