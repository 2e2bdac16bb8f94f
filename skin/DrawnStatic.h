// CDrawnStatic: what the two drawn statics share. A static that paints itself entirely,
// double-buffered, over white or a piece of the dialog's background, in its own font.
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"
#include "skin/BufferedControl.h"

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
    // Into *key: the background piece, the font and the window text.
    void DescribeBackgroundAndText(skin::DrawingKey* key) const;

    fw::Brush m_brBk;
    RECT m_rcClient{};  // the client rectangle of the paint under way
    fw::Font m_font;
};
