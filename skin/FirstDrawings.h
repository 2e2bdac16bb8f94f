// What a window draws at its first show, as pieces that can be made ahead on any thread (each
// loads picture objects of its own): its show then copies them from the store instead of
// resampling pictures and laying out text while the user waits. Each window class says what its
// pieces are; the warm-up only runs them.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>

#include "framework/Gdi.h"
#include "skin/DrawingCache.h"

namespace skin {

// One piece; its parts run in order on one thread.
using FirstDrawing = std::function<void()>;
using FirstDrawings = std::vector<FirstDrawing>;

// What every window's pieces need to know of the process: the scale the windows draw at and the
// font their dialog templates give (from a window made from one of them; unset: texts are not
// drawn ahead).
struct FirstDrawingContext {
    float scale = 1.0f;
    bool hasFont = false;
    LOGFONTW font{};
};

// A control's look over a client of `size`, drawn into a bitmap of the screen's format (the
// format a control's paint gets) and kept as the control's paint keeps it. False when the look is
// not kept for the process or nothing could be drawn.
template <class TLook>
bool PrepareLook(const TLook& look, SIZE size) {
    DrawingKey key;
    look.Describe(&key);
    if (!key.processWide || size.cx <= 0 || size.cy <= 0) return false;
    fw::WindowDC screen(nullptr);
    if (!screen) return false;
    const RECT rc{0, 0, size.cx, size.cy};
    return Store().Prepare(screen.Get(), key.ProcessWide(rc), key.text, size.cx, size.cy,
                           [&look, &rc](HDC dc) { look.Draw(dc, rc); });
}

inline SIZE SizeOf(const RECT& rc) { return SIZE{rc.right - rc.left, rc.bottom - rc.top}; }

}  // namespace skin
