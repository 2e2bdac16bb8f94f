// CPngButton: an owner-drawn push button showing one of four PNG pictures by state
// (normal, hover, pressed, disabled), optionally over a piece of its dialog's background.
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"
#include <string>

class CPngButton : public CButton {
public:
    CPngButton();
    ~CPngButton() override;

    // Loads the four state pictures (results ignored; a missing one makes the button draw nothing).
    void LoadImages(UINT normal, UINT hover, UINT pressed, UINT disabled);
    // Deletes the state pictures; the owning dialog calls it from its WM_DESTROY.
    void ReleaseImages();
    // Background picture lent by the dialog, and the part of it under the button (picture pixels).
    void SetBkImage(Gdiplus::Image* image) { m_pBkImage = image; }
    void SetBkSrcRect(RECT rc) { m_rcBkSrc = rc; }
    // Optional caption drawn over the picture in a copy of the parent's font.
    void SetCaption(const std::wstring& text, int sizeDelta = 0, int weight = 0);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    int GetState() const { return m_nState; }
    BOOL IsTracking() const { return m_bTracking; }

    // The dialog's scale factor, written directly by the dialog.
    float m_fScale = 1.0f;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void SetState(int state);
    bool AllImagesLoaded() const;
    Gdiplus::Image* ChosenImage() const;

    Gdiplus::Image* m_pBkImage = nullptr;
    RECT m_rcBkSrc{};
    fw::Brush m_brBk;
    fw::ImagePtr m_pImgNormal;
    fw::ImagePtr m_pImgHover;
    fw::ImagePtr m_pImgPressed;
    fw::ImagePtr m_pImgDisabled;
    int m_nState = 1;
    BOOL m_bTracking = FALSE;
    std::wstring m_strText;
    fw::Font m_font;
};
