// CPngButton: an owner-drawn push button showing one of four PNG pictures by state
// (normal, hover, pressed, disabled), optionally over a piece of its dialog's background.
// Its look follows the mouse wherever the button's messages say it is.
#pragma once
#include "skin/StateButton.h"
#include <string>

namespace skin {

// One look of a PNG button by value: what CPngButton describes and draws for it, so that the
// same drawing can be made without the button (ahead of a show, on another thread).
struct PngButtonLook {
    HBRUSH fill = nullptr;                 // lent: the button's white, without background picture
    Gdiplus::Image* background = nullptr;  // lent; backgroundId its resource id when known
    UINT backgroundId = 0;
    RECT backgroundSrc{};                  // the piece under the button, picture pixels
    HFONT captionFont = nullptr;           // lent
    std::wstring caption;
    COLORREF captionColor = kBlack;
    Gdiplus::Image* picture = nullptr;     // lent; null: only the background
    UINT pictureId = 0;
    ImageRegion pictureSrc{};              // its part to draw (an enlarged picture is trimmed)

    void Describe(DrawingKey* key) const;
    // The background piece (or the fill), the picture, the caption.
    void Draw(HDC dc, const RECT& rc) const;
};

// The look of a button with these inputs, whose state shows `picture` at `pictureScale` (1.0:
// drawn whole): what CurrentLook gives for the button's own.
PngButtonLook PngButtonLookOf(HBRUSH fill, Gdiplus::Image* background, UINT backgroundId, const RECT& backgroundSrc,
                              HFONT captionFont, const std::wstring& caption, Gdiplus::Image* picture, UINT pictureId,
                              float pictureScale, int state, bool enabled);
// The scale a button of the dialog's look draws its pictures at.
inline float PngButtonPictureScale(const Look& look) { return look.untrimmedPictures ? 1.0f : look.scale; }

}  // namespace skin

class CPngButton : public CLookDrawnControl<CStateButton, skin::PngButtonLook> {
public:
    CPngButton();
    ~CPngButton() override;

    // Optional caption drawn over the picture in a copy of the parent's font.
    void SetCaption(const std::wstring& text, int sizeDelta = 0, int weight = 0);

    skin::PngButtonLook CurrentLook(const RECT& rc) override;

    // The dialog's scale factor, taken with the look (1.0 for a look with untrimmed pictures).
    float m_fScale = 1.0f;

protected:
    void TakeLook(const skin::Look& look) override;
    bool ReadyToPaint() const override { return AllImagesLoaded(); }
};
