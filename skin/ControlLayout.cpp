/*
 * Computes rectangles, picture regions, colours and DrawText flags for the skinned controls from
 * plain numbers, and touches neither a window nor a device context. The functions keep no state.
 * For text, a control picks a TextLayout by number; a layout with measure set goes with
 * MeasureRect for the DT_CALCRECT call and WrappedTextOffset for the vertical shift.
 */
#include "skin/ControlLayout.h"
#include "skin/Colors.h"
#include "skin/Scale.h"

namespace skin {

// The enabled flag is tested first, so it overrides a hover or pressed state left from before.
// kStateDisabled has no case: with enabled true it yields -1.
int StatePictureIndex(int state, bool enabled) {
    if (!enabled) return 3;
    switch (state) {
    case kStateNormal:  return 0;
    case kStateHover:   return 1;
    case kStatePressed: return 2;
    default:            return -1;
    }
}

ImageRegion PngButtonSource(int width, int height, float scale) {
    if (scale > 1.0f) return {0, 0, width - 1, height - 1};
    return {0, 0, width, height};
}

ImageRegion StripFrameSource(int stripWidth, int stripHeight, int state, bool enabled) {
    // Integer division leaves the remainder unused: a strip 203 wide has frames of 50, so hover
    // starts at x 50 and disabled at 150.
    int frame = stripWidth / 4;
    int index = StatePictureIndex(state, enabled);
    if (index < 0) return {};
    return {index * frame, 0, frame, stripHeight};
}

COLORREF PngButtonCaptionColor(int state, bool enabled) {
    if (!enabled) return kGrey;
    return state == kStateNormal ? kBlack : kWhite;
}

RECT CheckBoxBoxRect(const RECT& client, float scale) {
    int side = Scaled(scale, 16);
    // With scaled sizes 24 and 12 in a client from 0 to 30, the box runs from 3 to 27.
    int top = (client.bottom - client.top) / 2 - Scaled(scale, 8);
    return {client.left, top, client.left + side, top + side};
}

ImageRegion CheckBoxCellSource(int checkState) {
    // The source cell stays 16 x 16 at every scale; only the box on screen grows.
    return {checkState == BST_CHECKED ? 16 : 0, 0, 16, 16};
}

RECT CheckBoxTextRect(const RECT& client, float scale) {
    RECT rc = client;
    rc.left += Scaled(scale, 16) + 2;
    return rc;
}

// Insets larger than the client give an inverted rectangle, in which PtInRect finds no point.
RECT HitRect(const RECT& client, const RECT& insets) {
    return {client.left + insets.left, client.top + insets.top,
            client.right - insets.right, client.bottom - insets.bottom};
}

TextLayout DrawTextFormatLayout(int format) {
    // The measuring flags must wrap as the drawing flags do, or the measured height would not fit
    // the drawn block. DrawText honours DT_VCENTER only with DT_SINGLELINE, so wrapped text needs
    // the measured offset instead.
    const UINT wrapMeasure = DT_WORDBREAK | DT_EXTERNALLEADING | DT_CALCRECT;
    switch (format) {
    case TextFormat::WrappedLeft:
        return {true, true, wrapMeasure, DT_WORDBREAK | DT_VCENTER | DT_EXTERNALLEADING};
    case TextFormat::SingleLeft:
    case TextFormat::SingleLeftToo:
        return {true, false, 0, DT_SINGLELINE | DT_VCENTER | DT_EXTERNALLEADING};
    case TextFormat::SingleCentred:
        return {true, false, 0, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_EXTERNALLEADING};
    case TextFormat::WrappedRight:
        return {true, true, wrapMeasure, DT_WORDBREAK | DT_VCENTER | DT_RIGHT | DT_EXTERNALLEADING};
    case TextFormat::WrappedCentred:
        return {true, true, wrapMeasure, DT_WORDBREAK | DT_VCENTER | DT_CENTER | DT_EXTERNALLEADING};
    case TextFormat::WrappedFromTop:
        return {true, false, 0, DT_WORDBREAK | DT_EXTERNALLEADING};
    case TextFormat::WrappedEditLeft:
        return {true, true, wrapMeasure | DT_EDITCONTROL, DT_WORDBREAK | DT_EXTERNALLEADING | DT_EDITCONTROL};
    default:
        return {};
    }
}

TextLayout StateInfoAlignLayout(int align) {
    const UINT wrapMeasure = DT_WORDBREAK | DT_CALCRECT;
    switch (align) {
    case StateAlign::SingleCentred:  return {true, false, 0, DT_SINGLELINE | DT_VCENTER | DT_CENTER};
    case StateAlign::SingleRight:    return {true, false, 0, DT_SINGLELINE | DT_VCENTER | DT_RIGHT};
    case StateAlign::WrappedLeft:    return {true, true, wrapMeasure, DT_WORDBREAK | DT_VCENTER};
    case StateAlign::WrappedCentred: return {true, true, wrapMeasure, DT_WORDBREAK | DT_VCENTER | DT_CENTER};
    case StateAlign::WrappedRight:   return {true, true, wrapMeasure, DT_WORDBREAK | DT_VCENTER | DT_RIGHT};
    default:                         return {true, false, 0, DT_SINGLELINE | DT_VCENTER};
    }
}

RECT MeasureRect(const RECT& client) {
    return {client.left, client.top, client.right, client.top + 10};
}

// A client of 41 and a block of 30 give 5. A block taller than the client gives a negative offset:
// 40 and 51 give -5.
int WrappedTextOffset(int clientHeight, int measuredHeight) {
    return (clientHeight - measuredHeight) / 2;
}

const wchar_t* DotsSuffix(int dots) {
    switch (dots) {
    case 1:  return L".";
    case 2:  return L"..";
    case 3:  return L"...";
    default: return L"";
    }
}

int NextDots(int dots) {
    int next = dots + 1;
    return next >= 4 ? 0 : next;
}

}  // namespace skin
