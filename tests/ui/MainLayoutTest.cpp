// The main window's control rectangles and the pair's screen geometry.
#include <gtest/gtest.h>

#include "tests/support/Rect.h"
#include "ui/MainLayout.h"

namespace {

using mainui::ComputeMainLayout;
using mainui::MainLayout;

// Pins the integer rectangles the main window's layout functions return for given sizes, scales
// and text widths, so a change of truncation or of a design number fails an equality. The layout
// tests feed one client rectangle to ComputeMainLayout and compare its fields. The frame tests
// chain the geometry: screen to frame, frame to content, then content back to frame. No window is
// created and no state is shared, so the tests can run in any order.
RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

TEST(MainLayoutTest, DesignRectanglesAt96Dpi) {
    // Caption and link 220 wide: n = 15; feedback text 52 wide: w = 52 + 4 + 8 = 64.
    const MainLayout m = ComputeMainLayout(R(0, 0, 400, 600), 1.0f, 220, 52);
    // 400 - 31.2 = 368.8 gives 368; rounding would give 369.
    EXPECT_EQ(m.close, R(368, 0, 394, 34));
    EXPECT_EQ(m.minimise, R(340, 0, 366, 34));
    EXPECT_EQ(m.version, R(188, 16, 328, 31));
    EXPECT_EQ(m.ssid, R(100, 207, 323, 227));
    EXPECT_EQ(m.password, R(100, 260, 323, 280));
    EXPECT_EQ(m.create, R(77, 299, 323, 346));
    EXPECT_EQ(m.moreTools, R(50, 545, 108, 563));
    EXPECT_EQ(m.moreToolsSrc, R(50, 545, 108, 563));
    EXPECT_TRUE(m.moreToolsNarrow);
    EXPECT_EQ(m.agree, R(8, 575, 8 + 16 + 30 + 2, 595));
    // The width is 14 n, so 14 * 15 = 210 here; the 6 pixel gap after the agree box stays 6 at
    // scale 1.5 too.
    EXPECT_EQ(m.agreement, R(62, 575, 62 + 210, 595));
    EXPECT_EQ(m.feedback, R(330, 575, 394, 595));
}

TEST(MainLayoutTest, CloseButtonAt144Dpi) {
    const MainLayout m = ComputeMainLayout(R(0, 0, 600, 900), 1.5f, 330, 78);
    EXPECT_EQ(m.close, R(553, 0, 592, 51));
    EXPECT_EQ(m.minimise, R(510, 0, 549, 51));  // 600 - 89.7
    EXPECT_EQ(m.version, R(282, 24, 492, 46));
    // Each edge is a sum of truncated parts: 115.5 and 34.5 give 115 + 34 = 149, not 150.
    EXPECT_EQ(m.ssid, R(115 + 34, 310, 149 + 334, 340));
    EXPECT_EQ(m.create, R(115, 448, 115 + 369, 448 + 70));
    // Wider than the picture: the scaled numbers and the picture's own rectangle.
    EXPECT_FALSE(m.moreToolsNarrow);
    // 818 is 900 - trunc(82.5); the row below subtracts first and truncates afterwards, and that
    // order would give 817 here.
    EXPECT_EQ(m.moreTools, R(75, 818, 75 + 87, 818 + 27));
    EXPECT_EQ(m.moreToolsSrc, R(50, 545, 108, 563));
    // Row: trunc(900 - 37.5) = 862, 30 high; n = 23, w = 78 + 6 + 8 = 92.
    EXPECT_EQ(m.agree, R(12, 862, 12 + 24 + 46 + 2, 892));
    EXPECT_EQ(m.agreement, R(90, 862, 90 + 322, 892));
    EXPECT_EQ(m.feedback, R(600 - 92 - 6, 862, 594, 892));
}

TEST(MainLayoutTest, FractionalScaleTruncatesInsteadOfRounding) {
    // s = 1.25 (120 dots per inch), content 500 x 750.
    const MainLayout m = ComputeMainLayout(R(0, 0, 500, 750), 1.25f, 0, 0);
    EXPECT_EQ(m.close.left, 461);           // trunc(500 - 39)
    EXPECT_EQ(m.minimise.left, 425);        // trunc(500 - 74.75)
    // The untruncated sum would be exactly 125, so this catches a layout that adds before
    // truncating.
    EXPECT_EQ(m.ssid.left, 96 + 28);        // trunc(96.25) + trunc(28.75)
    EXPECT_EQ(m.ssid.top, 258);             // trunc(258.75)
    EXPECT_EQ(m.password.top, 325);         // trunc(325)
    EXPECT_EQ(m.create.top, 373);           // trunc(373.75)
    EXPECT_EQ(m.create.right, 96 + 307);    // trunc(307.5)
    EXPECT_EQ(m.agree.top, 718);            // trunc(750 - 31.25), not 750 - 31
    EXPECT_EQ(m.agree.left, 10);
    EXPECT_EQ(m.feedback.right - m.feedback.left, 5 + 8);  // trunc(0 + 5 + 8)
}

TEST(MainLayoutTest, NarrowClientKeepsDesignNumbersForMoreTools) {
    // A client narrower than the picture at a scale above 1 still uses 50, 55, 58, 18.
    const MainLayout m = ComputeMainLayout(R(0, 0, 380, 500), 1.5f, 0, 0);
    EXPECT_TRUE(m.moreToolsNarrow);
    EXPECT_EQ(m.moreTools, R(50, 445, 108, 463));
    // Source and destination coincide, so the source follows the client's height (500 - 55 = 445)
    // instead of staying at 545.
    EXPECT_EQ(m.moreToolsSrc, m.moreTools);
}

TEST(MainLayoutTest, AgreeUnitAndFeedbackWidth) {
    struct {
        int a, n;
    } units[] = {{0, 0}, {13, 0}, {14, 1}, {27, 1}, {28, 2}, {223, 15}};
    // One unit per full 14 of width, the remainder dropped: 223 / 14 = 15.9 gives 15.
    for (const auto& u : units) EXPECT_EQ(mainui::AgreeUnit(u.a), u.n) << u.a;
    EXPECT_EQ(mainui::FeedbackLinkWidth(52, 1.0f), 64);
    EXPECT_EQ(mainui::FeedbackLinkWidth(52, 1.125f), 64);  // trunc(52 + 4.5 + 8)
    EXPECT_EQ(mainui::FeedbackLinkWidth(78, 1.5f), 92);
}

TEST(MainLayoutTest, FrameGeometryAt96And100Dpi) {
    const RECT frame = mainui::MainFrameRect(1280, 1024, 1.0f);
    // The halves are truncated before subtracting: 611 / 2 = 305.5 gives 305, and 512 - 305 = 207.
    EXPECT_EQ(frame, R(435, 207, 845, 818));
    const RECT content = mainui::MainContentRect(frame, 1.0f);
    EXPECT_EQ(content, R(440, 211, 840, 811));
    EXPECT_EQ(mainui::MainFrameAroundContent(content, 1.0f), frame);
}

TEST(MainLayoutTest, FrameGeometryAt120Dpi) {
    const RECT frame = mainui::MainFrameRect(1280, 1024, 1.25f);
    EXPECT_EQ(frame.right - frame.left, 512);
    EXPECT_EQ(frame.bottom - frame.top, 763);
    EXPECT_EQ(frame.left, 640 - 256);  // trunc(256.25)
    EXPECT_EQ(frame.top, 512 - 381);   // trunc(381.875)
    const RECT content = mainui::MainContentRect(frame, 1.25f);
    // The insets are subtracted unrounded: 512 - 12.5 gives 499 and 763 - 5 - 8.75 gives 749.
    EXPECT_EQ(content, R(frame.left + 6, frame.top + 5, frame.left + 6 + 499, frame.top + 5 + 749));
    const RECT follow = mainui::MainFrameAroundContent(content, 1.25f);
    EXPECT_EQ(follow, R(content.left - 6, content.top - 5, content.right + 6, content.bottom + 8));
    // The round trip is exact at scale 1 but not here: 499 + 6 + 6 = 511, one less than the
    // frame's 512.
    EXPECT_EQ(follow.right - follow.left, 511);
    EXPECT_EQ(follow.bottom - follow.top, 762);
}

TEST(MainLayoutTest, OddFrameWidthUsesHalvesOfScreenAndFrame) {
    // s = 1.75: 717.5 wide -> 717; left = 1281 / 2 - trunc(358.75) = 640 - 358.
    const RECT frame = mainui::MainFrameRect(1281, 1024, 1.75f);
    // Centring in one step, (1281 - 717.5) / 2 = 281.75, would give 281.
    EXPECT_EQ(frame.left, 282);
    EXPECT_EQ(frame.right, 282 + 717);
}

TEST(MainLayoutTest, DragStripLeavesTheButtonCorner) {
    const RECT strip = mainui::MainDragStrip(R(100, 50, 500, 650), 1.0f);
    // The strip stops 86 design units short of the right edge, 26 before the minimise button
    // starts.
    EXPECT_EQ(strip, R(100, 50, 414, 80));
    EXPECT_EQ(mainui::MainDragStrip(R(0, 0, 600, 900), 1.5f), R(0, 0, 471, 45));
}

}  // namespace
