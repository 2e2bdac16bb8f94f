// CStateButton: what the two picture buttons share. An owner-drawn push button with four
// state pictures (normal, hover, pressed, disabled) over a piece of its dialog's background,
// whose look follows hover, press and leave; clicks reach the dialog as from any push button.
#pragma once
#include "framework/Control.h"
#include "framework/Gdi.h"
#include "skin/BufferedControl.h"
#include "skin/ControlLayout.h"
#include <string>

namespace skin {

// Into *key: the background picture with its id, the piece of it under the button, the
// caption and its font, as both picture buttons describe them.
void DescribeBackgroundAndCaption(DrawingKey* key, const void* background, UINT backgroundId,
                                  const RECT& backgroundSrc, HFONT font, const std::wstring& caption);
// The caption, centred on one line in `rc`; nothing without caption text.
void DrawButtonCaption(HDC dc, const RECT& rc, const std::wstring& caption, HFONT font, COLORREF color);

}  // namespace skin

class CStateButton : public CBufferedControl<CButton> {
public:
    ~CStateButton() override;

    // Loads the four state pictures (results ignored; a missing one makes the button draw nothing).
    // The normal picture is decoded now, the others at their first use.
    void LoadImages(UINT normal, UINT hover, UINT pressed, UINT disabled);
    // Deletes the state pictures and forgets those not decoded yet; the owning dialog's
    // WM_DESTROY calls it.
    void ReleaseImages();

    int GetState() const { return m_nState; }
    BOOL IsTracking() const { return m_bTracking; }

protected:
    explicit CStateButton(skin::EraseAnswer erase);

    // Whether hover, press and release at the message's client point change the look.
    virtual bool LookFollowsPoint(LPARAM lp) const { return true; }
    // The hover and press tracking; the system's procedure handles every message too.
    LRESULT ControlProc(UINT msg, WPARAM wp, LPARAM lp) override;

    void SetState(int state);
    // Every state picture is loaded or waits, found in the resources, for its first use.
    bool AllImagesLoaded() const;
    // The picture of the current state (the disabled one for a disabled window), decoded now if it
    // waited; null for none.
    Gdiplus::Image* StatePicture();
    // The resource id the picture of the current state came from (after StatePicture).
    UINT StatePictureId() const;
    // The caption text and its font, a copy of the parent's.
    void SetCaptionText(const std::wstring& text, int sizeDelta, int weight);
    const std::wstring& CaptionText() const { return m_strText; }
    HFONT CaptionFont() const { return m_font.Get(); }

    fw::Brush m_brBk;
    fw::ImagePtr m_pImgNormal;
    fw::ImagePtr m_pImgHover;
    fw::ImagePtr m_pImgPressed;
    fw::ImagePtr m_pImgDisabled;
    int m_nState = skin::kStateNormal;
    BOOL m_bTracking = FALSE;

private:
    fw::ImagePtr* Slot(int index);

    std::wstring m_strText;
    fw::Font m_font;
    // Resource ids of the hover, pressed and disabled pictures not decoded yet (0: none waits).
    UINT m_waitingIds[4] = {};
protected:
    // The resource id each loaded state picture came from.
    UINT m_loadedIds[4] = {};
};
