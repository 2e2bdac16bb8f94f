// Arithmetic of a frame and content pair: the layered frame with its shadow, the content
// dialog over its inner part, how they follow each other and where the content is dragged.
// Pure functions, so the figures can be checked without windows.
#pragma once
#include <windows.h>
#include "skin/Scale.h"

namespace skin {

// Distances from the frame's window edges to the content's window edges (design pixels).
struct PairInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Design figures of one pair at 96 dots per inch.
struct PairFigures {
    int frameWidth = 0;
    int frameHeight = 0;
    PairInsets insets;
    int dragStripHeight = 30;
    int dragExcludeRight = 0;  // right part of the strip left to the close button
    bool draggable = true;
};

// The four pairs of the tool.
constexpr PairFigures kMainPair{410, 611, {5, 4, 5, 7}, 30, 86, true};
constexpr PairFigures kFeedbackPair{410, 479, {5, 4, 5, 7}, 30, 26, true};
constexpr PairFigures kPromptPair{336, 156, {5, 3, 5, 7}, 30, 26, true};
constexpr PairFigures kProgressPair{232, 132, {14, 12, 14, 16}, 0, 0, false};

inline RECT MakeRect(int left, int top, int right, int bottom) {
    RECT rc{left, top, right, bottom};
    return rc;
}

inline int RectWidth(const RECT& rc) { return rc.right - rc.left; }
inline int RectHeight(const RECT& rc) { return rc.bottom - rc.top; }

// Frame size at scale s: each design figure times s, truncated.
inline SIZE FrameSize(const PairFigures& pair, float s) {
    SIZE size{Scaled(s, pair.frameWidth), Scaled(s, pair.frameHeight)};
    return size;
}

// First placement of the content inside the frame rectangle `frame` (screen coordinates):
// the offsets are added before truncation, the size is the frame size less the summed
// insets, truncated once.
inline RECT InitialContentRect(const RECT& frame, const PairInsets& in, float s) {
    const double f = s;
    int x = Trunc(frame.left + in.left * f);
    int y = Trunc(frame.top + in.top * f);
    int w = Trunc(RectWidth(frame) - (in.left + in.right) * f);
    int h = Trunc(RectHeight(frame) - (in.top + in.bottom) * f);
    return MakeRect(x, y, x + w, y + h);
}

// Where the content goes when the frame moves while it still leads: each inset truncated.
inline RECT FollowFrameContentRect(const RECT& frame, const PairInsets& in, float s) {
    return MakeRect(frame.left + Scaled(s, in.left), frame.top + Scaled(s, in.top),
                    frame.right - Scaled(s, in.right), frame.bottom - Scaled(s, in.bottom));
}

// The content's size in a frame of the pair at scale s that leads its content: the frame's
// placement after its show moves the content to this.
inline SIZE FollowingContentSize(const PairFigures& pair, float s) {
    const SIZE frame = FrameSize(pair, s);
    const RECT rc = FollowFrameContentRect(MakeRect(0, 0, frame.cx, frame.cy), pair.insets, s);
    SIZE size{RectWidth(rc), RectHeight(rc)};
    return size;
}

// Where the frame goes around a content that the user dragged.
inline RECT FrameAroundContent(const RECT& content, const PairInsets& in, float s) {
    return MakeRect(content.left - Scaled(s, in.left), content.top - Scaled(s, in.top),
                    content.right + Scaled(s, in.right), content.bottom + Scaled(s, in.bottom));
}

// The drag strip of a content whose client rectangle in screen coordinates is `client`.
inline RECT DragStripRect(const RECT& client, const PairFigures& pair, float s) {
    return MakeRect(client.left, client.top, client.right - Scaled(s, pair.dragExcludeRight),
                    client.top + Scaled(s, pair.dragStripHeight));
}

// Left and top inclusive, right and bottom exclusive.
inline bool PointInRect(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

inline bool InDragStrip(const RECT& client, const PairFigures& pair, float s, POINT screenPoint) {
    return pair.draggable && PointInRect(DragStripRect(client, pair, s), screenPoint);
}

// A rectangle of `size` centred in `area` (integer halves).
inline RECT CentredRect(const RECT& area, SIZE size) {
    int x = area.left + (RectWidth(area) - size.cx) / 2;
    int y = area.top + (RectHeight(area) - size.cy) / 2;
    return MakeRect(x, y, x + size.cx, y + size.cy);
}

}  // namespace skin
