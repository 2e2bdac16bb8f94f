#include "skin/PngButton.h"
#include "skin/ControlLayout.h"
#include "skin/MouseTrack.h"
#include "skin/PngResource.h"

CPngButton::CPngButton() : m_brBk(::CreateSolidBrush(skin::kWhite)) {}

CPngButton::~CPngButton() = default;

void CPngButton::LoadImages(UINT normal, UINT hover, UINT pressed, UINT disabled) {
    LoadPngResource(&m_pImgNormal, normal);
    LoadPngResource(&m_pImgHover, hover);
    LoadPngResource(&m_pImgPressed, pressed);
    LoadPngResource(&m_pImgDisabled, disabled);
}

void CPngButton::ReleaseImages() {
    m_pImgNormal.reset();
    m_pImgHover.reset();
    m_pImgPressed.reset();
    m_pImgDisabled.reset();
}

void CPngButton::SetCaption(const std::wstring& text, int sizeDelta, int weight) {
    m_strText = text;
    CreateWindowFont(GetParent(), sizeDelta, weight, m_font);
}

bool CPngButton::AllImagesLoaded() const {
    return m_pImgNormal && m_pImgHover && m_pImgPressed && m_pImgDisabled;
}

Gdiplus::Image* CPngButton::ChosenImage() const {
    switch (skin::StatePictureIndex(m_nState, IsWindowEnabled() != FALSE)) {
    case 0:  return m_pImgNormal.get();
    case 1:  return m_pImgHover.get();
    case 2:  return m_pImgPressed.get();
    case 3:  return m_pImgDisabled.get();
    default: return nullptr;
    }
}

void CPngButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis || !AllImagesLoaded()) return;
    const RECT item = dis->rcItem;
    const int width = item.right - item.left;
    const int height = item.bottom - item.top;
    fw::Bitmap bitmap(::CreateCompatibleBitmap(dis->hDC, width, height));
    if (!bitmap) return;
    fw::MemoryDC mem(dis->hDC);
    if (!mem) return;
    fw::SelectScope selectBitmap(mem.Get(), bitmap.Get());

    Gdiplus::Image* picture = ChosenImage();
    {
        Gdiplus::Graphics g(mem.Get());
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        if (m_pBkImage) {
            skin::DrawImageRegion(g, m_pBkImage, m_rcBkSrc.left, m_rcBkSrc.top,
                                  m_rcBkSrc.right - m_rcBkSrc.left, m_rcBkSrc.bottom - m_rcBkSrc.top, item);
        } else {
            ::FillRect(mem.Get(), &item, m_brBk.Get());
        }
        if (picture) {
            skin::ImageRegion src = skin::PngButtonSource(static_cast<int>(picture->GetWidth()),
                                                          static_cast<int>(picture->GetHeight()), m_fScale);
            skin::DrawImageRegion(g, picture, src.x, src.y, src.width, src.height, item);
        }
    }
    if (picture && !m_strText.empty()) {
        ::SetBkMode(mem.Get(), TRANSPARENT);
        fw::SelectScope selectFont(mem.Get(), m_font.Get());
        ::SetTextColor(mem.Get(), skin::PngButtonCaptionColor(m_nState, IsWindowEnabled() != FALSE));
        RECT rc = item;
        ::DrawTextW(mem.Get(), m_strText.c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    ::BitBlt(dis->hDC, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
}

void CPngButton::SetState(int state) {
    m_nState = state;
    Invalidate(TRUE);
}

LRESULT CPngButton::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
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
        if (IsWindowEnabled() && m_nState != skin::kStateHover) SetState(skin::kStateHover);
        return Default(msg, wp, lp);
    case WM_LBUTTONDOWN:
        if (IsWindowEnabled() && m_nState != skin::kStatePressed) SetState(skin::kStatePressed);
        return Default(msg, wp, lp);
    case WM_LBUTTONUP:
        if (IsWindowEnabled() && m_nState != skin::kStateHover) SetState(skin::kStateHover);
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
