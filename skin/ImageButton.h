// CImageButton: the owner-drawn command button. Four state pictures (or one strip of four
// frames) over a piece of the dialog's background; hover and press change the look only
// inside the client area, and the click area may be smaller than the button (insets).
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"
#include <string>

class CImageButton : public CButton {
public:
    CImageButton();
    ~CImageButton() override;

    // Four separate state pictures (clears the strip form).
    void LoadImages(UINT normal, UINT hover, UINT pressed, UINT disabled);
    // One picture with the four state frames side by side (normal, hover, pressed, disabled).
    void LoadStripImage(UINT strip);
    void ReleaseImages();
    void SetBkImage(Gdiplus::Image* image) { m_pBkImage = image; }
    void SetBkSrcRect(RECT rc) { m_rcBkSrc = rc; }
    // Insets of the click area from the left, top, right and bottom client edges.
    void SetHitInsets(RECT insets) { m_rcInset = insets; }
    // Whether the cursor lies in the click area (the client shrunk by the insets).
    BOOL IsCursorInHitRect() const;
    // TRUE: normal look and enabled; FALSE: disabled look and disabled. Repaints.
    void EnableButton(BOOL enable);
    // Optional caption in a copy of the parent's font, drawn in `color` in every state.
    void SetCaption(const std::wstring& text, COLORREF color = 0x000000, int sizeDelta = 0, int weight = 0);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    int GetState() const { return m_nState; }
    BOOL IsTracking() const { return m_bTracking; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void DrawInto(HDC target);
    void DrawPicture(Gdiplus::Graphics& g);
    void DrawCaption();
    bool ImagesReady() const;
    void SetState(int state);
    bool PointInClient(LPARAM lp) const;

    Gdiplus::Image* m_pBkImage = nullptr;
    RECT m_rcBkSrc{};
    fw::Brush m_brBk;
    fw::MemoryDC m_memDC;
    fw::Bitmap m_bmpMem;
    RECT m_rcClient{};
    fw::ImagePtr m_pImgNormal;
    fw::ImagePtr m_pImgHover;
    fw::ImagePtr m_pImgPressed;
    fw::ImagePtr m_pImgDisabled;
    int m_nState = 1;
    BOOL m_bTracking = FALSE;
    std::wstring m_strText;
    fw::Font m_font;
    RECT m_rcInset{};
    BOOL m_bStrip = FALSE;
    COLORREF m_crText = 0x000000;
};
