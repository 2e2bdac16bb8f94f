// How often the drawn controls draw: a paint message with nothing left to paint draws nothing,
// and a redraw from another thread (as a window above being moved, or the bench, asks for one)
// draws no more than the window's own repaint.
#include <gtest/gtest.h>

#include "skin/DrawingCache.h"
#include "tests/skin/SkinTestSupport.h"

namespace {
using namespace skintest;

template <class TControl>
class Counting : public TControl {
public:
    int draws = 0;

protected:
    void DoPaint(HDC dc, const RECT& rc) override {
        ++draws;
        TControl::DoPaint(dc, rc);
    }
};

// The test dialog's controls, each counting its draws.
class CountingDialog : public CDialog,
                       public TemplateControls<Counting<CPngButton>, Counting<CImageButton>, Counting<CCheckBoxBtn>,
                                               Counting<CDrawTextStatic>, Counting<CDrawStateInfoStatic>> {
public:
    CountingDialog() : CDialog(IDD_SKIN_TEST) {
        Create(IDD_SKIN_TEST, nullptr);
        png.LoadImages(IDT_BTN_NORMAL, IDT_BTN_HOVER, IDT_BTN_PRESSED, IDT_BTN_DISABLED);
        image.LoadImages(IDT_IMG_NORMAL, IDT_IMG_HOVER, IDT_IMG_PRESSED, IDT_IMG_DISABLED);
        text.SetWindowText(L"text");
        info.SetWindowText(L"info");
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 100, 100, 400, 300, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        MoveCursorTo(700, 700);  // no hover look changes a draw count
        Pump(20);
    }
    ~CountingDialog() override {
        png.ReleaseImages();
        image.ReleaseImages();
        DestroyWindow();
    }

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
    void ResetCounts() {
        for (const Control& c : Controls()) *c.draws = 0;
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

TEST_F(PaintCount, ARedrawFromAnotherThreadDrawsNoMoreThanTheWindowsOwn) {
    CountingDialog dlg;
    dlg.ResetCounts();
    ::RedrawWindow(dlg.m_hWnd, nullptr, nullptr, kFullRedraw);
    std::vector<int> own;
    for (const CountingDialog::Control& c : dlg.Controls()) own.push_back(*c.draws);

    for (int round = 0; round < 3; ++round) {
        dlg.ResetCounts();
        Redraw redraw{dlg.m_hWnd};
        HANDLE thread = ::CreateThread(nullptr, 0, RedrawFromHere, &redraw, 0, nullptr);
        ASSERT_TRUE(thread);
        // Sent paints reach this thread while it waits for messages.
        PumpUntil([&] { return ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, 5000);
        ::CloseHandle(thread);
        Pump(20);
        size_t i = 0;
        for (const CountingDialog::Control& c : dlg.Controls()) {
            EXPECT_GE(own[i], 1) << c.name;
            EXPECT_EQ(*c.draws, own[i]) << c.name << ", round " << round;
            ++i;
        }
    }
}

}  // namespace
