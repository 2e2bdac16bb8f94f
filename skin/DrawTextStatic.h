// CDrawTextStatic: a static that paints its window text in one of eight layouts, with a
// normal and a hover colour, over a fill colour or a piece of the dialog's background.
// The dialog drives the hover look (UpdateHover) and the clicks (HitTest).
#pragma once
#include "skin/Colors.h"
#include "skin/ControlLayout.h"
#include "skin/DrawnStatic.h"
#include <string>

namespace skin {

// One look of a drawn text by value: what CDrawTextStatic describes and draws for it.
struct DrawTextLook {
    HBRUSH fill = nullptr;                 // lent: the fill colour's brush
    Gdiplus::Image* background = nullptr;  // lent; backgroundId its resource id when known
    UINT backgroundId = 0;
    RECT backgroundSrc{};
    // The dialog's own background under the static instead of a piece of the picture: the
    // dialog paints it (window), or the dialog's stretched picture as it keeps it (picture)
    // is copied from the static's place.
    struct ParentBackground {
        bool on = false;
        HWND window = nullptr;
        HBITMAP picture = nullptr;  // lent, used without window
        RECT client{};              // the dialog's client rectangle
        RECT place{};               // the static's place in it
    } parent;
    HFONT font = nullptr;  // lent
    std::wstring text;
    int format = 0;
    COLORREF normal = kBlack;
    COLORREF hover = kLinkHover;
    bool hovered = false;

    void Describe(DrawingKey* key) const;
    void Draw(HDC dc, const RECT& rc) const;
};

}  // namespace skin

class CDrawTextStatic : public CLookDrawnControl<CDrawnStatic, skin::DrawTextLook> {
public:
    CDrawTextStatic() = default;
    ~CDrawTextStatic() override;

    // Layout: a skin::TextFormat (other numbers: background only).
    void SetFormat(int format) { m_nFormat = format; }
    // Fill colour; only the first paint reads it.
    void SetBkFillColor(COLORREF color) { m_crBk = color; }
    void SetTextColors(COLORREF normal, COLORREF hover) { m_crNormal = normal; m_crHover = hover; }
    // Hover follows whether the screen point lies in the window rectangle; repaints on change.
    void UpdateHover(POINT screenPoint);
    // Whether the screen point lies in the window rectangle.
    BOOL HitTest(POINT screenPoint) const;

    BOOL IsHover() const { return m_bHover; }
    skin::DrawTextLook CurrentLook(const RECT& rc) override;

    // The background is the dialog's own, painted at the control's place as the dialog paints
    // it around the control, instead of a piece of the picture stretched on its own: no seam
    // where the two meet, however the dialog stretches its picture.
    void SetParentBackground(bool on) {
        m_bParentBackground = on;
        ForgetDrawings();
    }

private:
    // The control's window rectangle in its parent's client coordinates.
    RECT PlaceInParent() const;

    COLORREF m_crNormal = skin::kBlack;
    COLORREF m_crHover = skin::kLinkHover;
    COLORREF m_crBk = skin::kWhite;
    BOOL m_bHover = FALSE;
    int m_nFormat = 0;
    bool m_bParentBackground = false;
};
