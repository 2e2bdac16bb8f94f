#include "skin/StateButton.h"
#include "skin/ControlLayout.h"
#include "skin/MouseTrack.h"
#include "skin/PngResource.h"

CStateButton::CStateButton(skin::EraseAnswer erase)
    : CBufferedControl(skin::PaintAnswer::OwnerDraw, erase), m_brBk(::CreateSolidBrush(skin::kWhite)) {}

CStateButton::~CStateButton() = default;

void CStateButton::LoadImages(UINT normal, UINT hover, UINT pressed, UINT disabled) {
    LoadPngResource(&m_pImgNormal, normal);
    LoadPngResource(&m_pImgHover, hover);
    LoadPngResource(&m_pImgPressed, pressed);
    LoadPngResource(&m_pImgDisabled, disabled);
}

void CStateButton::ReleaseImages() {
    m_pImgNormal.reset();
    m_pImgHover.reset();
    m_pImgPressed.reset();
    m_pImgDisabled.reset();
}

bool CStateButton::AllImagesLoaded() const {
    return m_pImgNormal && m_pImgHover && m_pImgPressed && m_pImgDisabled;
}

Gdiplus::Image* CStateButton::StatePicture() const {
    switch (skin::StatePictureIndex(m_nState, IsWindowEnabled() != FALSE)) {
    case 0:  return m_pImgNormal.get();
    case 1:  return m_pImgHover.get();
    case 2:  return m_pImgPressed.get();
    case 3:  return m_pImgDisabled.get();
    default: return nullptr;
    }
}

void CStateButton::SetCaptionText(const std::wstring& text, int sizeDelta, int weight) {
    m_strText = text;
    CreateWindowFont(GetParent(), sizeDelta, weight, m_font);
}

void CStateButton::DrawCaption(HDC dc, const RECT& rc, COLORREF color) const {
    if (m_strText.empty()) return;
    ::SetBkMode(dc, TRANSPARENT);
    fw::SelectScope selectFont(dc, m_font.Get());
    ::SetTextColor(dc, color);
    RECT textRect = rc;
    ::DrawTextW(dc, m_strText.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void CStateButton::SetState(int state) {
    m_nState = state;
    Invalidate(TRUE);
}

LRESULT CStateButton::ControlProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEMOVE: {
        LRESULT r = Default(msg, wp, lp);
        if (IsWindowEnabled() && !m_bTracking) {
            skin::RequestHoverAndLeave(m_hWnd);
            m_bTracking = TRUE;
        }
        return r;
    }
    case WM_MOUSEHOVER:
    case WM_LBUTTONUP: {
        if (IsWindowEnabled() && LookFollowsPoint(lp) && m_nState != skin::kStateHover) SetState(skin::kStateHover);
        return Default(msg, wp, lp);
    }
    case WM_LBUTTONDOWN:
        if (IsWindowEnabled() && LookFollowsPoint(lp) && m_nState != skin::kStatePressed) SetState(skin::kStatePressed);
        return Default(msg, wp, lp);
    case WM_MOUSELEAVE: {
        LRESULT r = Default(msg, wp, lp);
        if (IsWindowEnabled() && m_nState != skin::kStateNormal) SetState(skin::kStateNormal);
        m_bTracking = FALSE;
        return r;
    }
    default:
        return Default(msg, wp, lp);
    }
}
