#include "skin/DrawnStatic.h"
#include "skin/PngResource.h"

void CDrawnStatic::SetFontSize(int sizeDelta, int weight) {
    CreateWindowFont(GetParent(), sizeDelta, weight, m_font);
}

LRESULT CDrawnStatic::ControlProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SETTEXT:
    case WM_ENABLE: {
        LRESULT r = Default(msg, wp, lp);
        RepaintNow();
        return r;
    }
    default:
        return Default(msg, wp, lp);
    }
}
