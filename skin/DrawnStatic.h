// CDrawnStatic: what the two drawn statics share. A static that paints itself entirely,
// double-buffered, over white or a piece of the dialog's background, in its own font.
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"
#include "skin/BufferedControl.h"
#include <string>

namespace skin {
// Into *key: the background picture with its id, the piece of it under the static, the font and
// the text, as both drawn statics' looks describe them.
void DescribeBackgroundAndText(DrawingKey* key, const void* background, UINT backgroundId, const RECT& backgroundSrc,
                               HFONT font, const std::wstring& text);
}  // namespace skin

class CDrawnStatic : public CBufferedControl<CStatic> {
public:
    // Text font: a copy of the parent's font (see CreateWindowFont). Call before the first paint.
    void SetFontSize(int sizeDelta, int weight);

protected:
    CDrawnStatic() : CBufferedControl(skin::PaintAnswer::Self, skin::EraseAnswer::System) {}
    // Background and text font; the statics draw at no scale of their own.
    void TakeLook(const skin::Look& look) override;
    // After WM_SETTEXT and WM_ENABLE, which the system's static may answer by drawing its
    // plain text, the control repaints.
    LRESULT ControlProc(UINT msg, WPARAM wp, LPARAM lp) override;

    fw::Brush m_brBk;
    fw::Font m_font;
};
