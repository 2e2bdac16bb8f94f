/*
 * Gathers a button's state picture, background piece and caption into a PngButtonLook, which can
 * then describe itself as a drawing key or paint itself. CurrentLook passes the button's own
 * fields to PngButtonLookOf, which needs no button, so equal inputs give the same look by either
 * route. The look only borrows its brush, font and images, so these must outlive it.
 */
#include "skin/PngButton.h"
#include "skin/ControlLayout.h"
#include "skin/PngResource.h"

CPngButton::CPngButton() : CLookDrawnControl(skin::EraseAnswer::System) {}

CPngButton::~CPngButton() = default;

void CPngButton::SetCaption(const std::wstring& text, int sizeDelta, int weight) {
    SetCaptionText(text, sizeDelta, weight);
}

// The scale only decides whether an enlarged picture is trimmed.
void CPngButton::TakeLook(const skin::Look& look) {
    CStateButton::TakeLook(look);
    // With a scale of 1.5 and untrimmedPictures set this stores 1.0, so PngButtonSource is asked
    // for the whole picture.
    m_fScale = skin::PngButtonPictureScale(look);
}

skin::PngButtonLook CPngButton::CurrentLook(const RECT&) {
    Gdiplus::Image* picture = StatePicture();
    return skin::PngButtonLookOf(m_brBk.Get(), m_pBkImage, m_bkPictureId, m_rcBkSrc, CaptionFont(), CaptionText(),
                                 picture, StatePictureId(), m_fScale, m_nState, IsWindowEnabled() != FALSE);
}

skin::PngButtonLook skin::PngButtonLookOf(HBRUSH fill, Gdiplus::Image* background, UINT backgroundId,
                                          const RECT& backgroundSrc, HFONT captionFont, const std::wstring& caption,
                                          Gdiplus::Image* picture, UINT pictureId, float pictureScale, int state,
                                          bool enabled) {
    PngButtonLook look;
    look.fill = fill;
    look.background = background;
    look.backgroundId = backgroundId;
    look.backgroundSrc = backgroundSrc;
    look.captionFont = captionFont;
    look.caption = caption;
    look.picture = picture;
    look.pictureId = pictureId;
    look.captionColor = PngButtonCaptionColor(state, enabled);
    if (picture)
        look.pictureSrc = PngButtonSource(static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()), pictureScale);
    return look;
}

void skin::PngButtonLook::Describe(DrawingKey* key) const {
    DescribeBackgroundAndCaption(key, background, backgroundId, backgroundSrc, captionFont, caption);
    key->ShareBrush(fill);
    key->LookPicture(picture, pictureId);
    // Draw skips the caption when there is no picture, so the caption colour and source region
    // cannot change the pixels then and stay out of the key.
    if (picture) {
        key->Look(pictureSrc.x, pictureSrc.y, pictureSrc.width, pictureSrc.height);
        key->Look(captionColor);
    }
    key->KeepForProcess();
}

// Without background picture the button lies on its fill; an enlarged picture leaves out its
// last column and row.
void skin::PngButtonLook::Draw(HDC dc, const RECT& rc) const {
    {
        // The inner scope destroys the Graphics, finishing its output, before the caption is drawn
        // on the same DC.
        Gdiplus::Graphics g(dc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        if (background) DrawImageRegion(g, background, backgroundSrc, rc);
        else ::FillRect(dc, &rc, fill);
        // pictureSrc holds a width and height where backgroundSrc holds edges, hence the other
        // overload.
        if (picture) DrawImageRegion(g, picture, pictureSrc.x, pictureSrc.y, pictureSrc.width, pictureSrc.height, rc);
    }
    if (picture) DrawButtonCaption(dc, rc, caption, captionFont, captionColor);
}
