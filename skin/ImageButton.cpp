#include "skin/ImageButton.h"
#include "skin/ControlLayout.h"
#include "skin/PngResource.h"
#include <windowsx.h>

// The erase paints the button too, so the system never erases it with its own brush.
CImageButton::CImageButton() : CStateButton(skin::EraseAnswer::Paint) {}

CImageButton::~CImageButton() = default;

void CImageButton::LoadImages(UINT normal, UINT hover, UINT pressed, UINT disabled) {
    m_bStrip = FALSE;
    CStateButton::LoadImages(normal, hover, pressed, disabled);
}

void CImageButton::LoadStripImage(UINT strip) {
    ReleaseImages();
    m_bStrip = TRUE;
    m_loadedIds[0] = LoadPngResource(&m_pImgNormal, strip) ? strip : 0;
}

void CImageButton::SetCaption(const std::wstring& text, COLORREF color, int sizeDelta, int weight) {
    m_crText = color;
    SetCaptionText(text, sizeDelta, weight);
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

bool CImageButton::LookFollowsPoint(LPARAM lp) const {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT client = GetClientRect();
    return ::PtInRect(&client, pt) != FALSE;
}

// The strip form needs only its one picture; four separate pictures must all be there.
bool CImageButton::ReadyToPaint() const {
    if (m_bStrip) return m_pImgNormal != nullptr;
    return AllImagesLoaded();
}

Gdiplus::Image* CImageButton::LookPicture(skin::ImageRegion* src) {
    Gdiplus::Image* picture = m_bStrip ? m_pImgNormal.get() : StatePicture();
    if (!picture) return nullptr;
    const int width = static_cast<int>(picture->GetWidth());
    const int height = static_cast<int>(picture->GetHeight());
    *src = skin::ImageRegion{0, 0, width, height};
    if (m_bStrip) *src = skin::StripFrameSource(width, height, m_nState, IsWindowEnabled() != FALSE);
    return picture;
}

void CImageButton::DrawPicture(Gdiplus::Graphics& g, const RECT& rc) {
    skin::ImageRegion src;
    Gdiplus::Image* picture = LookPicture(&src);
    if (picture && src.width > 0) skin::DrawImageRegion(g, picture, src.x, src.y, src.width, src.height, rc);
}

bool CImageButton::DescribeDrawing(const RECT& rc, skin::DrawingKey* key) {
    DescribeBackgroundAndCaption(key);
    key->Share(m_crText);
    skin::ImageRegion src;
    Gdiplus::Image* picture = LookPicture(&src);
    key->LookPicture(picture, m_bStrip ? m_loadedIds[0] : StatePictureId());
    key->Look(src.x, src.y, src.width, src.height);
    key->KeepForProcess();
    return true;
}

void CImageButton::DoPaint(HDC dc, const RECT& rc) {
    ::FillRect(dc, &rc, m_brBk.Get());
    ::SetBkMode(dc, TRANSPARENT);
    {
        Gdiplus::Graphics g(dc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        DrawBackground(g, rc);
        DrawPicture(g, rc);
    }
    DrawCaption(dc, rc, m_crText);
}
