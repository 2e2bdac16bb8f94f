// CCheckBoxBtn: an auto check box that keeps the system's behaviour (toggle on click or
// space, BN_CLICKED to the dialog) but paints itself: a scaled cell of the check strip
// (PNG 140) and its window text. The system's own drawing is never left visible.
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"
#include "skin/BufferedControl.h"
#include "skin/Colors.h"

class CCheckBoxBtn : public CBufferedControl<CButton> {
public:
    CCheckBoxBtn();
    ~CCheckBoxBtn() override;

    // Caption font: an unchanged copy of the parent's font (or the default GUI font).
    void InitFontFromParent();
    void SetTextColor(COLORREF color) { m_crText = color; }

    // The dialog's scale factor, taken with the look.
    float m_fScale = 1.0f;

protected:
    // Background, scale and caption font.
    void TakeLook(const skin::Look& look) override;
    void DoPaint(HDC dc, const RECT& rc) override;
    bool DescribeDrawing(const RECT& rc, skin::DrawingKey* key) override;
    LRESULT ControlProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void DrawCheck(Gdiplus::Graphics& g, const RECT& rc);
    void DrawCaption(HDC dc, const RECT& rc);
    // Loads the check strip if it is not loaded yet (again at every paint while it is missing).
    bool EnsureCheckImage();

    fw::ImagePtr m_pCheckImage;
    fw::Brush m_brBk;
    fw::Font m_font;
    COLORREF m_crText = skin::kBlack;
};
