// CLayeredFrame: the frame of a skinned pair. A top-level layered window that shows only its
// picture (the outline with a soft shadow) and owns the content dialog lying over its inner part.
#pragma once
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "skin/ContentDialog.h"
#include "skin/PairGeometry.h"
#include <memory>

namespace skin {
class WineRestack;

// Composes frame picture `pictureId` at `size` into the process's kept frames, as a frame of
// that picture and size will (with `smooth` as its smoothing), so its show copies it. From any
// thread: it loads a picture object of its own. True when it is kept.
bool PrepareFramePicture(UINT pictureId, SIZE size, bool smooth);
size_t ComposedFrameCount();
void ForgetComposedFrames();  // for tests


}  // namespace skin

// What a frame class tells its base: the pair's figures and resources.
struct LayeredFrameConfig {
    skin::PairFigures pair;
    UINT frameImageId = 0;
    UINT contentTemplateId = 0;
    bool smoothFrame = false;  // high-quality smoothing while composing the picture
};

class CLayeredFrame : public CDialog {
public:
    CLayeredFrame(UINT templateId, HWND parent, const LayeredFrameConfig& config, BOOL follow);
    ~CLayeredFrame() override;

    // Places the frame around the content's window rectangle (screen coordinates); from
    // now on the content leads and the frame only follows.
    void FollowContent(int left, int top, int right, int bottom);

    // Enter and Escape never close a skinned window nor press its buttons.
    BOOL PreTranslateMessage(MSG* msg) override;

    // LOGPIXELSY / 96 of the screen above 100 dots per inch, else 1.0.
    static float MeasureScreenScale();

    const LayeredFrameConfig& Config() const { return m_config; }
    CContentDialog* ContentWindow() const { return m_pContentDlg.get(); }

    // Test hook: sees the composed premultiplied BGRA pixels (top-down rows) of every frame
    // right before they go to the window.
    using ComposeHook = void (*)(const CLayeredFrame& frame, const DWORD* pixels, int width, int height);
    static void SetComposeHook(ComposeHook hook);

    fw::ImagePtr m_pFrameImage;                    // the frame picture, null until loaded
    BOOL m_bFollow;                                // the frame moves its content along
    std::unique_ptr<CContentDialog> m_pContentDlg; // the content, null until initialised
    float m_fScale = 1.0f;

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    // While m_bFollow is set the content keeps its place over the frame.
    void OnMove(int x, int y) override;
    void OnDestroy() override;

    // Runs right after the default initialisation (window title, scale, system menu).
    virtual void OnFrameInitStart() {}
    // Makes the content object and hands it the pair's values; the base copies the scale.
    virtual std::unique_ptr<CContentDialog> CreateContentObject() = 0;
    // The rectangle the content is first placed in (default: the frame's window rectangle).
    virtual RECT ContentPlacementFrame(const RECT& windowRect, SIZE frameSize) const { return windowRect; }
    // The frame picture cannot be loaded (the base has logged it): nothing would ever become
    // visible, so by default the dialog ends with IDCANCEL instead of blocking its owner unseen.
    virtual void OnFrameImageMissing() { EndDialog(IDCANCEL); }

private:
    POINT FirstPlace(const RECT& templateRect, SIZE size) const;
    bool ComposeLayeredWindow(SIZE size, POINT topLeft);
    void CreateAndPlaceContent(SIZE frameSize, bool frameMoved);
    void GiveFocusToContent();
    void PaintContentNow();
    std::unique_ptr<skin::WineRestack> m_wineRestack;  // null but under Wine
    bool m_frameImageFromResource = false;  // m_pFrameImage is the frame's own picture, unchanged

protected:
    LayeredFrameConfig m_config;
};
