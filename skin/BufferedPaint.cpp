/*
 * Gives drawn controls an off-screen paint and a text drawing that breaks and centres wrapped
 * lines; neither keeps anything between calls.
 */
#include "skin/BufferedPaint.h"

#include "framework/Gdi.h"
#include "skin/LineBreak.h"

namespace skin {

void PaintBuffered(HDC target, const RECT& rc, const std::function<void(HDC)>& draw) {
    if (!target) return;
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    fw::MemoryDC mem(target);
    // Made from the target, not from the memory DC: a new memory DC holds a monochrome bitmap, and
    // a bitmap compatible with it would lose the colours.
    fw::Bitmap bitmap(::CreateCompatibleBitmap(target, width, height));
    if (!mem || !bitmap) return;
    fw::SelectScope selectBitmap(mem.Get(), bitmap.Get());
    draw(mem.Get());
    ::BitBlt(target, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
}

void DrawLaidOutText(HDC dc, const std::wstring& text, RECT* rc, const TextLayout& layout) {
    // Wrapped, the system would cut Chinese anywhere: the lines end where the text may break.
    const std::wstring lines =
        (layout.drawFlags & DT_WORDBREAK) && !(layout.drawFlags & DT_SINGLELINE) ? BreakLines(dc, text, rc->right - rc->left)
                                                                                 : text;
    if (layout.measure) {
        // Measured on a copy, so the height of the real box is still there to centre in.
        RECT measured = MeasureRect(*rc);
        ::DrawTextW(dc, lines.c_str(), -1, &measured, layout.measureFlags);
        rc->top += WrappedTextOffset(rc->bottom - rc->top, measured.bottom - measured.top);
    }
    ::DrawTextW(dc, lines.c_str(), -1, rc, layout.drawFlags);
}

}  // namespace skin
