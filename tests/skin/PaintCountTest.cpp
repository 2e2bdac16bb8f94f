// How often the drawn controls draw: a paint message with nothing left to paint draws nothing,
// a redraw from another thread (as a window above being moved, or the bench, asks for one)
// draws no more than the window's own repaint, and a content's controls are painted in the
// content's own paint.
#include <gtest/gtest.h>

#include "skin/ContentDialog.h"
#include "skin/DrawingCache.h"
#include "tests/skin/SkinTestSupport.h"

namespace {
using namespace skintest;

// The windows the counting controls drew, in the order they drew.
std::vector<HWND>& DrawOrder() {
    static std::vector<HWND> order;
    return order;
}

template <class TControl>
class Counting : public TControl {
public:
    int draws = 0;

protected:
    void DoPaint(HDC dc, const RECT& rc) override {
        ++draws;
        DrawOrder().push_back(this->m_hWnd);
        TControl::DoPaint(dc, rc);
    }
};

// The test template's controls, each counting its draws.
struct CountingControls : TemplateControls<Counting<CPngButton>, Counting<CImageButton>, Counting<CCheckBoxBtn>,
                                           Counting<CDrawTextStatic>, Counting<CDrawStateInfoStatic>> {
    struct Control {
        const char* name;
        CWindow* window;
        int* draws;
    };
    std::vector<Control> Controls() {
        return {{"png button", &png, &png.draws},
                {"image button (owner-drawn)", &image, &image.draws},
                {"check box", &check, &check.draws},
                {"text static", &text, &text.draws},
                {"info static", &info, &info.draws}};
    }
    std::vector<int> Draws() const { return {png.draws, image.draws, check.draws, text.draws, info.draws}; }
    void ResetCounts() {
        for (const Control& c : Controls()) *c.draws = 0;
    }
    // Their pictures and texts, once bound.
    void Fill() {
        png.LoadImages(IDT_BTN_NORMAL, IDT_BTN_HOVER, IDT_BTN_PRESSED, IDT_BTN_DISABLED);
        image.LoadImages(IDT_IMG_NORMAL, IDT_IMG_HOVER, IDT_IMG_PRESSED, IDT_IMG_DISABLED);
        text.SetWindowText(L"text");
        info.SetWindowText(L"info");
    }
    void ReleasePictures() {
        png.ReleaseImages();
        image.ReleaseImages();
    }
};

// The dialog shown at (100, 100) above everything, the cursor away from it so that no hover
// look changes a draw count.
void ShowForCounting(HWND dialog) {
    ::SetWindowPos(dialog, HWND_TOPMOST, 100, 100, 400, 300, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    MoveCursorTo(700, 700);
    Pump(20);
}

// A plain dialog over the test template with the counting controls.
class CountingDialog : public CDialog, public CountingControls {
public:
    CountingDialog() : CDialog(IDD_SKIN_TEST) {
        Create(IDD_SKIN_TEST, nullptr);
        Fill();
        ShowForCounting(m_hWnd);
    }
    ~CountingDialog() override {
        ReleasePictures();
        DestroyWindow();
    }

protected:
    void DoDataExchange() override { Bind(m_hWnd); }
};

const UINT kFullRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// Every paint draws: nothing is copied from a kept drawing.
class PaintCount : public ::testing::Test {
protected:
    void SetUp() override { skin::SetKeepDrawings(false); }
    void TearDown() override { skin::SetKeepDrawings(true); }
};

TEST_F(PaintCount, APaintWithNothingLeftToPaintDrawsNothing) {
    CountingDialog dlg;
    for (const CountingDialog::Control& c : dlg.Controls()) {
        ::UpdateWindow(c.window->m_hWnd);
        *c.draws = 0;
        c.window->SendMessage(WM_PAINT);
        EXPECT_EQ(*c.draws, 0) << c.name << ": drew with nothing to paint";
        *c.draws = 0;
        ::InvalidateRect(c.window->m_hWnd, nullptr, FALSE);
        ::UpdateWindow(c.window->m_hWnd);
        EXPECT_EQ(*c.draws, 1) << c.name << ": an invalid window is drawn once";
        EXPECT_FALSE(::GetUpdateRect(c.window->m_hWnd, nullptr, FALSE)) << c.name;
    }
}

struct Redraw {
    HWND window;
};
DWORD WINAPI RedrawFromHere(LPVOID p) {
    ::RedrawWindow(static_cast<Redraw*>(p)->window, nullptr, nullptr, kFullRedraw);
    return 0;
}

// A full redraw of `window` from a thread of its own, this thread answering its paints.
void RedrawFromAnotherThread(HWND window) {
    Redraw redraw{window};
    HANDLE thread = ::CreateThread(nullptr, 0, RedrawFromHere, &redraw, 0, nullptr);
    ASSERT_TRUE(thread);
    // Only the paints the other thread sends: a paint taken from the queue first would leave it
    // nothing to send on a loaded machine.
    EXPECT_TRUE(AnswerSentUntilSignalled(thread, 5000));
    ::CloseHandle(thread);
    Pump(20);
}

TEST_F(PaintCount, ARedrawFromAnotherThreadDrawsNoMoreThanTheWindowsOwn) {
    CountingDialog dlg;
    dlg.ResetCounts();
    ::RedrawWindow(dlg.m_hWnd, nullptr, nullptr, kFullRedraw);
    std::vector<int> own;
    for (const CountingDialog::Control& c : dlg.Controls()) own.push_back(*c.draws);

    for (int round = 0; round < 3; ++round) {
        dlg.ResetCounts();
        RedrawFromAnotherThread(dlg.m_hWnd);
        size_t i = 0;
        for (const CountingDialog::Control& c : dlg.Controls()) {
            EXPECT_GE(own[i], 1) << c.name;
            EXPECT_EQ(*c.draws, own[i]) << c.name << ", round " << round;
            ++i;
        }
    }
}

// A content dialog over the test template with its counting controls; it notes how many of its
// visible controls still wait for their paint when its own paint returns. A paint sent from
// another thread is noted apart: on a loaded machine a paint from the queue (the display server
// exposed the window) may come after it.
class CountingContent : public CContentDialog, public CountingControls {
public:
    CountingContent() : CContentDialog(IDD_SKIN_TEST, nullptr, skin::kPromptPair, IDT_BK) {
        Create(IDD_SKIN_TEST, nullptr);
        ShowForCounting(m_hWnd);
    }
    ~CountingContent() override {
        ReleasePictures();
        DestroyWindow();
    }
    int waitingAfterOwnPaint = -1;
    int waitingAfterSentPaint = -1;

protected:
    void DoDataExchange() override { Bind(m_hWnd); }
    void LayoutControls(BOOL first) override {
        if (!first) return;
        const skin::Look look = CurrentLook();
        for (skin::LookedControl* c : std::initializer_list<skin::LookedControl*>{&png, &image, &check, &text, &info})
            c->SetLook(look);
        Fill();
    }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        const bool handled = CContentDialog::OnMessage(msg, wp, lp, result);
        if (msg == WM_PAINT) (::InSendMessage() ? waitingAfterSentPaint : waitingAfterOwnPaint) = skintest::WaitingChildren(m_hWnd);
        return handled;
    }

};

// A redraw from another thread would otherwise wait for a round trip and the window's flush to
// the screen for every control; the content's paint paints them before the thread waits again.
// The thread's own paints keep the order the system gives them, each control after the content.
TEST_F(PaintCount, AContentPaintedFromAnotherThreadPaintsItsControlsInTheSameGo) {
    CountingContent content;
    content.ResetCounts();
    DrawOrder().clear();
    ::RedrawWindow(content.m_hWnd, nullptr, nullptr, kFullRedraw);
    EXPECT_GT(content.waitingAfterOwnPaint, 0) << "redrawn from its own thread, the controls come after the content";
    const std::vector<int> own = content.Draws();
    for (int draws : own) EXPECT_GE(draws, 1);
    const std::vector<HWND> ownOrder = DrawOrder();

    content.ResetCounts();
    DrawOrder().clear();
    RedrawFromAnotherThread(content.m_hWnd);
    EXPECT_EQ(content.waitingAfterSentPaint, 0) << "redrawn from another thread, controls left for later paints";
    EXPECT_EQ(content.Draws(), own) << "each control draws as in the window's own redraw";
    EXPECT_EQ(DrawOrder(), ownOrder) << "the controls draw in the order of the window's own redraw";
}

}  // namespace
