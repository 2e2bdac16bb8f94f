/*
 * Draws a static's text over a fill, a picture piece or the parent's own background. CurrentLook
 * gathers the control's state into a DrawTextLook, Describe turns that into a cache key and Draw
 * paints it, background first and text last. The parent drives hovering through UpdateHover, which
 * repaints only when the answer changes.
 */
#include "skin/DrawTextStatic.h"
#include "skin/BufferedPaint.h"
#include "skin/ControlLayout.h"
#include "skin/PairGeometry.h"
#include "skin/PngResource.h"
#include <string>

CDrawTextStatic::~CDrawTextStatic() = default;

void CDrawTextStatic::UpdateHover(POINT screenPoint) {
    BOOL hover = HitTest(screenPoint);
    if (hover == m_bHover) return;
    m_bHover = hover;
    Invalidate(TRUE);
}

BOOL CDrawTextStatic::HitTest(POINT screenPoint) const {
    RECT rc = GetWindowRect();
    // PtInRect takes in the left and top edges but not the right and bottom: a window from x 10 to
    // 50 is hit at 49, not at 50.
    return ::PtInRect(&rc, screenPoint) ? TRUE : FALSE;
}

RECT CDrawTextStatic::PlaceInParent() const {
    // Mapping two points from the null window converts both corners from screen to parent
    // coordinates.
    RECT rc = GetWindowRect();
    ::MapWindowPoints(nullptr, GetParent(), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

skin::DrawTextLook CDrawTextStatic::CurrentLook(const RECT&) {
    // The fill is the colour of the brush once the first paint has made it, and then stays.
    if (!m_brBk) m_brBk.Reset(::CreateSolidBrush(m_crBk));
    skin::DrawTextLook look;
    look.fill = m_brBk.Get();
    look.background = m_pBkImage;
    look.backgroundId = m_bkPictureId;
    look.backgroundSrc = m_rcBkSrc;
    if (m_bParentBackground) {
        look.parent.on = true;
        look.parent.window = GetParent();
        ::GetClientRect(look.parent.window, &look.parent.client);
        look.parent.place = PlaceInParent();
    }
    look.font = m_font.Get();
    look.text = GetWindowText();
    look.format = m_nFormat;
    look.normal = m_crNormal;
    look.hover = m_crHover;
    look.hovered = m_bHover != FALSE;
    return look;
}

void skin::DrawTextLook::Describe(DrawingKey* key) const {
    DescribeBackgroundAndText(key, background, backgroundId, backgroundSrc, font, text);
    // Both colours are shared inputs and only the hovered flag is a look, so hovering switches
    // between two drawings without dropping either.
    key->Share(format);
    key->Share(normal);
    key->Share(hover);
    key->ShareBrush(fill);
    key->Look(hovered);
    if (parent.on) {
        // The dialog's background there: its picture (above), its client size and our place.
        key->Share(parent.client);
        key->Share(parent.place);
    }
    key->KeepForProcess();
}

void skin::DrawTextLook::Draw(HDC dc, const RECT& rc) const {
    RECT client = rc;
    ::FillRect(dc, &client, fill);
    ::SetBkMode(dc, TRANSPARENT);
    if (parent.on) {
        if (parent.window) {
            // For a static at (30, 40) the origin moves by (-30, -40), so the parent's pixel there
            // lands at our (0, 0). The old origin must return before the text is drawn in our own
            // coordinates.
            POINT old{};
            ::OffsetViewportOrgEx(dc, -parent.place.left, -parent.place.top, &old);
            ::SendMessageW(parent.window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
        } else if (parent.picture) {
            fw::MemoryDC mem(dc);
            if (mem) {
                fw::SelectScope select(mem.Get(), parent.picture);
                ::BitBlt(dc, client.left, client.top, RectWidth(client), RectHeight(client), mem.Get(),
                         parent.place.left, parent.place.top, SRCCOPY);
            }
        }
    } else if (background) {
        DrawImageRegion(dc, background, backgroundSrc, client, true);
    }

    fw::SelectScope selectFont(dc, font);
    ::SetTextColor(dc, hovered ? hover : normal);
    const TextLayout layout = DrawTextFormatLayout(format);
    // The background is already painted here, so an unknown format still leaves a filled control.
    if (!layout.draw) return;
    DrawLaidOutText(dc, text, &client, layout);
}
