#include "skin/ImageButton.h"
#include "skin/ControlLayout.h"
#include "skin/MouseTrack.h"
#include "skin/PngResource.h"
#include <windowsx.h>

CImageButton::CImageButton() : m_brBk(::CreateSolidBrush(skin::kWhite)) {}

CImageButton::~CImageButton() = default;

void CImageButton::LoadImages(UINT normal, UINT hover, UINT pressed, UINT disabled) {
    m_bStrip = FALSE;
    LoadPngResource(&m_pImgNormal, normal);
    LoadPngResource(&m_pImgHover, hover);
    LoadPngResource(&m_pImgPressed, pressed);
    LoadPngResource(&m_pImgDisabled, disabled);
}

void CImageButton::LoadStripImage(UINT strip) {
    ReleaseImages();
    m_bStrip = TRUE;
    LoadPngResource(&m_pImgNormal, strip);
}

void CImageButton::ReleaseImages() {
    m_pImgNormal.reset();
    m_pImgHover.reset();
    m_pImgPressed.reset();
    m_pImgDisabled.reset();
}

void CImageButton::SetCaption(const std::wstring& text, COLORREF color, int sizeDelta, int weight) {
    m_strText = text;
    m_crText = color;
    CreateWindowFont(GetParent(), sizeDelta, weight, m_font);
}

BOOL CImageButton::IsCursorInHitRect() const {
    RECT hit = skin::HitRect(GetClientRect(), m_rcInset);
    POINT pt{};
    if (!::GetCursorPos(&pt)) return FALSE;
    ScreenToClient(&pt);
    return ::PtInRect(&hit, pt);
}

void CImageButton::EnableButton(BOOL enable) {
    m_nState = enable ? skin::kStateNormal : skin::kStateDisabled;
    EnableWindow(enable);
    Invalidate(TRUE);
}

// The strip form needs only its one picture; four separate pictures must all be there.
bool CImageButton::ImagesReady() const {
    if (m_bStrip) return m_pImgNormal != nullptr;
    return m_pImgNormal && m_pImgHover && m_pImgPressed && m_pImgDisabled;
}

void CImageButton::DrawPicture(Gdiplus::Graphics& g) {
    const bool enabled = IsWindowEnabled() != FALSE;
    Gdiplus::Image* picture = nullptr;
    skin::ImageRegion src;
    if (m_bStrip) {
        picture = m_pImgNormal.get();
        src = skin::StripFrameSource(static_cast<int>(picture->GetWidth()),
                                     static_cast<int>(picture->GetHeight()), m_nState, enabled);
    } else {
        Gdiplus::Image* slots[] = {m_pImgNormal.get(), m_pImgHover.get(), m_pImgPressed.get(), m_pImgDisabled.get()};
        int index = skin::StatePictureIndex(m_nState, enabled);
        if (index >= 0) {
            picture = slots[index];
            src = {0, 0, static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight())};
        }
    }
    if (picture && src.width > 0) skin::DrawImageRegion(g, picture, src.x, src.y, src.width, src.height, m_rcClient);
}

void CImageButton::DrawCaption() {
    if (m_strText.empty()) return;
    ::SetBkMode(m_memDC.Get(), TRANSPARENT);
    fw::SelectScope selectFont(m_memDC.Get(), m_font.Get());
    ::SetTextColor(m_memDC.Get(), m_crText);
    RECT rc = m_rcClient;
    ::DrawTextW(m_memDC.Get(), m_strText.c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void CImageButton::DrawInto(HDC target) {
    m_rcClient = GetClientRect();
    const int width = m_rcClient.right - m_rcClient.left;
    const int height = m_rcClient.bottom - m_rcClient.top;
    if (!m_bmpMem) {
        m_memDC.Create(target);
        m_bmpMem.Reset(::CreateCompatibleBitmap(target, width, height));
    }
    if (m_memDC && m_bmpMem) {
        fw::SelectScope selectBitmap(m_memDC.Get(), m_bmpMem.Get());
        ::FillRect(m_memDC.Get(), &m_rcClient, m_brBk.Get());
        ::SetBkMode(m_memDC.Get(), TRANSPARENT);
        {
            Gdiplus::Graphics g(m_memDC.Get());
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            if (m_pBkImage) {
                skin::DrawImageRegion(g, m_pBkImage, m_rcBkSrc.left, m_rcBkSrc.top,
                                      m_rcBkSrc.right - m_rcBkSrc.left, m_rcBkSrc.bottom - m_rcBkSrc.top, m_rcClient);
            }
            DrawPicture(g);
        }
        DrawCaption();
        ::BitBlt(target, 0, 0, width, height, m_memDC.Get(), 0, 0, SRCCOPY);
    }
    // Made again at the next draw, so a size change is always picked up.
    m_bmpMem.Reset();
    m_memDC.Reset();
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis || !ImagesReady()) return;
    DrawInto(dis->hDC);
}

void CImageButton::SetState(int state) {
    m_nState = state;
    Invalidate(TRUE);
}

bool CImageButton::PointInClient(LPARAM lp) const {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT client = GetClientRect();
    return ::PtInRect(&client, pt) != FALSE;
}

LRESULT CImageButton::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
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
        if (IsWindowEnabled() && PointInClient(lp) && m_nState != skin::kStateHover) SetState(skin::kStateHover);
        return Default(msg, wp, lp);
    case WM_LBUTTONDOWN:
        if (IsWindowEnabled() && PointInClient(lp) && m_nState != skin::kStatePressed) SetState(skin::kStatePressed);
        return Default(msg, wp, lp);
    case WM_LBUTTONUP:
        if (IsWindowEnabled() && PointInClient(lp) && m_nState != skin::kStateHover) SetState(skin::kStateHover);
        return Default(msg, wp, lp);
    case WM_MOUSELEAVE: {
        LRESULT r = Default(msg, wp, lp);
        if (IsWindowEnabled() && m_nState != skin::kStateNormal) SetState(skin::kStateNormal);
        m_bTracking = FALSE;
        return r;
    }
    case WM_ERASEBKGND:
        if (ImagesReady()) DrawInto(reinterpret_cast<HDC>(wp));
        return TRUE;
    default:
        return Default(msg, wp, lp);
    }
}
