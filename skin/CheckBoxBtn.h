// CCheckBoxBtn: an auto check box that keeps the system's behaviour (toggle on click or
// space, BN_CLICKED to the dialog) but paints itself: a scaled cell of the check strip
// (PNG 140) and its window text. The system's own drawing is never left visible.
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"

class CCheckBoxBtn : public CButton {
public:
    CCheckBoxBtn();
    ~CCheckBoxBtn() override;

    // Caption font: an unchanged copy of the parent's font (or the default GUI font).
    void InitFontFromParent();
    void SetBkImage(Gdiplus::Image* image) { m_pBkImage = image; }
    void SetBkSrcRect(RECT rc) { m_rcBkSrc = rc; }
    void SetTextColor(COLORREF color) { m_crText = color; }

    // The dialog's scale factor, written directly by the dialog.
    float m_fScale = 1.0f;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnPaint();
    void Paint(HDC target);
    bool EnsureBuffer(HDC target);
    void DrawCheck(Gdiplus::Graphics& g);
    void DrawCaption();
    void RepaintNow();

    fw::ImagePtr m_pCheckImage;
    fw::MemoryDC m_memDC;
    fw::Bitmap m_bmpMem;
    SIZE m_sizeMem{};
    fw::Brush m_brBk;
    RECT m_rcClient{};
    fw::Font m_font;
    COLORREF m_crText = 0x000000;
    Gdiplus::Image* m_pBkImage = nullptr;
    RECT m_rcBkSrc{};
};
