#include "skin/DrawStateInfoStatic.h"
#include "skin/BufferedPaint.h"
#include "skin/ControlLayout.h"
#include "skin/PngResource.h"

CDrawStateInfoStatic::CDrawStateInfoStatic() { m_brBk.Reset(::CreateSolidBrush(skin::kWhite)); }

CDrawStateInfoStatic::~CDrawStateInfoStatic() = default;

void CDrawStateInfoStatic::SetStateTextColor(COLORREF color) {
    m_crText = color;
    Invalidate(TRUE);
}

void CDrawStateInfoStatic::StartAnimation() {
    SetTimer(kDotsTimerId, kDotsPeriodMs);
}

void CDrawStateInfoStatic::StopAnimation() {
    KillTimer(kDotsTimerId);
    m_nDots = 0;
    Invalidate(TRUE);
}

void CDrawStateInfoStatic::ResetAnimation() {
    m_nDots = 0;
    Invalidate(TRUE);
}

std::wstring CDrawStateInfoStatic::DisplayText() const {
    return GetWindowText() + skin::DotsSuffix(m_nDots);
}

void CDrawStateInfoStatic::DoPaint(HDC dc, const RECT& rc) {
    m_rcClient = rc;
    ::FillRect(dc, &m_rcClient, m_brBk.Get());
    ::SetBkMode(dc, TRANSPARENT);
    fw::SelectScope selectFont(dc, m_font.Get());
    ::SetTextColor(dc, m_crText);
    std::wstring text = DisplayText();
    if (m_pBkImage) skin::DrawImageRegion(dc, m_pBkImage, m_rcBkSrc, m_rcClient, false);

    skin::TextLayout layout = skin::StateInfoAlignLayout(m_nAlign);
    skin::DrawLaidOutText(dc, text, &m_rcClient, layout);
}

void CDrawStateInfoStatic::OnTimer(UINT_PTR id) {
    CDrawnStatic::OnTimer(id);
    if (id != kDotsTimerId) return;
    m_nDots = skin::NextDots(m_nDots);
    Invalidate(TRUE);
}

// One kept drawing per dot count; the text, colour or layout changing drops them all.
bool CDrawStateInfoStatic::DescribeDrawing(const RECT& rc, skin::DrawingKey* key) {
    DescribeBackgroundAndText(key);
    key->Share(m_nAlign);
    key->Share(m_crText);
    key->Look(m_nDots);
    key->KeepForProcess();
    return true;
}
