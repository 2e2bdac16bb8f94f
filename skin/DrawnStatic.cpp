#include "skin/DrawnStatic.h"
#include "skin/BufferedPaint.h"
#include "skin/PngResource.h"

void CDrawnStatic::SetFontSize(int sizeDelta, int weight) {
    CreateWindowFont(GetParent(), sizeDelta, weight, m_font);
}

void CDrawnStatic::Paint(HDC target) {
    m_rcClient = GetClientRect();
    skin::PaintBuffered(target, m_rcClient.right, m_rcClient.bottom, [this](HDC dc) { DrawContent(dc); });
}

LRESULT CDrawnStatic::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        fw::PaintDC dc(m_hWnd);
        Paint(dc.Get());
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        LRESULT r = Default(msg, wp, lp);
        if (::IsWindowVisible(m_hWnd)) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return r;
    }
    default:
        return Default(msg, wp, lp);
    }
}
