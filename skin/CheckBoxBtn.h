// CCheckBoxBtn: an auto check box that keeps the system's behaviour (toggle on click or
// space, BN_CLICKED to the dialog) but paints itself: a scaled cell of the check strip
// (PNG 140) and its window text. The system's own drawing is never left visible.
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"
#include "skin/BufferedControl.h"
#include "skin/Colors.h"
#include <string>

namespace skin {

// One look of a check box by value: what CCheckBoxBtn describes and draws for it.
struct CheckBoxLook {
    HBRUSH fill = nullptr;                 // lent: the white under everything
    Gdiplus::Image* background = nullptr;  // lent; backgroundId its resource id when known
    UINT backgroundId = 0;
    RECT backgroundSrc{};
    Gdiplus::Image* strip = nullptr;       // lent: the check strip; null: only the background
    UINT stripId = 0;
    float scale = 1.0f;
    int check = BST_UNCHECKED;
    HFONT font = nullptr;                  // lent
    COLORREF textColor = kBlack;
    std::wstring text;

    void Describe(DrawingKey* key) const;
    void Draw(HDC dc, const RECT& rc) const;
};

}  // namespace skin

class CCheckBoxBtn : public CLookDrawnControl<CBufferedControl<CButton>, skin::CheckBoxLook> {
public:
    CCheckBoxBtn();
    ~CCheckBoxBtn() override;

    // Caption font: an unchanged copy of the parent's font (or the default GUI font).
    void InitFontFromParent();
    void SetTextColor(COLORREF color) { m_crText = color; }
    // The check strip is loaded first, as the paint would load it, so the look names the picture drawn.
    skin::CheckBoxLook CurrentLook(const RECT& rc) override;

    // The dialog's scale factor, taken with the look.
    float m_fScale = 1.0f;

protected:
    // Background, scale and caption font.
    void TakeLook(const skin::Look& look) override;
    LRESULT ControlProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // Loads the check strip if it is not loaded yet (again at every paint while it is missing).
    bool EnsureCheckImage();

    fw::ImagePtr m_pCheckImage;
    fw::Brush m_brBk;
    fw::Font m_font;
    COLORREF m_crText = skin::kBlack;
};
