// CPngButton in a real dialog: state pictures by real messages, disabled look, the
// one-pixel trim of enlarged pictures, background, caption, hover tracking by the cursor.
#include "tests/skin/SkinTestSupport.h"
#include <gtest/gtest.h>

using namespace skintest;

namespace {

class PngButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestDialog::Resize(dlg.png, 26, 34, 10, 10);
        dlg.png.LoadImages(IDT_BTN_NORMAL, IDT_BTN_HOVER, IDT_BTN_PRESSED, IDT_BTN_DISABLED);
    }
    void TearDown() override { dlg.png.ReleaseImages(); }
    COLORREF Centre() { return PrintClient(dlg.png.m_hWnd)->At(10, 10); }
    void Send(UINT msg, int x = 5, int y = 5) { dlg.png.SendMessage(msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, ClientPoint(x, y)); }

    TestDialog dlg;
};

}  // namespace

TEST_F(PngButtonTest, MessagesSelectThePictures) {
    EXPECT_EQ(Centre(), kRed);
    struct Step { UINT msg; int state; COLORREF colour; } steps[] = {
        {WM_MOUSEHOVER, 2, kGreen}, {WM_LBUTTONDOWN, 3, kBlue}, {WM_LBUTTONUP, 2, kGreen},
        {WM_MOUSELEAVE, 1, kRed}, {WM_LBUTTONDOWN, 3, kBlue}, {WM_MOUSELEAVE, 1, kRed},
    };
    for (const auto& s : steps) {
        Send(s.msg);
        EXPECT_EQ(dlg.png.GetState(), s.state) << s.msg;
        EXPECT_EQ(Centre(), s.colour) << s.msg;
    }
    // The press and release above reached the dialog as a click, as from any push button.
    ASSERT_EQ(dlg.clicks.size(), 1u);
    EXPECT_EQ(dlg.clicks[0], IDC_T_PNG);
}

TEST_F(PngButtonTest, ButtonUpOutsideStillShowsHover) {
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP, 200, 200);
    EXPECT_EQ(dlg.png.GetState(), 2);
    EXPECT_EQ(Centre(), kGreen);
    EXPECT_TRUE(dlg.clicks.empty());
}

TEST_F(PngButtonTest, DisabledShowsDisabledPictureWhateverTheState) {
    for (UINT msg : {WM_MOUSELEAVE, WM_MOUSEHOVER, WM_LBUTTONDOWN}) {
        dlg.png.EnableWindow(TRUE);
        Send(msg);
        int state = dlg.png.GetState();
        dlg.png.EnableWindow(FALSE);
        EXPECT_EQ(Centre(), kGrey) << msg;
        for (UINT later : {WM_MOUSEHOVER, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSELEAVE}) {
            Send(later);
            EXPECT_EQ(dlg.png.GetState(), state) << later;
            EXPECT_EQ(Centre(), kGrey) << later;
        }
    }
    // Disabled while pressed (state kept): re-enabled it shows the pressed picture again.
    dlg.png.EnableWindow(TRUE);
    EXPECT_EQ(Centre(), kBlue);
}

TEST_F(PngButtonTest, ReEnabledWhileHoveredShowsHover) {
    Send(WM_MOUSEHOVER);
    dlg.png.EnableWindow(FALSE);
    EXPECT_EQ(Centre(), kGrey);
    dlg.png.EnableWindow(TRUE);
    EXPECT_EQ(Centre(), kGreen);
}

TEST_F(PngButtonTest, LastColumnAndRowOnlyAtScaleOne) {
    dlg.png.m_fScale = 1.0f;
    auto plain = PrintClient(dlg.png.m_hWnd);
    for (int y = 0; y < 33; ++y) EXPECT_EQ(plain->At(25, y), kEdge) << y;
    for (int x = 0; x < 26; ++x) EXPECT_EQ(plain->At(x, 33), kEdge) << x;
    EXPECT_EQ(plain->At(24, 32), kRed);

    dlg.png.m_fScale = 1.25f;
    TestDialog::Resize(dlg.png, 32, 42);  // trunc(1.25 x 26), trunc(1.25 x 34)
    auto big = PrintClient(dlg.png.m_hWnd);
    EXPECT_EQ(big->Count([](COLORREF c) { return c == kEdge; }), 0);
    // The enlarged red reaches the button's edges; only the interpolation at the very corner
    // may pick up a trace of the left-out column.
    EXPECT_EQ(big->Count([](COLORREF c) { return GetBValue(c) > 128 || GetRValue(c) < 192; }), 0);
    for (int y = 0; y < 42; ++y) EXPECT_LT(GetBValue(big->At(31, y)), 100) << y;
    for (int x = 0; x < 32; ++x) EXPECT_LT(GetBValue(big->At(x, 41)), 100) << x;
}

TEST_F(PngButtonTest, AMissingPictureDrawsNothingInAnyState) {
    dlg.png.ReleaseImages();
    dlg.png.LoadImages(IDT_BTN_NORMAL, IDT_MISSING, IDT_BTN_PRESSED, IDT_BTN_DISABLED);
    for (UINT msg : {WM_MOUSELEAVE, WM_MOUSEHOVER, WM_LBUTTONDOWN}) {
        Send(msg);
        Canvas canvas(26, 34, RGB(1, 2, 3));
        DRAWITEMSTRUCT dis{ODT_BUTTON, IDC_T_PNG, 0, ODA_DRAWENTIRE, 0, dlg.png.m_hWnd, canvas.dc(), {0, 0, 26, 34}, 0};
        dlg.png.DrawItem(&dis);
        dlg.png.DrawItem(nullptr);
        EXPECT_EQ(canvas.Count([](COLORREF c) { return c != RGB(1, 2, 3); }), 0) << msg;
    }
}

TEST_F(PngButtonTest, BackgroundRegionShowsUnderClearPictures) {
    dlg.png.ReleaseImages();
    dlg.png.LoadImages(IDT_CLEAR, IDT_CLEAR, IDT_CLEAR, IDT_CLEAR);
    auto white = PrintClient(dlg.png.m_hWnd);
    EXPECT_EQ(white->Count([](COLORREF c) { return c != kWhite; }), 0);

    fw::ImagePtr bk;
    ASSERT_TRUE(LoadPngResource(&bk, IDT_BK));
    dlg.png.SetBkImage(bk.get());
    dlg.png.SetBkSrcRect({10, 10, 20, 20});
    auto over = PrintClient(dlg.png.m_hWnd);
    EXPECT_TRUE(Near(over->At(13, 17), kOrange));
    EXPECT_EQ(over->Count([](COLORREF c) { return c == kWhite; }), 0);
    dlg.png.SetBkImage(nullptr);
}

TEST_F(PngButtonTest, CaptionColourFollowsState) {
    dlg.png.SetCaption(L"WWW");
    TestDialog::Resize(dlg.png, 60, 34);
    auto has = [&](COLORREF colour) {
        return PrintClient(dlg.png.m_hWnd)->Count([&](COLORREF c) { return Near(c, colour, 10); }) > 0;
    };
    EXPECT_TRUE(has(RGB(0, 0, 0)));
    Send(WM_MOUSEHOVER);
    EXPECT_TRUE(has(kWhite));
    EXPECT_FALSE(has(RGB(0, 0, 0)));
    Send(WM_LBUTTONDOWN);
    EXPECT_TRUE(has(kWhite));
    dlg.png.EnableWindow(FALSE);
    EXPECT_TRUE(has(RGB(192, 192, 192)));
    EXPECT_FALSE(has(kWhite));
}

TEST_F(PngButtonTest, RealCursorHoverAndLeave) {
    RECT wr = dlg.png.GetWindowRect();
    // The display may report a stale pointer position just after a warp; such a run sends
    // a leave instead of a hover, so the cursor is placed again (at most three times).
    auto hoverByCursor = [&] {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!MoveCursorTo(wr.left + 10, wr.top + 10)) continue;
            Pump(50);
            Send(WM_MOUSEMOVE, 10, 10);
            EXPECT_TRUE(dlg.png.IsTracking());
            if (PumpUntil([&] { return dlg.png.GetState() == 2; }, 1000)) return true;
        }
        return false;
    };
    EXPECT_EQ(dlg.png.GetState(), 1);
    ASSERT_TRUE(hoverByCursor());
    EXPECT_EQ(ScreenClient(dlg.png.m_hWnd)->At(10, 10), kGreen);

    ASSERT_TRUE(MoveCursorTo(wr.right + 100, wr.bottom + 100));
    EXPECT_TRUE(PumpUntil([&] { return dlg.png.GetState() == 1; }, 1500));
    EXPECT_FALSE(dlg.png.IsTracking());
    EXPECT_EQ(ScreenClient(dlg.png.m_hWnd)->At(10, 10), kRed);

    // Back in: the first move asks for tracking again.
    EXPECT_TRUE(hoverByCursor());
    MoveCursorTo(wr.right + 100, wr.bottom + 100);
    PumpUntil([&] { return dlg.png.GetState() == 1; }, 1500);
}

TEST_F(PngButtonTest, ScreenShowsTheButtonsOwnPicture) {
    dlg.png.Invalidate(TRUE);
    auto screen = ScreenClient(dlg.png.m_hWnd);
    EXPECT_TRUE(screen->SameAs(*PrintClient(dlg.png.m_hWnd)));
    EXPECT_EQ(screen->At(3, 3), kRed);
}
