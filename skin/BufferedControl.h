// CBufferedControl: the one paint path of the drawn controls. It answers WM_ERASEBKGND,
// WM_PAINT and WM_PRINTCLIENT, and the owner-draw request of an owner-drawn button, by
// drawing DoPaint into an off-screen bitmap and copying it to the target. A control that
// describes its drawing (DescribeDrawing) keeps the bitmap of each look it has drawn and only
// copies it while nothing the drawing reads has changed.
// It also holds the piece of the dialog's background picture that the control lies on, and
// takes the dialog's look (SetLook) in one call.
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"
#include "skin/BufferedPaint.h"
#include "skin/DrawingCache.h"
#include "skin/Look.h"
#include "skin/PngResource.h"

namespace skin {

// Who paints the client on WM_PAINT and WM_PRINTCLIENT.
enum class PaintAnswer {
    Self,       // the control, through DoPaint
    OwnerDraw,  // the system's button procedure, which asks the dialog to draw the item (DrawItem)
};

// What the control does with WM_ERASEBKGND.
enum class EraseAnswer {
    System,   // the system's procedure answers it
    Nothing,  // reports the background erased and draws nothing: the paint covers the client
    Paint,    // paints the control into the erase DC and reports the background erased
};

}  // namespace skin

template <class TBase>
class CBufferedControl : public TBase, public skin::LookedControl {
public:
    // Owner-draw request reflected by the dialog: the item rectangle, through the buffer.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        if (!dis || !ReadyToPaint()) return;
        PaintInto(dis->hDC, dis->rcItem);
    }

    // Background picture lent by the dialog, and the part of it under the control (picture pixels).
    // The same pointer may come back for another picture, so the kept drawings go either way.
    // `pictureId`, the picture's resource id when it is one unchanged, lets every window of the
    // process share the drawings made over it.
    void SetBkImage(Gdiplus::Image* image, UINT pictureId = 0) {
        m_pBkImage = image;
        m_bkPictureId = image ? pictureId : 0;
        ForgetDrawings();
    }
    void SetBkSrcRect(RECT rc) { m_rcBkSrc = rc; }
    // How many finished drawings the control keeps (one per look drawn since the last change).
    size_t KeptDrawings() const { return m_drawings.Count(); }

protected:
    CBufferedControl(skin::PaintAnswer paint, skin::EraseAnswer erase) : m_paint(paint), m_erase(erase) {}

    // The background of the look; the control classes take the rest of it.
    void TakeLook(const skin::Look& look) override { SetBkImage(look.background, look.backgroundId); }

    // Draws the whole control into `dc` (the off-screen bitmap); `rc` is the control's rectangle.
    virtual void DoPaint(HDC dc, const RECT& rc) = 0;
    // False: nothing is drawn at all and the target keeps what it holds.
    virtual bool ReadyToPaint() const { return true; }
    // Fills *key with everything DoPaint reads for `rc`; false: the drawing is not kept.
    // Handles whose value a new object may take again (pictures, fonts) also call ForgetDrawings
    // when they are replaced.
    virtual bool DescribeDrawing(const RECT& rc, skin::DrawingKey* key) { return false; }
    void ForgetDrawings() { m_drawings.Clear(); }
    // Every message but the paint trio; the default gives it to the system's procedure.
    virtual LRESULT ControlProc(UINT msg, WPARAM wp, LPARAM lp) { return this->Default(msg, wp, lp); }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) final {
        switch (msg) {
        case WM_ERASEBKGND:
            if (m_erase == skin::EraseAnswer::System) break;
            if (m_erase == skin::EraseAnswer::Paint) PaintClient(reinterpret_cast<HDC>(wp));
            return TRUE;
        case WM_PAINT:
            // A redraw sent from another thread can follow the queue's own paint: with nothing
            // left to paint, the DC is clipped to nothing and drawing would only cost time.
            if (!::GetUpdateRect(this->m_hWnd, nullptr, FALSE)) {
                fw::PaintDC validate(this->m_hWnd);
                return 0;
            }
            if (m_paint == skin::PaintAnswer::OwnerDraw) return this->Default(msg, wp, lp);
            {
                fw::PaintDC dc(this->m_hWnd);
                PaintClient(dc.Get());
            }
            return 0;
        case WM_PRINTCLIENT:
            if (m_paint == skin::PaintAnswer::OwnerDraw) return this->Default(msg, wp, lp);
            PaintClient(reinterpret_cast<HDC>(wp));
            return 0;
        default:
            break;
        }
        return ControlProc(msg, wp, lp);
    }

    // The kept drawings go with the window.
    void OnDestroy() override {
        TBase::OnDestroy();
        ForgetDrawings();
    }

    // The background region stretched over `rc`; nothing without background picture.
    void DrawBackground(Gdiplus::Graphics& g, const RECT& rc) const {
        if (m_pBkImage) skin::DrawImageRegion(g, m_pBkImage, m_rcBkSrc, rc);
    }

    // Repaints at once (after the system's procedure may have drawn over the control).
    void RepaintNow() {
        if (::IsWindowVisible(this->m_hWnd))
            ::RedrawWindow(this->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    Gdiplus::Image* m_pBkImage = nullptr;
    UINT m_bkPictureId = 0;  // its resource id, 0 when not known
    RECT m_rcBkSrc{};

private:
    void PaintClient(HDC target) {
        if (ReadyToPaint()) PaintInto(target, this->GetClientRect());
    }
    void PaintInto(HDC target, const RECT& rc) {
        auto draw = [this, &rc](HDC dc) { DoPaint(dc, rc); };
        skin::DrawingKey key;
        if (skin::KeepDrawings() && DescribeDrawing(rc, &key) && m_drawings.Paint(target, rc, key, draw)) return;
        skin::PaintBuffered(target, rc, draw);
    }

    skin::PaintAnswer m_paint;
    skin::EraseAnswer m_erase;
    skin::DrawingCache m_drawings;
};

// A control whose drawing is a look value (TLook: Describe(DrawingKey*) and Draw(HDC, RECT)):
// the key of a kept drawing and the drawing come from one value, so they cannot drift apart.
template <class TBase, class TLook>
class CLookDrawnControl : public TBase {
public:
    // What the control draws over `rc` now (a look of the same value drawn anywhere gives its pixels).
    virtual TLook CurrentLook(const RECT& rc) = 0;

protected:
    using TBase::TBase;
    void DoPaint(HDC dc, const RECT& rc) override { CurrentLook(rc).Draw(dc, rc); }
    bool DescribeDrawing(const RECT& rc, skin::DrawingKey* key) override {
        CurrentLook(rc).Describe(key);
        return true;
    }
};
