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

skin::ImageButtonLook CImageButton::CurrentLook() {
    skin::ImageButtonLook look;
    look.background = m_pBkImage;
    look.backgroundId = m_bkPictureId;
    look.backgroundSrc = m_rcBkSrc;
    look.captionFont = CaptionFont();
    look.caption = CaptionText();
    look.captionColor = m_crText;
    look.picture = LookPicture(&look.pictureSrc);
    look.pictureId = m_bStrip ? m_loadedIds[0] : StatePictureId();
    return look;
}

bool CImageButton::DescribeDrawing(const RECT& rc, skin::DrawingKey* key) {
    CurrentLook().Describe(key);
    return true;
}

void CImageButton::DoPaint(HDC dc, const RECT& rc) { CurrentLook().Draw(dc, rc, m_brBk.Get()); }

void skin::ImageButtonLook::Describe(DrawingKey* key) const {
    DescribeBackgroundAndCaption(key, background, backgroundId, backgroundSrc, captionFont, caption);
    key->Share(captionColor);
    key->LookPicture(picture, pictureId);
    key->Look(pictureSrc.x, pictureSrc.y, pictureSrc.width, pictureSrc.height);
    key->KeepForProcess();
}

void skin::ImageButtonLook::Draw(HDC dc, const RECT& rc, HBRUSH fill) const {
    ::FillRect(dc, &rc, fill);
    ::SetBkMode(dc, TRANSPARENT);
    {
        Gdiplus::Graphics g(dc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        if (background) DrawImageRegion(g, background, backgroundSrc, rc);
        if (picture && pictureSrc.width > 0)
            DrawImageRegion(g, picture, pictureSrc.x, pictureSrc.y, pictureSrc.width, pictureSrc.height, rc);
    }
    DrawButtonCaption(dc, rc, caption, captionFont, captionColor);
}
