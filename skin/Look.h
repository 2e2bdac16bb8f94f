// skin::Look: what a content dialog hands each drawn control it holds, in one call: the scale
// the control draws at, the background picture it lies on and the font its text is drawn in.
// A control that never got its look draws at scale 1.0 on white in the system's font, so a
// content binds every drawn control (SetLook) and says where one differs.
#pragma once
#include <windows.h>
#include "framework/Gdi.h"

namespace skin {

struct Look {
    float scale = 1.0f;
    // Lent by the dialog; null: the control lies on its fill colour.
    Gdiplus::Image* background = nullptr;
    // The background's resource id while it is the picture the dialog loaded itself (drawings
    // over it may then be shared by every window of the process), else 0.
    UINT backgroundId = 0;
    // Text is drawn in a copy of this window's font, changed by the size delta and weight
    // (see CreateWindowFont); null: the control's parent.
    HWND fontWindow = nullptr;
    int fontSizeDelta = 0;
    int fontWeight = 0;
    // The state pictures are drawn whole even when enlarged (a picture button otherwise leaves
    // out their last column and row above scale 1.0).
    bool untrimmedPictures = false;

    // The same look on the control's own fill, without the dialog's picture.
    Look WithoutBackground() const {
        Look look = *this;
        look.background = nullptr;
        look.backgroundId = 0;
        return look;
    }
    // The same look with the state pictures drawn whole at every scale.
    Look WithUntrimmedPictures() const {
        Look look = *this;
        look.untrimmedPictures = true;
        return look;
    }
};

// What every drawn control of the kit answers, whichever system control it wraps.
class LookedControl {
public:
    // Takes the look: background, scale and font, whatever of them the control draws with.
    void SetLook(const Look& look) {
        TakeLook(look);
        m_bHasLook = true;
    }
    bool HasLook() const { return m_bHasLook; }

protected:
    LookedControl() = default;
    virtual ~LookedControl() = default;
    // Each control class takes its part and calls its base class's first.
    virtual void TakeLook(const Look& look) = 0;

private:
    bool m_bHasLook = false;
};

// The drawn control of the kit behind `window`, or null for any other window.
LookedControl* DrawnControlOf(HWND window);
// The first drawn child of `parent` that never got its look, or null when every one has.
HWND FirstDrawnChildWithoutLook(HWND parent);

}  // namespace skin
