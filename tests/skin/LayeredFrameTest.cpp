// The frame of a pair under Wine: the content's re-show that an activation of the frame asks
// for must not be lost when a modal dialog disables the frame before the re-show has run, and
// must not ask for itself again.
#include "framework/Wine.h"
#include "skin/PairFrame.h"
#include "tests/skin/SkinTestSupport.h"
#include <gtest/gtest.h>

using namespace skintest;

namespace {

// A content with no controls that counts the times it is shown.
class CountingContent : public CContentDialog {
public:
    CountingContent() : CContentDialog(IDD_SKIN_TEST, nullptr, skin::kPromptPair, IDT_BK) {}
    int shows = 0;

protected:
    void LayoutControls(BOOL) override {}
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg == WM_SHOWWINDOW && wp) ++shows;
        return CContentDialog::OnMessage(msg, wp, lp, result);
    }
};

using TestFrame = skintest::TestPairFrame<CountingContent>;

bool Visible(const CWindow* w) { return w && w->m_hWnd && ::IsWindowVisible(w->m_hWnd); }

}  // namespace

// A test frame shown with its content, as a pair stands after its first show.
class LayeredFrameRestack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fw::RunsUnderWine()) GTEST_SKIP() << "the re-show is made for Wine only";
        ASSERT_TRUE(frame.Create(IDD_SKIN_TEST, nullptr));
        content = frame.Content();
        ASSERT_TRUE(content != nullptr);
        ::ShowWindow(frame.m_hWnd, SW_SHOW);
        ASSERT_TRUE(PumpUntil([&] { return Visible(content); }, 3000)) << "the content never came up";
    }
    // Away and back: the frame's activation asks for a re-show, which waits in the queue.
    void ActivateFrameAnew() {
        ::SetActiveWindow(content->m_hWnd);
        Pump(100);
        ::SetActiveWindow(frame.m_hWnd);
        ASSERT_EQ(::GetActiveWindow(), frame.m_hWnd);
    }

    TestFrame frame;
    CountingContent* content = nullptr;
};

TEST_F(LayeredFrameRestack, AReShowStillWaitingRunsWhenAModalDialogDisablesTheFrame) {
    ActivateFrameAnew();
    const int before = content->shows;

    // A modal dialog disables its owners before it is shown: the content must be back on top by
    // then, or the dialog comes up over a frame that covers its content.
    ::EnableWindow(content->m_hWnd, FALSE);
    ::EnableWindow(frame.m_hWnd, FALSE);
    EXPECT_EQ(content->shows, before + 1) << "the re-show did not run before the dialog";
    Pump(200);
    EXPECT_EQ(content->shows, before + 1) << "the re-show ran twice";
    EXPECT_TRUE(Visible(content));

    ::EnableWindow(frame.m_hWnd, TRUE);
    ::EnableWindow(content->m_hWnd, TRUE);
}

// Hiding an active content hands the activation to its frame, which asks for a re-show; the
// re-show gives the focus back to the content, so each re-show would ask for the next one and
// the pair would flicker for as long as the focus came back in time (seen under a slow,
// traced run after every prompt).
TEST_F(LayeredFrameRestack, AReShowWithTheFocusInTheContentDoesNotAskForAnother) {
    Pump(200);
    // The frame activated anew (a re-show waits), then the focus into the content before it runs.
    ActivateFrameAnew();
    HWND button = ::GetDlgItem(content->m_hWnd, IDC_T_PNG);
    ::SetFocus(button);
    ASSERT_EQ(::GetFocus(), button);
    const int before = content->shows;
    Pump(500);
    EXPECT_EQ(content->shows, before + 1) << "not one re-show: each asked for another, or none ran";
    EXPECT_TRUE(Visible(content));
    EXPECT_EQ(::GetFocus(), button) << "the re-show took the focus away";
}

// A pair's two windows are found as their objects: the frame's messages and the content's reach
// their handlers only through that lookup.
TEST_F(LayeredFrameRestack, TheFrameAndItsContentAreFoundFromTheirWindows) {
    EXPECT_EQ(&frame, CWindow::FromHandle(frame.m_hWnd));
    EXPECT_EQ(content, CWindow::FromHandle(content->m_hWnd));
    EXPECT_EQ(&frame, CWindow::FromHandle(content->GetParent())) << "the content's owner";
}
