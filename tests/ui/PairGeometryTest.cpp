// Frame and content arithmetic and the content layouts, without windows.
#include "skin/PairGeometry.h"
#include "tests/support/Rect.h"
#include "ui/ExecutePromptLayout.h"
#include "ui/FeedbackLayout.h"
#include "ui/PromptLayout.h"
#include <gtest/gtest.h>

namespace {

using skin::MakeRect;

// Pins the arithmetic that places a skinned frame and its content and lays out the content's
// controls, using plain rectangles and no windows. Cases go through the scale, the frame size and
// the content rectangle first, then the drag strip, then the prompt, progress and feedback
// layouts. What matters throughout is where a scaled figure is cut to whole pixels, since cutting
// each product or cutting a sum can differ by one pixel. The rectangles expected for the content
// at 1.25 return as the client sizes of the layout tests, so a change to the insets touches both.
RECT At(int x, int y, int w, int h) { return MakeRect(x, y, x + w, y + h); }

TEST(PairScale, FromDpi) {
    // Up to 100 dots per inch the scale stays at 1; 101 is the first value divided by 96, giving
    // about 1.052.
    struct Case { int dpi; float scale; } cases[] = {{72, 1.0f}, {96, 1.0f}, {100, 1.0f}, {101, 101 / 96.0f},
                                                     {120, 1.25f}, {144, 1.5f}, {192, 2.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.scale, skin::ScaleFromDpi(c.dpi)) << c.dpi;
}

// Every pair at 96, 120 and 144 dots per inch, with the frame at a screen position: the frame
// size, the first placement of the content and where the content goes at the next
// frame move (insets truncated one by one).
struct PairCase {
    // Becomes the generated test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    skin::PairFigures pair;
    int dpi;
    SIZE frame;
    RECT initialContent;  // relative to the frame's top-left
    RECT followContent;   // relative to the frame's top-left
};

class PairFigures : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairFigures, FrameAndContent) {
    const PairCase& c = GetParam();
    const float s = skin::ScaleFromDpi(c.dpi);
    SIZE size = skin::FrameSize(c.pair, s);
    EXPECT_EQ(c.frame.cx, size.cx);
    EXPECT_EQ(c.frame.cy, size.cy);
    // An origin away from zero makes a result that ignores the frame's position fail; both
    // rectangles are shifted back before they are compared.
    const int x0 = 300, y0 = 200;
    RECT frame = At(x0, y0, size.cx, size.cy);
    // The first placement fits the insets cut as a sum: for the main pair at 1.25, 512 - 12.5 =
    // 499.5 gives a width of 499, and 763 - 13.75 = 749.25 gives a height of 749.
    RECT initial = skin::InitialContentRect(frame, c.pair.insets, s);
    ::OffsetRect(&initial, -x0, -y0);
    EXPECT_EQ(c.initialContent, initial);
    // Here each inset is cut first: 5, 4, 5 and 7 at 1.25 become 6, 5, 6 and 8, so the width is
    // 512 - 12 = 500 and the height 763 - 13 = 750, one pixel more each way than at first.
    RECT follow = skin::FollowFrameContentRect(frame, c.pair.insets, s);
    ::OffsetRect(&follow, -x0, -y0);
    EXPECT_EQ(c.followContent, follow);
}

INSTANTIATE_TEST_SUITE_P(
    AllPairs, PairFigures,
    ::testing::Values(
        PairCase{"main96", skin::kMainPair, 96, {410, 611}, At(5, 4, 400, 600), At(5, 4, 400, 600)},
        PairCase{"main100", skin::kMainPair, 100, {410, 611}, At(5, 4, 400, 600), At(5, 4, 400, 600)},
        PairCase{"main120", skin::kMainPair, 120, {512, 763}, At(6, 5, 499, 749), At(6, 5, 500, 750)},
        PairCase{"main144", skin::kMainPair, 144, {615, 916}, At(7, 6, 600, 899), At(7, 6, 601, 900)},
        PairCase{"feedback96", skin::kFeedbackPair, 96, {410, 479}, At(5, 4, 400, 468), At(5, 4, 400, 468)},
        PairCase{"feedback120", skin::kFeedbackPair, 120, {512, 598}, At(6, 5, 499, 584), At(6, 5, 500, 585)},
        PairCase{"feedback144", skin::kFeedbackPair, 144, {615, 718}, At(7, 6, 600, 701), At(7, 6, 601, 702)},
        PairCase{"prompt96", skin::kPromptPair, 96, {336, 156}, At(5, 3, 326, 146), At(5, 3, 326, 146)},
        PairCase{"prompt120", skin::kPromptPair, 120, {420, 195}, At(6, 3, 407, 182), At(6, 3, 408, 184)},
        PairCase{"prompt144", skin::kPromptPair, 144, {504, 234}, At(7, 4, 489, 219), At(7, 4, 490, 220)},
        PairCase{"progress96", skin::kProgressPair, 96, {232, 132}, At(14, 12, 204, 104), At(14, 12, 204, 104)},
        PairCase{"progress120", skin::kProgressPair, 120, {290, 165}, At(14 + 3, 15, 255, 130),
                 At(17, 15, 256, 130)},
        PairCase{"progress144", skin::kProgressPair, 144, {348, 198}, At(21, 18, 306, 156), At(21, 18, 306, 156)}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// The main frame follows its content at once: at 120 dots per inch the content placed at
// 499 x 749 pulls the frame to 511 x 762 around it.
TEST(PairFollow, MainFrameEndsAroundItsContentAt120) {
    const float s = 1.25f;
    RECT frame = At(100, 50, 512, 763);
    RECT content = skin::InitialContentRect(frame, skin::kMainPair.insets, s);
    // The content is 499 x 749 at (106, 55). Adding the cut insets gives 499 + 12 = 511 and 749 +
    // 13 = 762, so the frame ends one pixel smaller each way than the 512 x 763 it started with.
    RECT around = skin::FrameAroundContent(content, skin::kMainPair.insets, s);
    EXPECT_EQ(At(content.left - 6, content.top - 5, 511, 762), around);
}

TEST(PairFollow, FrameAroundContentUndoesFollowAtEveryScale) {
    for (float s : {1.0f, 1.25f, 1.5f}) {
        RECT frame = At(40, 30, 500, 400);
        // The round trip is exact because the same cut insets are taken off and put back. The
        // first placement would not survive it at 1.25.
        RECT content = skin::FollowFrameContentRect(frame, skin::kFeedbackPair.insets, s);
        EXPECT_EQ(frame, skin::FrameAroundContent(content, skin::kFeedbackPair.insets, s)) << s;
    }
}

// Drag strip of a content whose client lies at (100, 200) in screen coordinates.
struct StripCase {
    const char* name;
    skin::PairFigures pair;
    float scale;
    POINT offset;  // from the client's top-left
    bool inStrip;
};

class DragStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(DragStrip, HitTest) {
    const StripCase& c = GetParam();
    RECT client = At(100, 200, 326, 146);
    // The client is chosen by frame width alone. The feedback frame is also 410 wide at scale 1,
    // so a feedback row would get this client too.
    if (c.pair.frameWidth == skin::kMainPair.frameWidth) client = At(100, 200, 400, 600);
    POINT pt{client.left + c.offset.x, client.top + c.offset.y};
    EXPECT_EQ(c.inStrip, skin::InDragStrip(client, c.pair, c.scale, pt));
}

INSTANTIATE_TEST_SUITE_P(
    Points, DragStrip,
    ::testing::Values(StripCase{"prompt_y29", skin::kPromptPair, 1.0f, {10, 29}, true},
                      StripCase{"prompt_y30", skin::kPromptPair, 1.0f, {10, 30}, false},
                      StripCase{"prompt_top_left", skin::kPromptPair, 1.0f, {0, 0}, true},
                      StripCase{"prompt_left_of_close", skin::kPromptPair, 1.0f, {326 - 27, 5}, true},
                      StripCase{"prompt_close_corner", skin::kPromptPair, 1.0f, {326 - 26, 5}, false},
                      StripCase{"prompt_y36_at_125", skin::kPromptPair, 1.25f, {10, 36}, true},
                      StripCase{"prompt_y37_at_125", skin::kPromptPair, 1.25f, {10, 37}, false},
                      StripCase{"main_left_of_buttons", skin::kMainPair, 1.0f, {400 - 87, 5}, true},
                      StripCase{"main_buttons", skin::kMainPair, 1.0f, {400 - 86, 5}, false},
                      StripCase{"progress_never", skin::kProgressPair, 1.0f, {10, 5}, false}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(PromptLayout, FiguresAtScaleOne) {
    // The two buttons with their gap span 96 to 230, which is centred on 163, half of 326. A lone
    // button starts at (326 - 55) / 2 = 135.5, cut to 135.
    ui::PromptLayout l = ui::ComputePromptLayout(At(0, 0, 326, 146), 1.0f);
    EXPECT_EQ(MakeRect(300, 8, 312, 20), l.close);
    EXPECT_EQ(MakeRect(96, 107, 151, 131), l.first);
    EXPECT_EQ(MakeRect(135, 107, 190, 131), l.firstCentred);
    EXPECT_EQ(MakeRect(175, 107, 230, 131), l.second);
    EXPECT_EQ(MakeRect(10, 30, 316, 106), l.message);
    EXPECT_EQ(24, l.second.left - l.first.right);
}

TEST(PromptLayout, EachProductTruncatedAt125) {
    // The content after the frame's first move at 1.25: 408 x 184.
    ui::PromptLayout l = ui::ComputePromptLayout(At(0, 0, 408, 184), 1.25f);
    EXPECT_EQ(MakeRect(376, 10, 391, 25), l.close);
    // The buttons are 68 wide (55 x 1.25 = 68.75) and start at row 133 (107 x 1.25 = 133.75).
    // Their gap comes out at 31, not the 30 that 24 x 1.25 would give.
    EXPECT_EQ(MakeRect(120, 133, 188, 163), l.first);
    EXPECT_EQ(MakeRect(169, 133, 237, 163), l.firstCentred);
    EXPECT_EQ(MakeRect(219, 133, 287, 163), l.second);
    EXPECT_EQ(MakeRect(12, 37, 396, 134), l.message);
}

// The message static paints the part of the stretched background under it.
TEST(PromptLayout, PictureRegionUnderTheMessage) {
    SIZE picture{320, 140};
    // The result is in picture pixels and rounds to the nearest instead of cutting: the top is 30
    // x 140 / 146 = 28.8, so 29, and the bottom 106 x 140 / 146 = 101.6, so 102.
    EXPECT_EQ(MakeRect(10, 29, 310, 102),
              ui::PictureRegionUnder(MakeRect(10, 30, 316, 106), SIZE{326, 146}, picture));
    EXPECT_EQ(MakeRect(10, 30, 310, 102),
              ui::PictureRegionUnder(MakeRect(10, 30, 310, 102), SIZE{320, 140}, picture));
    // A client without size has no ratio to divide by, so the region must come back empty.
    EXPECT_EQ(MakeRect(0, 0, 0, 0), ui::PictureRegionUnder(MakeRect(10, 30, 316, 106), SIZE{0, 0}, picture));
}

TEST(PromptLayout, Styles) {
    // Only styles 2 and 4 show the second button, yet its pictures are set for the others too.
    // Numbers outside 1 to 4 behave like style 3.
    struct Case { int style; UINT first; UINT second; bool secondShown; } cases[] = {
        {1, IDB_YES_NORMAL, IDB_NO_NORMAL, false},         {2, IDB_YES_NORMAL, IDB_NO_NORMAL, true},
        {3, IDB_CONFIRM_NORMAL, IDB_CANCEL_NORMAL, false}, {4, IDB_CONFIRM_NORMAL, IDB_CANCEL_NORMAL, true},
        {0, IDB_CONFIRM_NORMAL, IDB_CANCEL_NORMAL, false}, {7, IDB_CONFIRM_NORMAL, IDB_CANCEL_NORMAL, false}};
    for (const Case& c : cases) {
        ui::PromptButtons st = ui::PromptButtonsOf(c.style);
        EXPECT_EQ(c.first, st.first.normal) << c.style;
        EXPECT_EQ(c.second, st.second.normal) << c.style;
        EXPECT_EQ(c.secondShown, st.secondShown) << c.style;
        // Three pictures per set: the pressed one doubles as the disabled one.
        EXPECT_EQ(st.first.pressed, st.first.disabled);
        EXPECT_EQ(st.second.pressed, st.second.disabled);
    }
}

TEST(ProgressLayout, MessageRectangle) {
    EXPECT_EQ(MakeRect(10, 32, 194, 72), ui::ProgressMessageRect(At(0, 0, 204, 104), 1.0f));
    // 40 x 1.25 = 50 rows below a top of 40 end at 90; the right edge, 256 - 12.5 = 243.5, is cut
    // to 243.
    EXPECT_EQ(MakeRect(12, 40, 243, 90), ui::ProgressMessageRect(At(0, 0, 256, 130), 1.25f));
    EXPECT_EQ(MakeRect(15, 48, 291, 108), ui::ProgressMessageRect(At(0, 0, 306, 156), 1.5f));
}

TEST(ProgressLayout, ShortMessagesGiveWayToTheWaitingText) {
    EXPECT_EQ(std::wstring(L"正在修复，请稍等"), ui::ProgressMessageText(L""));
    // One character is still too short to show; two are kept as they are.
    EXPECT_EQ(std::wstring(L"正在修复，请稍等"), ui::ProgressMessageText(L"a"));
    EXPECT_EQ(std::wstring(L"ab"), ui::ProgressMessageText(L"ab"));
    EXPECT_EQ(std::wstring(L"正在创建热点，请稍等"), ui::ProgressMessageText(L"正在创建热点，请稍等"));
}

TEST(FeedbackLayout, At96TheClientOf400TakesTheDesignFigures) {
    ui::FeedbackLayout l = ui::ComputeFeedbackLayout(At(0, 0, 400, 468), 1.0f);
    EXPECT_EQ(MakeRect(382, 6, 394, 18), l.close);
    EXPECT_EQ(MakeRect(67, 154, 333, 214), l.solved);
    EXPECT_EQ(MakeRect(67, 234, 333, 294), l.unsolved);
    EXPECT_EQ(MakeRect(67, 314, 333, 374), l.moreSolutions);
    EXPECT_EQ(9, l.hitInset);
}

TEST(FeedbackLayout, TheTemplatePassAtScaleOneGivesTheSameColumn) {
    // The column keeps its design position: centred in a client of 450 it would start at 92, not
    // 67.
    ui::FeedbackLayout l = ui::ComputeFeedbackLayout(At(0, 0, 450, 487), 1.0f);
    EXPECT_EQ(MakeRect(67, 154, 333, 214), l.solved);
    EXPECT_EQ(MakeRect(67, 314, 333, 374), l.moreSolutions);
    EXPECT_EQ(9, l.hitInset);
}

TEST(FeedbackLayout, At120EachProductTruncated) {
    ui::FeedbackLayout l = ui::ComputeFeedbackLayout(At(0, 0, 500, 585), 1.25f);
    // The left edge is 500 - 22.5 = 477.5, cut to 477; cutting the product first would give 478.
    EXPECT_EQ(MakeRect(477, 7, 492, 22), l.close);
    // The solved button truncates the difference, the other two each product.
    EXPECT_EQ(MakeRect(83, 192, 83 + 332, 192 + 75), l.solved);
    EXPECT_EQ(MakeRect(84, 292, 84 + 332, 292 + 75), l.unsolved);
    EXPECT_EQ(MakeRect(84, 392, 84 + 332, 392 + 75), l.moreSolutions);
    EXPECT_EQ(11, l.hitInset);
}

}  // namespace
