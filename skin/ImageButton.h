// CImageButton: the owner-drawn command button. Four state pictures (or one strip of four
// frames) over a piece of the dialog's background; hover and press change the look only
// inside the client area, and the click area may be smaller than the button (insets).
// It has no scale of its own: its pictures are always drawn whole, and of a look it takes only
// the background.
#pragma once
#include "skin/Colors.h"
#include "skin/StateButton.h"
#include <string>

namespace skin {

// One look of an image button by value: what CImageButton describes and draws for it, so that the
// same drawing can be made without the button (ahead of a show, on another thread).
struct ImageButtonLook {
    HBRUSH fill = nullptr;                 // lent: the button's white, under everything
    Gdiplus::Image* background = nullptr;  // lent; backgroundId its resource id when known
    UINT backgroundId = 0;
    RECT backgroundSrc{};                  // the piece under the button, picture pixels
    HFONT captionFont = nullptr;           // lent
    std::wstring caption;
    COLORREF captionColor = kBlack;
    Gdiplus::Image* picture = nullptr;     // lent; null: none
    UINT pictureId = 0;
    ImageRegion pictureSrc{};              // its part to draw; width 0: none

    void Describe(DrawingKey* key) const;
    // Over the fill, the background piece, the picture, the caption.
    void Draw(HDC dc, const RECT& rc) const;
};

// The look of a button with these inputs showing the whole of `picture`: what CurrentLook gives
// for the button's own (a strip button then shows one frame of it).
ImageButtonLook ImageButtonLookOf(HBRUSH fill, Gdiplus::Image* background, UINT backgroundId, const RECT& backgroundSrc,
                                  HFONT captionFont, const std::wstring& caption, COLORREF captionColor,
                                  Gdiplus::Image* picture, UINT pictureId);

}  // namespace skin

class CImageButton : public CLookDrawnControl<CStateButton, skin::ImageButtonLook> {
public:
    CImageButton();
    ~CImageButton() override;

    // Four separate state pictures (clears the strip form).
    void LoadImages(UINT normal, UINT hover, UINT pressed, UINT disabled);
    // One picture with the four state frames side by side (normal, hover, pressed, disabled).
    void LoadStripImage(UINT strip);
    // Insets of the click area from the left, top, right and bottom client edges.
    void SetHitInsets(RECT insets) { m_rcInset = insets; }
    // Whether the cursor lies in the click area (the client shrunk by the insets).
    BOOL IsCursorInHitRect() const;
    // TRUE: normal look and enabled; FALSE: disabled look and disabled. Repaints.
    void EnableButton(BOOL enable);
    // Optional caption in a copy of the parent's font, drawn in `color` in every state.
    void SetCaption(const std::wstring& text, COLORREF color = skin::kBlack, int sizeDelta = 0, int weight = 0);

protected:
    bool LookFollowsPoint(LPARAM lp) const override;
    bool ReadyToPaint() const override;

public:
    skin::ImageButtonLook CurrentLook(const RECT& rc) override;

private:

    RECT m_rcInset{};
    BOOL m_bStrip = FALSE;
    COLORREF m_crText = skin::kBlack;
};
