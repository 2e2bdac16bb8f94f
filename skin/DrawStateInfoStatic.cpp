/*
 * Draws a status message with a suffix of animated dots, each state of which can be kept as a
 * finished picture. A timer tick changes only the dot count and invalidates; CurrentLook then
 * copies the control's state into a StateInfoLook, whose Describe builds the key and whose Draw
 * paints it.
 */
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

skin::StateInfoLook CDrawStateInfoStatic::CurrentLook(const RECT&) {
    skin::StateInfoLook look;
    look.fill = m_brBk.Get();
    look.background = m_pBkImage;
    look.backgroundId = m_bkPictureId;
    look.backgroundSrc = m_rcBkSrc;
    look.font = m_font.Get();
    // The text goes in without its dots, because the count is keyed apart; a suffix here would
    // change the text at each tick.
    look.text = GetWindowText();
    look.dots = m_nDots;
    look.color = m_crText;
    look.align = m_nAlign;
    return look;
}

// One kept drawing per dot count; the text, colour or layout changing drops them all.
void skin::StateInfoLook::Describe(DrawingKey* key) const {
    DescribeBackgroundAndText(key, background, backgroundId, backgroundSrc, font, text);
    key->ShareBrush(fill);
    key->Share(align);
    key->Share(color);
    key->Look(dots);
    key->KeepForProcess();
}

void skin::StateInfoLook::Draw(HDC dc, const RECT& rc) const {
    RECT client = rc;
    ::FillRect(dc, &client, fill);
    ::SetBkMode(dc, TRANSPARENT);
    fw::SelectScope selectFont(dc, font);
    ::SetTextColor(dc, color);
    // The dots are laid out with the message, so centred and right-aligned text shifts as they
    // advance. DisplayText must join them the same way.
    const std::wstring shown = text + DotsSuffix(dots);
    if (background) DrawImageRegion(dc, background, backgroundSrc, client, false);
    DrawLaidOutText(dc, shown, &client, StateInfoAlignLayout(align));
}

void CDrawStateInfoStatic::OnTimer(UINT_PTR id) {
    // The base class sees each timer first, ours included.
    CDrawnStatic::OnTimer(id);
    if (id != kDotsTimerId) return;
    m_nDots = skin::NextDots(m_nDots);
    Invalidate(TRUE);
}
