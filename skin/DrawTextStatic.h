// CDrawTextStatic: a static that paints its window text in one of eight layouts, with a
// normal and a hover colour, over a fill colour or a piece of the dialog's background.
// The dialog drives the hover look (UpdateHover) and the clicks (HitTest).
#pragma once
#include "skin/Colors.h"
#include "skin/ControlLayout.h"
#include "skin/DrawnStatic.h"

class CDrawTextStatic : public CDrawnStatic {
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

    // The background is the dialog's own, painted at the control's place as the dialog paints
    // it around the control, instead of a piece of the picture stretched on its own: no seam
    // where the two meet, however the dialog stretches its picture.
    void SetParentBackground(bool on) {
        m_bParentBackground = on;
        ForgetDrawings();
    }

protected:
    void DoPaint(HDC dc, const RECT& rc) override;
    bool DescribeDrawing(const RECT& rc, skin::DrawingKey* key) override;

private:
    COLORREF FillColor() const;
    // The control's window rectangle in its parent's client coordinates.
    RECT PlaceInParent() const;
    void PaintParentBackground(HDC dc) const;

    COLORREF m_crNormal = skin::kBlack;
    COLORREF m_crHover = skin::kLinkHover;
    COLORREF m_crBk = skin::kWhite;
    BOOL m_bHover = FALSE;
    int m_nFormat = 0;
    bool m_bParentBackground = false;
};
