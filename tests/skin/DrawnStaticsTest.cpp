// CDrawTextStatic and CDrawStateInfoStatic in a real dialog: where the text lands for each
// layout, hover colour and edges, fill and background, the dots and their timer.
#include "tests/skin/SkinTestSupport.h"
#include <gtest/gtest.h>

using namespace skintest;

namespace {

constexpr int kW = 200, kH = 60;
const wchar_t kLong[] = L"Some words that wrap over more than one line in this box";

// Google Test builds a new fixture, and so a new dialog, for each test: a format, colour or
// picture set in one can't leak into the next.
class DrawnStaticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestDialog::Resize(dlg.text, kW, kH);
        TestDialog::Resize(dlg.info, kW, kH);
        dlg.text.SetFontSize(0, 0);
        dlg.info.SetFontSize(0, 0);
    }
    // Bounding box of the dark (text) pixels; false when there are none.
    static bool Ink(HWND hwnd, RECT* box) {
        return PrintClient(hwnd)->Count([](COLORREF c) { return IsDark(c); }, box) > 0;
    }
    static double CentreX(const RECT& r) { return (r.left + r.right) / 2.0; }
    static double CentreY(const RECT& r) { return (r.top + r.bottom) / 2.0; }
    TestDialog dlg;
};

}  // namespace

TEST_F(DrawnStaticsTest, TextFormatsPlaceTheText) {
    enum Where { Left = 1, Right = 2, CentreH = 4, CentreV = 8, Top = 16, Multi = 32, None = 64 };
    // Formats 8 and -3 lie outside the range 0 to 7 and must draw nothing rather than fall back to
    // some layout.
    struct Case { int format; const wchar_t* text; int where; } cases[] = {
        {0, kLong, Left | CentreV | Multi}, {1, L"Hello", Left | CentreV}, {2, L"Hello", CentreH | CentreV},
        {3, kLong, Right | CentreV | Multi}, {4, L"Hello", Left | CentreV}, {5, kLong, CentreH | CentreV | Multi},
        {6, kLong, Left | Top | Multi}, {7, kLong, Left | CentreV | Multi}, {8, L"Hello", None}, {-3, L"Hello", None},
        {1, kLong, Left | CentreV},  // one line: cut at the right, never wrapped
    };
    for (const auto& c : cases) {
        dlg.text.SetFormat(c.format);
        dlg.text.SetWindowText(c.text);
        RECT ink{};
        bool any = Ink(dlg.text.m_hWnd, &ink);
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        if (c.where & None) { EXPECT_FALSE(any); continue; }
        ASSERT_TRUE(any);
        int lineHeight = 0;
        {
            // The inner scope sets the order of clean-up: sel is destroyed first, then font, then
            // dc, because a GDI font must not be deleted while it is selected into a device
            // context.
            TEXTMETRICW tm{};
            fw::WindowDC dc(dlg.text.m_hWnd);
            fw::Font font;
            CreateWindowFont(dlg.m_hWnd, 0, 0, font);
            fw::SelectScope sel(dc.Get(), font.Get());
            ::GetTextMetricsW(dc.Get(), &tm);
            lineHeight = tm.tmHeight;
        }
        if (c.where & Left) { EXPECT_LE(ink.left, 2); }
        if (c.where & Right) { EXPECT_GE(ink.right, kW - 2); }
        if (c.where & CentreH) { EXPECT_NEAR(CentreX(ink), kW / 2.0, 4.0); }
        // This measures ink, not the text cell. "Hello" has no descenders, so its ink sits a
        // little off the middle of the line, and the tolerance of 4 pixels allows for that.
        if (c.where & CentreV) { EXPECT_NEAR(CentreY(ink), kH / 2.0, 4.0); }
        if (c.where & Top) { EXPECT_LE(ink.top, 4); }
        if (c.where & Multi) {
            // The ink of one line fits within tmHeight, so a height more than 2 pixels above it
            // proves a second line.
            EXPECT_GT(ink.bottom - ink.top, lineHeight + 2);
        } else {
            EXPECT_LE(ink.bottom - ink.top, lineHeight);
        }
    }
}

TEST_F(DrawnStaticsTest, TallWrappedTextIsCutEquallyAtTopAndBottom) {
    TestDialog::Resize(dlg.text, 120, 16);
    dlg.text.SetWindowText(L"one two three four five six seven eight nine ten eleven twelve");
    RECT ink{};
    dlg.text.SetFormat(skin::TextFormat::WrappedCentred);
    ASSERT_TRUE(Ink(dlg.text.m_hWnd, &ink));
    // Centred text overflows both ways, so cut glyphs reach the top and the bottom of the 16 rows.
    EXPECT_LE(ink.top, 1);
    EXPECT_GE(ink.bottom, 15);
    dlg.text.SetFormat(skin::TextFormat::WrappedFromTop);  // from the top: the first line is whole
    ASSERT_TRUE(Ink(dlg.text.m_hWnd, &ink));
    // A whole line keeps blank space above its glyphs, so row 0 stays empty; a line cut at the top
    // would put ink there.
    EXPECT_GE(ink.top, 1);
}

TEST_F(DrawnStaticsTest, HoverColourAndEdges) {
    dlg.text.SetFormat(skin::TextFormat::SingleLeft);
    dlg.text.SetWindowText(L"Hover me");
    dlg.text.SetTextColors(RGB(92, 92, 255), RGB(0, 0, 255));
    // Compares for equality, so smoothed edge pixels don't count: at least one pixel must have the
    // pure colour.
    auto hasExactly = [&](COLORREF colour) {
        return PrintClient(dlg.text.m_hWnd)->Count([&](COLORREF c) { return c == colour; }) > 0;
    };
    EXPECT_TRUE(hasExactly(RGB(92, 92, 255)));
    RECT wr = dlg.text.GetWindowRect();
    // Screen coordinates, with right and bottom exclusive: if left is 300 and the width 200, x 499
    // is inside and 500 outside. The last row is outside, so the control leaves the loop without
    // hover and the next point is a real change.
    struct Case { POINT pt; BOOL inside; } edges[] = {
        {{wr.left, wr.top}, TRUE}, {{wr.right - 1, wr.bottom - 1}, TRUE},
        {{wr.right, wr.top + 3}, FALSE}, {{wr.left + 3, wr.bottom}, FALSE}, {{wr.left - 1, wr.top}, FALSE},
    };
    for (const auto& e : edges) {
        EXPECT_EQ(dlg.text.HitTest(e.pt), e.inside) << e.pt.x << "," << e.pt.y;
        dlg.text.UpdateHover(e.pt);
        EXPECT_EQ(dlg.text.IsHover(), e.inside) << e.pt.x << "," << e.pt.y;
    }
    dlg.text.UpdateHover({wr.left + 5, wr.top + 5});
    EXPECT_TRUE(hasExactly(RGB(0, 0, 255)));
    EXPECT_FALSE(hasExactly(RGB(92, 92, 255)));

    // Repeated points on the same side cause no repaint; a change does.
    ::ValidateRect(dlg.text.m_hWnd, nullptr);
    // ValidateRect has emptied the update region and no message is pumped in between, so whatever
    // GetUpdateRect finds was invalidated by these calls.
    dlg.text.UpdateHover({wr.left + 6, wr.top + 6});
    dlg.text.UpdateHover({wr.right - 1, wr.top});
    EXPECT_FALSE(::GetUpdateRect(dlg.text.m_hWnd, nullptr, FALSE));
    dlg.text.UpdateHover({wr.right, wr.top});
    EXPECT_TRUE(::GetUpdateRect(dlg.text.m_hWnd, nullptr, FALSE));
    ::ValidateRect(dlg.text.m_hWnd, nullptr);
    dlg.text.UpdateHover({wr.right + 40, wr.bottom + 40});
    EXPECT_FALSE(::GetUpdateRect(dlg.text.m_hWnd, nullptr, FALSE));
}

TEST_F(DrawnStaticsTest, FillColourIsReadOnlyAtTheFirstPaint) {
    // A static that has not painted yet (the dialog's own ones already have).
    HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT, 0, 150, 50, 20, dlg.m_hWnd, nullptr, nullptr, nullptr);
    CDrawTextStatic fresh;
    ASSERT_TRUE(fresh.SubclassWindow(hwnd));
    fresh.SetBkFillColor(RGB(0, 128, 0));
    EXPECT_EQ(PrintClient(hwnd)->At(5, 5), RGB(0, 128, 0));
    fresh.SetBkFillColor(RGB(200, 0, 0));
    EXPECT_EQ(PrintClient(hwnd)->At(5, 5), RGB(0, 128, 0));
    ::DestroyWindow(hwnd);
}

TEST_F(DrawnStaticsTest, BackgroundRegionFillsTheClient) {
    fw::ImagePtr bk;
    ASSERT_TRUE(LoadPngResource(&bk, IDT_BK));
    dlg.text.SetBkImage(bk.get());
    // A region of 10 by 10 pixels for a client of 200 by 60; the check for white pixels shows that
    // it is spread over the whole client.
    dlg.text.SetBkSrcRect({10, 10, 20, 20});
    dlg.text.SetWindowText(L"");
    auto canvas = PrintClient(dlg.text.m_hWnd);
    EXPECT_TRUE(Near(canvas->At(kW / 2, kH / 2), kOrange));
    EXPECT_EQ(canvas->Count([](COLORREF c) { return c == kWhite; }), 0);

    dlg.info.SetBkImage(bk.get());
    dlg.info.SetBkSrcRect({10, 10, 20, 20});
    dlg.info.SetWindowText(L"Wait");
    dlg.info.SetStateTextColor(RGB(255, 255, 255));
    auto info = PrintClient(dlg.info.m_hWnd);
    EXPECT_TRUE(Near(info->At(kW * 3 / 4, kH / 2), kOrange));
    EXPECT_GT(info->Count([](COLORREF c) { return c == kWhite; }), 0);
    // bk owns the picture and is destroyed when this body ends, before the fixture's dialog, so
    // both controls give it up first.
    dlg.text.SetBkImage(nullptr);
    dlg.info.SetBkImage(nullptr);
}

TEST_F(DrawnStaticsTest, SetTextRepaintsOverTheSystemText) {
    dlg.text.SetFormat(skin::TextFormat::SingleCentred);
    // The same colour for normal and hover keeps the comparison independent of where the mouse
    // happens to be.
    dlg.text.SetTextColors(RGB(0, 0, 255), RGB(0, 0, 255));
    dlg.text.SetWindowText(L"First");
    // The result is dropped; the call serves to get "First" onto the screen, so that remains of it
    // would show in the comparison below.
    ScreenClient(dlg.text.m_hWnd);
    dlg.text.SetWindowText(L"Second text");
    auto screen = ScreenClient(dlg.text.m_hWnd);
    EXPECT_TRUE(screen->SameAs(*PrintClient(dlg.text.m_hWnd)));
    dlg.info.SetWindowText(L"Working");
    EXPECT_TRUE(ScreenClient(dlg.info.m_hWnd)->SameAs(*PrintClient(dlg.info.m_hWnd)));
}

TEST_F(DrawnStaticsTest, StateInfoAligns) {
    enum Where { Left = 1, Right = 2, CentreH = 4, Multi = 8 };
    // 1 to 3 are one line at the left, centre and right, 4 to 6 the same wrapped; 0 and 9 behave
    // like 1. Vertical centring is common to them all and is checked without a flag.
    struct Case { int align; const wchar_t* text; int where; } cases[] = {
        {0, L"Wait", Left}, {1, L"Wait", Left}, {2, L"Wait", CentreH}, {3, L"Wait", Right},
        {4, kLong, Left | Multi}, {5, kLong, CentreH | Multi}, {6, kLong, Right | Multi}, {9, L"Wait", Left},
    };
    for (const auto& c : cases) {
        dlg.info.SetAlign(c.align);
        dlg.info.SetWindowText(c.text);
        RECT ink{};
        SCOPED_TRACE(testing::Message() << "align " << c.align);
        ASSERT_TRUE(Ink(dlg.info.m_hWnd, &ink));
        if (c.where & Left) { EXPECT_LE(ink.left, 2); }
        if (c.where & Right) { EXPECT_GE(ink.right, kW - 2); }
        if (c.where & CentreH) { EXPECT_NEAR(CentreX(ink), kW / 2.0, 4.0); }
        EXPECT_NEAR(CentreY(ink), kH / 2.0, 4.0);
        if (c.where & Multi) {
            EXPECT_GT(ink.bottom - ink.top, 20);
        } else {
            EXPECT_LT(ink.bottom - ink.top, 20);
        }
    }
}

TEST_F(DrawnStaticsTest, DotsCycleByTimerAndStop) {
    dlg.info.SetWindowText(L"Wait");
    // SendMessage runs the handler at once, so the test needs no waiting. The count climbs to 3
    // and wraps to 0; after six ticks it is 6 mod 4 = 2, hence the two dots in "Wait..".
    const int expected[] = {1, 2, 3, 0, 1, 2};
    for (int e : expected) {
        dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId);
        EXPECT_EQ(dlg.info.GetDots(), e);
    }
    EXPECT_EQ(dlg.info.DisplayText(), L"Wait..");
    dlg.info.SendMessage(WM_TIMER, 99);
    EXPECT_EQ(dlg.info.GetDots(), 2);
    dlg.info.ResetAnimation();
    EXPECT_EQ(dlg.info.GetDots(), 0);
    dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId);
    dlg.info.StopAnimation();
    EXPECT_EQ(dlg.info.GetDots(), 0);
    EXPECT_EQ(dlg.info.DisplayText(), L"Wait");
    for (UINT_PTR other : {1u, 33u, 37u}) dlg.info.SendMessage(WM_TIMER, other);
    EXPECT_EQ(dlg.info.GetDots(), 0);
}

TEST_F(DrawnStaticsTest, RealTimerAdvancesTheDotsAndStopEndsIt) {
    dlg.info.SetWindowText(L"Wait");
    dlg.info.StartAnimation();
    // WM_TIMER arrives only through the message loop, so the wait has to pump messages; 3000 ms is
    // the limit, not the expected time.
    EXPECT_TRUE(PumpUntil([&] { return dlg.info.GetDots() == 1; }, 3000));
    dlg.info.StopAnimation();
    EXPECT_EQ(dlg.info.GetDots(), 0);
    // Has to be longer than the timer's period, or a timer still running would go unnoticed.
    Pump(1300);
    EXPECT_EQ(dlg.info.GetDots(), 0);
}

TEST_F(DrawnStaticsTest, CentredDotsShiftTheLineSideways) {
    dlg.info.SetAlign(skin::StateAlign::WrappedCentred);
    dlg.info.SetWindowText(L"Working");
    RECT bare{}, dotted{};
    ASSERT_TRUE(Ink(dlg.info.m_hWnd, &bare));
    // Three ticks make "Working...". The dots are part of the centred line, so it grows on both
    // sides: ink from 75 to 125 with 12 pixels of dots becomes 69 to 131, still centred on 100.
    for (int i = 0; i < 3; ++i) dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId);
    ASSERT_TRUE(Ink(dlg.info.m_hWnd, &dotted));
    EXPECT_LT(dotted.left, bare.left);
    EXPECT_GT(dotted.right, bare.right);
    EXPECT_NEAR(CentreX(dotted), CentreX(bare), 3.0);
}
