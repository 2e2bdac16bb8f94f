#include "skin/DrawTextStatic.h"
#include "skin/BufferedPaint.h"
#include "skin/ControlLayout.h"
#include "skin/PngResource.h"
#include <string>

CDrawTextStatic::~CDrawTextStatic() = default;

void CDrawTextStatic::UpdateHover(POINT screenPoint) {
    BOOL hover = HitTest(screenPoint);
    if (hover == m_bHover) return;
    m_bHover = hover;
    Invalidate(TRUE);
}

BOOL CDrawTextStatic::HitTest(POINT screenPoint) const {
    RECT rc = GetWindowRect();
    return ::PtInRect(&rc, screenPoint) ? TRUE : FALSE;
}

void CDrawTextStatic::DoPaint(HDC dc, const RECT& rc) {
    m_rcClient = rc;
    if (!m_brBk) m_brBk.Reset(::CreateSolidBrush(m_crBk));
    ::FillRect(dc, &m_rcClient, m_brBk.Get());
    ::SetBkMode(dc, TRANSPARENT);
    if (m_bParentBackground) PaintParentBackground(dc);
    else if (m_pBkImage) skin::DrawImageRegion(dc, m_pBkImage, m_rcBkSrc, m_rcClient, true);

    fw::SelectScope selectFont(dc, m_font.Get());
    std::wstring text = GetWindowText();
    ::SetTextColor(dc, m_bHover ? m_crHover : m_crNormal);
    skin::TextLayout layout = skin::DrawTextFormatLayout(m_nFormat);
    if (!layout.draw) return;
    skin::DrawLaidOutText(dc, text, &m_rcClient, layout);
}

RECT CDrawTextStatic::PlaceInParent() const {
    RECT rc = GetWindowRect();
    ::MapWindowPoints(nullptr, GetParent(), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void CDrawTextStatic::PaintParentBackground(HDC dc) const {
    HWND parent = GetParent();
    if (!parent) return;
    const RECT place = PlaceInParent();
    POINT old{};
    ::OffsetViewportOrgEx(dc, -place.left, -place.top, &old);
    ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

// The fill is the colour of the brush once the first paint has made it, and then stays.
COLORREF CDrawTextStatic::FillColor() const {
    LOGBRUSH lb{};
    if (m_brBk && ::GetObjectW(m_brBk.Get(), sizeof(lb), &lb) == sizeof(lb)) return lb.lbColor;
    return m_crBk;
}

bool CDrawTextStatic::DescribeDrawing(const RECT& rc, skin::DrawingKey* key) {
    DescribeBackgroundAndText(key);
    key->Share(m_nFormat);
    key->Share(m_crNormal);
    key->Share(m_crHover);
    key->Share(FillColor());
    key->Look(m_bHover);
    if (m_bParentBackground) {
        // The dialog's background there: its picture (above), its client size and our place.
        RECT parentClient{};
        ::GetClientRect(GetParent(), &parentClient);
        key->Share(parentClient);
        key->Share(PlaceInParent());
    }
    key->KeepForProcess();
    return true;
}
