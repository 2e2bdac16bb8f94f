/*
 * Gives the drawn statics their own font, their shared part of the drawing key, and an immediate
 * repaint when their text or enabled state changes.
 */
#include "skin/DrawnStatic.h"
#include "skin/PngResource.h"

void CDrawnStatic::SetFontSize(int sizeDelta, int weight) {
    ForgetDrawings();
    CreateWindowFont(GetParent(), sizeDelta, weight, m_font);
}

void CDrawnStatic::TakeLook(const skin::Look& look) {
    CBufferedControl::TakeLook(look);
    ForgetDrawings();
    // A look that names no font window falls back to the parent's font.
    CreateWindowFont(look.fontWindow ? look.fontWindow : GetParent(), look.fontSizeDelta, look.fontWeight, m_font);
}

void skin::DescribeBackgroundAndText(DrawingKey* key, const void* background, UINT backgroundId,
                                     const RECT& backgroundSrc, HFONT font, const std::wstring& text) {
    key->SharePicture(background, backgroundId);
    key->Share(backgroundSrc);
    key->ShareFont(font);
    key->text = text;
}

LRESULT CDrawnStatic::ControlProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SETTEXT:
    case WM_ENABLE: {
        // Default runs first, so that the repaint finds the new text or state and covers whatever
        // Default drew.
        LRESULT r = Default(msg, wp, lp);
        RepaintNow();
        return r;
    }
    default:
        return Default(msg, wp, lp);
    }
}
