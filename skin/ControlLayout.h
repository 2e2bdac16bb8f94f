// Layout arithmetic of the skinned controls, kept free of windows so it can be checked alone.
#pragma once
#include <windows.h>

namespace skin {

// Button states shared by the picture buttons.
constexpr int kStateNormal   = 1;
constexpr int kStateHover    = 2;
constexpr int kStatePressed  = 3;
constexpr int kStateDisabled = 4;

// A picture region as x, y, width, height; width 0 means "draw nothing".
struct ImageRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline bool operator==(const ImageRegion& a, const ImageRegion& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Index of the state picture to draw (0 normal, 1 hover, 2 pressed, 3 disabled), -1 for none.
// A disabled window always shows the disabled picture.
int StatePictureIndex(int state, bool enabled);

// Source of a PNG button's picture of w x h: enlarged pictures leave out their last column
// and row, whose edge pixels would otherwise smear over the enlarged button.
ImageRegion PngButtonSource(int width, int height, float scale);

// Frame of a four-frame strip (frames side by side, each a quarter of the width).
ImageRegion StripFrameSource(int stripWidth, int stripHeight, int state, bool enabled);

// Caption colour of a PNG button.
COLORREF PngButtonCaptionColor(int state, bool enabled);

// Check box: the scaled 16 x 16 box, vertically centred at the client's left edge.
RECT CheckBoxBoxRect(const RECT& client, float scale);
// The strip cell for a check state (only BST_CHECKED shows the checked cell).
ImageRegion CheckBoxCellSource(int checkState);
// The caption rectangle: the client from 2 pixels after the box.
RECT CheckBoxTextRect(const RECT& client, float scale);

// Click area: the client rectangle shrunk by the insets (left, top, right, bottom).
RECT HitRect(const RECT& client, const RECT& insets);

// Text layouts of CDrawTextStatic, by the numbers the dialogs pass to SetFormat. A number
// outside 0-7 draws no text, only the background.
namespace TextFormat {
enum Value : int {
    WrappedLeft       = 0,  // wrapped, left-aligned, block centred vertically
    SingleLeft        = 1,  // one line, left-aligned, centred vertically
    SingleCentred     = 2,  // one line, centred both ways
    WrappedRight      = 3,  // wrapped, right-aligned, block centred vertically
    SingleLeftToo     = 4,  // the same as SingleLeft
    WrappedCentred    = 5,  // wrapped, centred, block centred vertically
    WrappedFromTop    = 6,  // wrapped, left-aligned, from the top
    WrappedEditLeft   = 7,  // wrapped as in a multi-line edit, left-aligned, block centred vertically
};
}  // namespace TextFormat

// Text layouts of CDrawStateInfoStatic, by the numbers the dialogs pass to SetAlign; 0 and any
// other number are laid out as SingleLeft.
namespace StateAlign {
enum Value : int {
    SingleLeft     = 1,  // one line, left-aligned, centred vertically
    SingleCentred  = 2,  // one line, centred both ways
    SingleRight    = 3,  // one line, right-aligned, centred vertically
    WrappedLeft    = 4,  // wrapped, left-aligned, block centred vertically
    WrappedCentred = 5,  // wrapped, centred, block centred vertically
    WrappedRight   = 6,  // wrapped, right-aligned, block centred vertically
};
}  // namespace StateAlign

// How a drawn static lays out its text.
struct TextLayout {
    bool draw = false;        // false: background only
    bool measure = false;     // wrapped text: measure first and centre the block vertically
    UINT measureFlags = 0;    // DrawTextW flags of the measuring call (with DT_CALCRECT)
    UINT drawFlags = 0;       // DrawTextW flags of the drawing call
};

// Layouts of CDrawTextStatic by format (TextFormat; others draw no text).
TextLayout DrawTextFormatLayout(int format);
// Layouts of CDrawStateInfoStatic by align (StateAlign; 0 and others as SingleLeft).
TextLayout StateInfoAlignLayout(int align);

// The rectangle handed to the measuring call: the client's width, a nominal height of 10.
RECT MeasureRect(const RECT& client);
// Vertical offset that centres a measured block: (client - measured) / 2, toward zero.
int WrappedTextOffset(int clientHeight, int measuredHeight);

// Animated dots: the suffix for a count and the count after one timer step (0-3, then 0).
const wchar_t* DotsSuffix(int dots);
int NextDots(int dots);

}  // namespace skin
