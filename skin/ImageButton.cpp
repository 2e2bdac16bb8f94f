/*
 * Gathers a button's current inputs into one look, which both names its kept drawing and paints
 * it. CurrentLook picks the state's picture, or the one strip, and ImageButtonLookOf fills the
 * look; Describe writes the key and Draw the pixels. Whatever Draw reads must also reach Describe,
 * or a stale drawing would be copied. The look only borrows its handles and pictures, so they must
 * outlive it.
 */
#include "skin/ImageButton.h"
#include "skin/ControlLayout.h"
#include "skin/PngResource.h"
#include <windowsx.h>

// The erase paints the button too, so the system never erases it with its own brush.
CImageButton::CImageButton() : CLookDrawnControl(skin::EraseAnswer::Paint) {}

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
    // PtInRect leaves out the right and bottom edges: a client 100 wide with insets of 10 takes x
    // from 10 to 89.
    return ::PtInRect(&hit, pt);
}

void CImageButton::EnableButton(BOOL enable) {
    // Set before EnableWindow, which sends WM_ENABLE before it returns, so handlers already see
    // the new state.
    m_nState = enable ? skin::kStateNormal : skin::kStateDisabled;
    EnableWindow(enable);
    Invalidate(TRUE);
}

bool CImageButton::LookFollowsPoint(LPARAM lp) const {
    // The signed macros keep points left of or above the client negative, as they come under mouse
    // capture.
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT client = GetClientRect();
    return ::PtInRect(&client, pt) != FALSE;
}

// The strip form needs only its one picture; four separate pictures must all be there.
bool CImageButton::ReadyToPaint() const {
    if (m_bStrip) return m_pImgNormal != nullptr;
    return AllImagesLoaded();
}

skin::ImageButtonLook CImageButton::CurrentLook(const RECT&) {
    Gdiplus::Image* picture = m_bStrip ? m_pImgNormal.get() : StatePicture();
    skin::ImageButtonLook look =
        skin::ImageButtonLookOf(m_brBk.Get(), m_pBkImage, m_bkPictureId, m_rcBkSrc, CaptionFont(), CaptionText(),
                                m_crText, picture, m_bStrip ? m_loadedIds[0] : StatePictureId());
    // pictureSrc still spans the whole strip here, giving the helper its size; the result is one
    // state's frame.
    if (picture && m_bStrip)
        look.pictureSrc = skin::StripFrameSource(look.pictureSrc.width, look.pictureSrc.height, m_nState,
                                                 IsWindowEnabled() != FALSE);
    return look;
}

skin::ImageButtonLook skin::ImageButtonLookOf(HBRUSH fill, Gdiplus::Image* background, UINT backgroundId,
                                              const RECT& backgroundSrc, HFONT captionFont, const std::wstring& caption,
                                              COLORREF captionColor, Gdiplus::Image* picture, UINT pictureId) {
    ImageButtonLook look;
    look.fill = fill;
    look.background = background;
    look.backgroundId = backgroundId;
    look.backgroundSrc = backgroundSrc;
    look.captionFont = captionFont;
    look.caption = caption;
    look.captionColor = captionColor;
    if (picture) {
        look.picture = picture;
        look.pictureId = pictureId;
        look.pictureSrc = ImageRegion{0, 0, static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight())};
    }
    return look;
}

void skin::ImageButtonLook::Describe(DrawingKey* key) const {
    DescribeBackgroundAndCaption(key, background, backgroundId, backgroundSrc, captionFont, caption);
    key->Share(captionColor);
    key->LookPicture(picture, pictureId);
    // Frames of one strip share picture and id, so this rectangle alone tells their looks apart.
    key->Look(pictureSrc.x, pictureSrc.y, pictureSrc.width, pictureSrc.height);
    key->ShareBrush(fill);
    // Last, since it copies byValue as it stands: an input taken by address afterwards would go
    // unnoticed.
    key->KeepForProcess();
}

void skin::ImageButtonLook::Draw(HDC dc, const RECT& rc) const {
    ::FillRect(dc, &rc, fill);
    ::SetBkMode(dc, TRANSPARENT);
    {
        // The block destroys the Graphics, and so flushes it, before the caption is drawn on the
        // same dc.
        Gdiplus::Graphics g(dc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        if (background) DrawImageRegion(g, background, backgroundSrc, rc);
        if (picture && pictureSrc.width > 0)
            DrawImageRegion(g, picture, pictureSrc.x, pictureSrc.y, pictureSrc.width, pictureSrc.height, rc);
    }
    DrawButtonCaption(dc, rc, caption, captionFont, captionColor);
}
