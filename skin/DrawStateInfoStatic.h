// CDrawStateInfoStatic: a status message followed by one to three dots that advance once
// a second (timer 36), over white or a piece of the dialog's background.
#pragma once
#include "skin/Colors.h"
#include "skin/ControlLayout.h"
#include "skin/DrawnStatic.h"
#include <string>

namespace skin {

// One look of a status message by value: what CDrawStateInfoStatic describes and draws for it.
struct StateInfoLook {
    HBRUSH fill = nullptr;                 // lent: the white under everything
    Gdiplus::Image* background = nullptr;  // lent; backgroundId its resource id when known
    UINT backgroundId = 0;
    RECT backgroundSrc{};
    HFONT font = nullptr;                  // lent
    std::wstring text;                     // without the dots
    int dots = 0;
    COLORREF color = kBlack;
    int align = 0;

    void Describe(DrawingKey* key) const;
    void Draw(HDC dc, const RECT& rc) const;
};

}  // namespace skin

class CDrawStateInfoStatic : public CLookDrawnControl<CDrawnStatic, skin::StateInfoLook> {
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
    skin::StateInfoLook CurrentLook(const RECT& rc) override;

protected:
    // Timer 36: one dot more.
    void OnTimer(UINT_PTR id) override;

private:
    COLORREF m_crText = skin::kBlack;
    int m_nDots = 0;
    int m_nAlign = 0;
};
