#include "skin/DrawStateInfoStatic.h"
#include "skin/BufferedPaint.h"
#include "skin/ControlLayout.h"
#include "skin/PngResource.h"

CDrawStateInfoStatic::CDrawStateInfoStatic() : m_brBk(::CreateSolidBrush(skin::kWhite)) {}

CDrawStateInfoStatic::~CDrawStateInfoStatic() = default;

void CDrawStateInfoStatic::SetFontSize(int sizeDelta, int weight) {
    CreateWindowFont(GetParent(), sizeDelta, weight, m_font);
}

void CDrawStateInfoStatic::SetStateTextColor(COLORREF color) {
    m_crText = color;
    Invalidate(TRUE);
}

void CDrawStateInfoStatic::StartAnimation() {
    SetTimer(kDotsTimerId, 1000);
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

void CDrawStateInfoStatic::DrawContent(HDC dc) {
    ::FillRect(dc, &m_rcClient, m_brBk.Get());
    ::SetBkMode(dc, TRANSPARENT);
    fw::SelectScope selectFont(dc, m_font.Get());
    ::SetTextColor(dc, m_crText);
    std::wstring text = DisplayText();
    if (m_pBkImage) skin::DrawImageRegion(dc, m_pBkImage, m_rcBkSrc, m_rcClient, false);

    skin::TextLayout layout = skin::StateInfoAlignLayout(m_nAlign);
    skin::DrawLaidOutText(dc, text, &m_rcClient, layout);
}

void CDrawStateInfoStatic::Paint(HDC target) {
    m_rcClient = GetClientRect();
    skin::PaintBuffered(target, m_rcClient.right, m_rcClient.bottom, [this](HDC dc) { DrawContent(dc); });
}

void CDrawStateInfoStatic::OnPaint() {
    fw::PaintDC dc(m_hWnd);
    Paint(dc.Get());
}

LRESULT CDrawStateInfoStatic::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
    case WM_TIMER:
        if (wp == kDotsTimerId) {
            m_nDots = skin::NextDots(m_nDots);
            Invalidate(TRUE);
        }
        return Default(msg, wp, lp);
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The system's static may draw its plain text at once; paint over it.
        LRESULT r = Default(msg, wp, lp);
        if (::IsWindowVisible(m_hWnd)) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return r;
    }
    default:
        return Default(msg, wp, lp);
    }
}
