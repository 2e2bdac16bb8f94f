// CDrawStateInfoStatic: a status message followed by one to three dots that advance once
// a second (timer 36), over white or a piece of the dialog's background.
#pragma once
#include "skin/Colors.h"
#include "skin/ControlLayout.h"
#include "skin/DrawnStatic.h"
#include <string>

class CDrawStateInfoStatic : public CDrawnStatic {
public:
    static constexpr UINT_PTR kDotsTimerId = 36;
    static constexpr UINT kDotsPeriodMs = 1000;

    CDrawStateInfoStatic();
    ~CDrawStateInfoStatic() override;

    // Layout: a skin::StateAlign (0 and other numbers as SingleLeft).
    void SetAlign(int align) { m_nAlign = align; }
    void SetStateTextColor(COLORREF color);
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
    // Timer 36: one dot more.
    void OnTimer(UINT_PTR id) override;
    void DoPaint(HDC dc, const RECT& rc) override;
    bool DescribeDrawing(const RECT& rc, skin::DrawingKey* key) override;

private:
    COLORREF m_crText = skin::kBlack;
    int m_nDots = 0;
    int m_nAlign = 0;
};
