// CDrawStateInfoStatic: a status message followed by one to three dots that advance once
// a second (timer 36), over white or a piece of the dialog's background.
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"
#include <string>

class CDrawStateInfoStatic : public CStatic {
public:
    static constexpr UINT_PTR kDotsTimerId = 36;

    CDrawStateInfoStatic();
    ~CDrawStateInfoStatic() override;

    void SetFontSize(int sizeDelta, int weight);
    // Layout number 1-6 (0 and others as 1).
    void SetAlign(int align) { m_nAlign = align; }
    void SetStateTextColor(COLORREF color);
    void SetBkImage(Gdiplus::Image* image) { m_pBkImage = image; }
    void SetBkSrcRect(RECT rc) { m_rcBkSrc = rc; }
    // Dots advance every second from now on.
    void StartAnimation();
    // Stops the dots and shows the bare text.
    void StopAnimation();
    // Restarts the count from 0; the timer keeps running.
    void ResetAnimation();

    int GetDots() const { return m_nDots; }
    // The text as painted: the window text and the dots.
    std::wstring DisplayText() const;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnPaint();
    void Paint(HDC target);
    void DrawContent(HDC dc);

    fw::Brush m_brBk;
    RECT m_rcClient{};
    fw::Font m_font;
    COLORREF m_crText = 0x000000;
    int m_nDots = 0;
    int m_nAlign = 0;
    Gdiplus::Image* m_pBkImage = nullptr;
    RECT m_rcBkSrc{};
};
