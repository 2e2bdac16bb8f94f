// CContentDialog: the content of a skinned pair. An opaque pop-up owned by its frame that
// paints its background picture, holds the controls and is dragged by a strip along its top.
#pragma once
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "skin/Look.h"
#include "skin/PairGeometry.h"
#include <memory>

namespace skin {
// Enter or Escape aimed at `pairWindow` or one of its controls. Keys of other dialogs that
// merely pass a skinned window on their way up (an about box owned by a frame) are not.
bool IsSkinnedWindowKey(const MSG& msg, HWND pairWindow);
// Stretches background picture `pictureId` to `size` into the process's kept drawings, as a
// content that loaded that picture itself and paints it over that size will, so its first erase
// copies it. From any thread: it loads a picture object of its own. True when it is kept.
bool PrepareBackgroundPicture(UINT pictureId, SIZE size);
// The same, giving the kept bitmap in the screen's format (null when not kept): what a content's
// erase copies, so a drawing over the content's own background can be made ahead from it.
std::shared_ptr<const fw::Bitmap> KeptBackgroundPicture(UINT pictureId, SIZE size);
}  // namespace skin

class CContentDialog : public CDialog {
public:
    CContentDialog(UINT templateId, HWND parent, const skin::PairFigures& pair, UINT bkImageId,
                   BOOL inCaption = FALSE);
    ~CContentDialog() override;

    // Enter and Escape never close a skinned window nor press its buttons.
    BOOL PreTranslateMessage(MSG* msg) override;

    const skin::PairFigures& Pair() const { return m_pair; }
    // The window rectangle (screen) the frame will give the content; set before Create, so the
    // controls are laid out once, at their final size.
    void SetInitialPlacement(const RECT& rc) { m_rcPlacement = rc; m_bHasPlacement = TRUE; }

    // Background picture, lent to the controls. One put in from outside is stretched for this
    // window alone (put it in before the old one goes, so it is another object).
    fw::ImagePtr m_pBkImage;
    BOOL m_bInCaption;            // the last hit test found the cursor in the drag strip
    BOOL m_bLayoutDone = FALSE;   // the controls have been set up once
    float m_fScale = 1.0f;        // copied from the frame before the window is created

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    // While the user drags the strip, the frame follows.
    void OnMove(int x, int y) override;
    // A new client size places the controls again.
    void OnSize(UINT type, int cx, int cy) override;
    // The buttons give back their pictures, then the background goes.
    void OnDestroy() override;

    // Places the controls for the current client size; `first` also configures them.
    virtual void LayoutControls(BOOL first) = 0;
    // The rectangle the background picture is stretched over.
    virtual RECT BackgroundRect() const { return GetClientRect(); }
    // Paint the background through an off-screen bitmap.
    virtual bool BufferedBackground() const { return false; }
    // WM_NCHITTEST: the drag strip; a point outside gets the default result.
    virtual LRESULT OnNcHitTest(POINT screenPoint);

    bool EnsureBackground();
    // The resource id of the background picture while it is the one the content loaded itself
    // (so drawings over it may be shared by every window of the process), else 0.
    UINT BkPictureId() const;
    // The look every drawn control of this content is bound with (SetLook): the scale, the
    // background picture with its id, and this window's font.
    skin::Look CurrentLook() const;
    // In OnInitDialog, before the first layout: moves to the frame's placement, if given.
    void TakeInitialPlacement();
    // After the first layout: from now on a resize to another client size lays out again.
    // By then every drawn control has its look.
    void MarkLayoutDone();

private:
    void PaintBackground(HDC dc);
    // Copies the background picture, stretched to `rc`, into `dc` from the kept copy; makes
    // that copy first when the size or the picture changed. False when it cannot be made.
    bool BlitScaledBackground(HDC dc, const RECT& rc);
    void ReleaseBackground();

    skin::PairFigures m_pair;
    UINT m_bkImageId;
    RECT m_rcPlacement{};
    BOOL m_bHasPlacement = FALSE;
    SIZE m_laidOutSize{};  // the client size of the latest layout
    // What the background picture kept for this window (in the store) was stretched from and to:
    // stretching with GDI+ on every erase is slow, copying a bitmap is not.
    SIZE m_scaledSize{};
    const Gdiplus::Image* m_scaledFrom = nullptr;
    const Gdiplus::Image* m_loadedBk = nullptr;  // the picture EnsureBackground loaded
};
