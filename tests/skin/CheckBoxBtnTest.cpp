// CCheckBoxBtn in a real dialog: the strip cell by check state and scale, the caption's
// place, and that the system's own check-box drawing never stays on the screen.
#include "tests/skin/SkinTestSupport.h"
#include <gtest/gtest.h>

using namespace skintest;

namespace {

// Compares two pictures of the control: what stands on the screen and what the control draws when
// asked. Where they differ, something other than its own paint has reached the screen.
class CheckBoxBtnTest : public ::testing::Test {
protected:
    void SetUp() override { dlg.check.InitFontFromParent(); }
    // Screen and our own rendering agree: nothing but the control's paint is visible.
    void ExpectScreenIsOwnPaint(const char* what) {
        auto screen = ScreenClient(dlg.check.m_hWnd);
        EXPECT_TRUE(screen->SameAs(*PrintClient(dlg.check.m_hWnd))) << what;
    }
    TestDialog dlg;
};

}  // namespace

// Expected boxes are 16 pixels times the scale, centred in the height: at 1.5 the side is 24 and
// the top is (30 - 24) / 2 = 3. An indeterminate state shows the unchecked cell.
TEST_F(CheckBoxBtnTest, CellByStateAndScale) {
    // The three-state style makes the system keep BST_INDETERMINATE (an auto check box
    // may turn it into BST_CHECKED); the control draws whatever state the system holds.
    struct Case { float scale; int w, h; bool threeState; int state; COLORREF cell; RECT box; } cases[] = {
        {1.0f, 50, 20, false, BST_UNCHECKED, kCellUnchecked, {0, 2, 16, 18}},
        {1.0f, 50, 20, false, BST_CHECKED, kCellChecked, {0, 2, 16, 18}},
        {1.0f, 50, 20, true, BST_INDETERMINATE, kCellUnchecked, {0, 2, 16, 18}},
        {1.5f, 75, 30, false, BST_UNCHECKED, kCellUnchecked, {0, 3, 24, 27}},
        {1.5f, 75, 30, false, BST_CHECKED, kCellChecked, {0, 3, 24, 27}},
        {1.5f, 75, 30, true, BST_INDETERMINATE, kCellUnchecked, {0, 3, 24, 27}},
    };
    dlg.check.SetWindowText(L"");  // only the box
    for (const auto& c : cases) {
        dlg.check.m_fScale = c.scale;
        TestDialog::Resize(dlg.check, c.w, c.h);
        dlg.check.SendMessage(BM_SETSTYLE, c.threeState ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
        dlg.check.SendMessage(BM_SETCHECK, static_cast<WPARAM>(c.state));
        // Stops if the system holds another state, since the colours below would then be judged
        // against the wrong cell.
        ASSERT_EQ(dlg.check.GetCheck(), c.state);
        auto canvas = PrintClient(dlg.check.m_hWnd);
        const RECT& b = c.box;
        // One pixel less on each side: at scale 1.0 the box is 16 by 16 and this part 14 by 14.
        // Here the colour must be exact even when the cell is scaled.
        RECT inner{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
        int outside = 0, innerWrong = 0, boxWrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                POINT p{x, y};
                COLORREF px = canvas->At(x, y);
                if (!::PtInRect(&b, p)) outside += px != kWhite;
                else if (::PtInRect(&inner, p)) innerWrong += px != c.cell;
                else boxWrong += px == kWhite;  // the edge ring may blend with the next cell
            }
        EXPECT_EQ(outside, 0) << c.scale << " state " << c.state;
        EXPECT_EQ(innerWrong, 0) << c.scale << " state " << c.state;
        EXPECT_EQ(boxWrong, 0) << c.scale << " state " << c.state;
        if (c.scale == 1.0f) {  // 1:1 from the strip, edge pixels included
            int exact = canvas->Count([&](COLORREF px) { return px == c.cell; });
            EXPECT_EQ(exact, 16 * 16) << "state " << c.state;
        }
        EXPECT_EQ(canvas->Count([](COLORREF px) { return Near(px, kCellThird, 60); }), 0);
    }
}

TEST_F(CheckBoxBtnTest, CaptionStartsTwoPixelsAfterTheBox) {
    dlg.check.SetWindowText(L"Agree");
    for (float scale : {1.0f, 1.5f}) {
        dlg.check.m_fScale = scale;
        int h = scale == 1.0f ? 20 : 30;
        TestDialog::Resize(dlg.check, 120, h);
        auto canvas = PrintClient(dlg.check.m_hWnd);
        RECT text{};
        // Count also fills text with the bounds of the matching pixels, so without a match the
        // position checks below would mean nothing.
        ASSERT_GT(canvas->Count([](COLORREF c) { return IsDark(c); }, &text), 0);
        // The gap is two pixels at both scales: 16 + 2 = 18 at 1.0 and 24 + 2 = 26 at 1.5. The
        // three pixels allowed beyond that leave room for the blank edge of the first letter.
        int start = skin::Scaled(scale, 16) + 2;
        EXPECT_GE(text.left, start) << scale;
        EXPECT_LE(text.left, start + 3) << scale;
        EXPECT_NEAR((text.top + text.bottom) / 2.0, h / 2.0, 4.0) << scale;
        // Smoothed letter edges can be dark without being black, so at least one fully black pixel
        // is needed to show the text colour.
        EXPECT_EQ(canvas->Count([](COLORREF c) { return c == RGB(0, 0, 0); }) > 0, true);
    }
}

TEST_F(CheckBoxBtnTest, DisabledLooksEnabled) {
    dlg.check.SetWindowText(L"Agree");
    TestDialog::Resize(dlg.check, 80, 20);
    dlg.check.SetCheck(BST_CHECKED);
    // Taken while enabled, because the system's own look for a disabled button would grey the
    // caption.
    auto enabled = PrintClient(dlg.check.m_hWnd);
    dlg.check.EnableWindow(FALSE);
    EXPECT_TRUE(PrintClient(dlg.check.m_hWnd)->SameAs(*enabled));
    ExpectScreenIsOwnPaint("disabled");
}

// The system's button procedure can draw straight to the screen, outside WM_PAINT, when state,
// text, focus or enabling changes. So a comparison follows each such step, before a later one
// could hide its trace.
TEST_F(CheckBoxBtnTest, SystemDrawingNeverStaysVisible) {
    dlg.check.SetWindowText(L"Agree");
    TestDialog::Resize(dlg.check, 80, 20);
    ExpectScreenIsOwnPaint("first paint");
    dlg.check.SetCheck(BST_CHECKED);
    ExpectScreenIsOwnPaint("SetCheck");
    // The point (8, 10) is the middle of the box, which spans 0 to 16 across and 2 to 18 down in a
    // height of 20.
    EXPECT_EQ(ScreenClient(dlg.check.m_hWnd)->At(8, 10), kCellChecked);

    // A click by real messages toggles and notifies the dialog.
    dlg.check.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(5, 5));
    EXPECT_TRUE(ScreenClient(dlg.check.m_hWnd, false)->SameAs(*PrintClient(dlg.check.m_hWnd))) << "button down";
    dlg.check.SendMessage(WM_LBUTTONUP, 0, ClientPoint(5, 5));
    ExpectScreenIsOwnPaint("button up");
    EXPECT_EQ(dlg.check.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(ScreenClient(dlg.check.m_hWnd)->At(8, 10), kCellUnchecked);
    // Neither SetCheck nor the button going down may notify the dialog, so the finished click is
    // the single entry.
    ASSERT_EQ(dlg.clicks.size(), 1u);
    EXPECT_EQ(dlg.clicks[0], IDC_T_CHECK);

    // Space bar while focused.
    ::SetFocus(dlg.check.m_hWnd);
    ExpectScreenIsOwnPaint("focus");
    dlg.check.SendMessage(WM_KEYDOWN, VK_SPACE, 0x00390001);
    ExpectScreenIsOwnPaint("space down");
    // The key toggles the box on release; the top bits of this lParam mark a key that was down and
    // is now going up.
    dlg.check.SendMessage(WM_KEYUP, VK_SPACE, 0xC0390001);
    ExpectScreenIsOwnPaint("space up");
    EXPECT_EQ(dlg.check.GetCheck(), BST_CHECKED);
    ::SetFocus(dlg.m_hWnd);
    ExpectScreenIsOwnPaint("kill focus");

    dlg.check.SendMessage(BM_SETSTATE, TRUE);
    ExpectScreenIsOwnPaint("pushed");
    dlg.check.SendMessage(BM_SETSTATE, FALSE);
    dlg.check.SetWindowText(L"Agreed!");
    ExpectScreenIsOwnPaint("text");
    dlg.check.EnableWindow(FALSE);
    ExpectScreenIsOwnPaint("disable");
    dlg.check.EnableWindow(TRUE);
    ExpectScreenIsOwnPaint("enable");
    dlg.check.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
    ExpectScreenIsOwnPaint("indeterminate");
    // An auto check box may turn the indeterminate state into a checked one, so the expected cell
    // follows what the system reports.
    EXPECT_EQ(ScreenClient(dlg.check.m_hWnd)->At(8, 10),
              dlg.check.GetCheck() == BST_CHECKED ? kCellChecked : kCellUnchecked);
    dlg.check.SendMessage(BM_SETSTYLE, BS_AUTO3STATE, TRUE);
    ExpectScreenIsOwnPaint("style");
    dlg.check.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
    ExpectScreenIsOwnPaint("three-state indeterminate");
    EXPECT_EQ(ScreenClient(dlg.check.m_hWnd)->At(8, 10), kCellUnchecked);
}

TEST_F(CheckBoxBtnTest, BufferFollowsASizeChange) {
    dlg.check.SetWindowText(L"");
    TestDialog::Resize(dlg.check, 30, 20);
    // Drawn once at the small size, so that a buffer of 30 by 20 could be left over when the
    // control grows.
    PrintClient(dlg.check.m_hWnd);
    TestDialog::Resize(dlg.check, 90, 40);
    auto canvas = ScreenClient(dlg.check.m_hWnd);
    RECT box{};
    EXPECT_EQ(canvas->Count([](COLORREF c) { return c == kCellUnchecked; }, &box), 16 * 16);
    EXPECT_EQ(box.top, 12);  // 40 / 2 - 8
    EXPECT_EQ(canvas->Count([](COLORREF c) { return c != kCellUnchecked && c != kWhite; }), 0);
}

TEST_F(CheckBoxBtnTest, BackgroundRegionUnderTheBox) {
    fw::ImagePtr bk;
    ASSERT_TRUE(LoadPngResource(&bk, IDT_BK));
    dlg.check.SetBkImage(bk.get());
    dlg.check.SetBkSrcRect({10, 10, 20, 20});
    dlg.check.SetWindowText(L"");
    TestDialog::Resize(dlg.check, 40, 20);
    auto canvas = PrintClient(dlg.check.m_hWnd);
    // With no caption, x = 30 lies right of the 16-pixel box and shows the background alone, while
    // (8, 10) is inside the box and must hide it.
    EXPECT_TRUE(Near(canvas->At(30, 10), kOrange));
    EXPECT_EQ(canvas->At(8, 10), kCellUnchecked);
    // The control was given a plain pointer, and bk is destroyed at the end of this body, before
    // the fixture's dialog.
    dlg.check.SetBkImage(nullptr);
}
