// The layout arithmetic of the skinned controls.
#include "skin/ControlLayout.h"
#include <gtest/gtest.h>

using namespace skin;

namespace {

// RECT is a plain Windows struct without operator==, so the tests compare its four edges here;
// ImageRegion values go straight into EXPECT_EQ.
bool Eq(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(ControlLayout, StatePictureFollowsStateOnlyWhileEnabled) {
    // While enabled, states 1 to 3 give index state - 1 and other states give -1, no picture.
    // Disabled gives 3 whatever the state, even for 4.
    struct Case { int state; bool enabled; int index; } cases[] = {
        {1, true, 0}, {2, true, 1}, {3, true, 2}, {4, true, -1}, {0, true, -1},
        {1, false, 3}, {2, false, 3}, {3, false, 3}, {4, false, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatePictureIndex(c.state, c.enabled), c.index) << c.state << " " << c.enabled;
}

TEST(ControlLayout, PngButtonTrimsOnlyWhenEnlarged) {
    EXPECT_EQ(PngButtonSource(26, 34, 1.0f), (ImageRegion{0, 0, 26, 34}));
    EXPECT_EQ(PngButtonSource(26, 34, 0.5f), (ImageRegion{0, 0, 26, 34}));
    // Anything above scale 1, even 1.0001, drops the last column and row of the source: 26 x 34
    // becomes 25 x 33.
    EXPECT_EQ(PngButtonSource(26, 34, 1.0001f), (ImageRegion{0, 0, 25, 33}));
    EXPECT_EQ(PngButtonSource(26, 34, 1.25f), (ImageRegion{0, 0, 25, 33}));
}

TEST(ControlLayout, StripFramesAreQuarters) {
    EXPECT_EQ(StripFrameSource(1000, 10, 1, true), (ImageRegion{0, 0, 250, 10}));
    EXPECT_EQ(StripFrameSource(1000, 10, 2, true), (ImageRegion{250, 0, 250, 10}));
    EXPECT_EQ(StripFrameSource(1000, 10, 3, true), (ImageRegion{500, 0, 250, 10}));
    // Disabled takes the fourth quarter, 3 x 250 = 750, although state 2 alone would give 250.
    EXPECT_EQ(StripFrameSource(1000, 10, 2, false), (ImageRegion{750, 0, 250, 10}));
    EXPECT_EQ(StripFrameSource(1003, 10, 3, true), (ImageRegion{500, 0, 250, 10}));  // width / 4, truncated
    // Only the width is checked: zero means there is no frame to draw for this state.
    EXPECT_EQ(StripFrameSource(1000, 10, 4, true).width, 0);
}

TEST(ControlLayout, CheckBoxPlacesBoxAndTextAndPicksTheCellByState) {
    // The 16 pixel box is centred: 20 / 2 - 8 = 2. The text starts 2 pixels after it, and that gap
    // does not scale: 18 at scale 1, 24 + 2 = 26 at 1.5.
    EXPECT_TRUE(Eq(CheckBoxBoxRect({0, 0, 50, 20}, 1.0f), {0, 2, 16, 18}));
    EXPECT_TRUE(Eq(CheckBoxTextRect({0, 0, 50, 20}, 1.0f), {18, 0, 50, 20}));
    EXPECT_TRUE(Eq(CheckBoxBoxRect({0, 0, 75, 30}, 1.5f), {0, 3, 24, 27}));
    EXPECT_TRUE(Eq(CheckBoxTextRect({0, 0, 75, 30}, 1.5f), {26, 0, 75, 30}));
    // Odd height: half the height truncates; 1.25 x 8 = 10, 1.25 x 16 = 20.
    EXPECT_TRUE(Eq(CheckBoxBoxRect({0, 0, 60, 25}, 1.25f), {0, 2, 20, 22}));
    EXPECT_EQ(CheckBoxCellSource(BST_CHECKED), (ImageRegion{16, 0, 16, 16}));
    EXPECT_EQ(CheckBoxCellSource(BST_UNCHECKED), (ImageRegion{0, 0, 16, 16}));
    EXPECT_EQ(CheckBoxCellSource(BST_INDETERMINATE), (ImageRegion{0, 0, 16, 16}));
}

TEST(ControlLayout, HitRectShrinksByInsets) {
    EXPECT_TRUE(Eq(HitRect({0, 0, 266, 60}, {9, 9, 9, 9}), {9, 9, 257, 51}));
    // Four different insets, so a mix-up of sides shows: 100 - 3 = 97 and 40 - 4 = 36.
    EXPECT_TRUE(Eq(HitRect({0, 0, 100, 40}, {1, 2, 3, 4}), {1, 2, 97, 36}));
}

TEST(ControlLayout, WrappedOffsetTruncatesTowardZero) {
    EXPECT_EQ(WrappedTextOffset(60, 20), 20);
    EXPECT_EQ(WrappedTextOffset(61, 20), 20);
    EXPECT_EQ(WrappedTextOffset(20, 60), -20);
    EXPECT_EQ(WrappedTextOffset(20, 61), -20);  // -41 / 2 toward zero
    // The bottom becomes the top plus 10, here 15, whatever the bottom passed in.
    EXPECT_TRUE(Eq(MeasureRect({0, 5, 120, 40}), {0, 5, 120, 15}));
}

TEST(ControlLayout, DotsCycle) {
    EXPECT_STREQ(DotsSuffix(0), L"");
    EXPECT_STREQ(DotsSuffix(1), L".");
    EXPECT_STREQ(DotsSuffix(2), L"..");
    EXPECT_STREQ(DotsSuffix(3), L"...");
    int dots = 0;
    const int expected[] = {1, 2, 3, 0, 1};
    // The assignment carries the count into the next step, so the loop also proves the wrap from 3
    // to 0.
    for (int e : expected) EXPECT_EQ(dots = NextDots(dots), e);
}
