#include "skin/ContentDialog.h"
#include "skin/BufferedPaint.h"
#include "skin/DrawingCache.h"
#include "skin/LayeredFrame.h"
#include "skin/PngResource.h"
#include "skin/StateButton.h"
#include "skin/WineRestack.h"
#include <cassert>
#include <functional>
#include <vector>

CContentDialog::CContentDialog(UINT templateId, HWND parent, const skin::PairFigures& pair, UINT bkImageId,
                               BOOL inCaption)
    : CDialog(templateId, parent), m_bInCaption(inCaption), m_pair(pair), m_bkImageId(bkImageId) {}

// A window destroyed without its WM_DESTROY still gives back what it kept.
CContentDialog::~CContentDialog() { skin::Store().Forget(this); }

bool CContentDialog::EnsureBackground() {
    if (m_pBkImage) return true;
    if (!LoadPngResource(&m_pBkImage, m_bkImageId)) return false;
    m_loadedBk = m_pBkImage.get();
    return true;
}

UINT CContentDialog::BkPictureId() const {
    return m_pBkImage && m_pBkImage.get() == m_loadedBk ? m_bkImageId : 0;
}

skin::Look CContentDialog::CurrentLook() const {
    skin::Look look;
    look.scale = m_fScale;
    look.background = m_pBkImage.get();
    look.backgroundId = BkPictureId();
    look.fontWindow = m_hWnd;
    return look;
}

BOOL CContentDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    TakeInitialPlacement();
    if (EnsureBackground()) {
        LayoutControls(TRUE);
        MarkLayoutDone();
    }
    return TRUE;
}

void CContentDialog::TakeInitialPlacement() {
    if (m_bHasPlacement) MoveWindow(m_rcPlacement, FALSE);
}

void CContentDialog::MarkLayoutDone() {
    // A drawn control without its look would draw at scale 1.0 on white.
    assert(!skin::FirstDrawnChildWithoutLook(m_hWnd) && "a drawn control was laid out without its look");
    m_bLayoutDone = TRUE;
    const RECT client = GetClientRect();
    m_laidOutSize = SIZE{client.right, client.bottom};
}

namespace {

// The whole picture stretched over `dst`. Edge pixels are mirrored outwards while the picture
// is enlarged, so its last row and column are not blended with transparent black.
void DrawBackgroundPicture(HDC dc, Gdiplus::Image* image, const RECT& dst) {
    const INT w = static_cast<INT>(image->GetWidth()), h = static_cast<INT>(image->GetHeight());
    if (dst.right - dst.left == w && dst.bottom - dst.top == h) {
        // At its own size nothing is resampled: a plain copy of its rows gives the same pixels.
        Gdiplus::Graphics g(dc);
        g.DrawImage(image, Gdiplus::Rect(dst.left, dst.top, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
        return;
    }
    Gdiplus::Graphics g(dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    Gdiplus::Rect target(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top);
    g.DrawImage(image, target, 0, 0, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()),
                Gdiplus::UnitPixel, &edges);
}

std::vector<LONG_PTR> BackgroundKey(UINT pictureId) {
    return {skin::kSharedBackground, static_cast<LONG_PTR>(pictureId)};
}

// The drawing a kept background is made with.
std::function<void(HDC)> StretchedBackground(Gdiplus::Image* picture, int w, int h) {
    return [picture, w, h](HDC target) { DrawBackgroundPicture(target, picture, skin::MakeRect(0, 0, w, h)); };
}

// Every picture button among the content's controls gives its state pictures back.
BOOL CALLBACK ReleaseButtonPictures(HWND child, LPARAM) {
    if (auto* button = dynamic_cast<CStateButton*>(CWindow::FromHandle(child))) button->ReleaseImages();
    return TRUE;
}

}  // namespace

bool CContentDialog::BlitScaledBackground(HDC dc, const RECT& rc) {
    const int w = skin::RectWidth(rc), h = skin::RectHeight(rc);
    if (w <= 0 || h <= 0) return false;
    const Gdiplus::Image* image = m_pBkImage.get();
    fw::MemoryDC mem(dc);
    if (!mem) return false;
    if (skin::KeepDrawings() && BkPictureId()) {
        // The picture stretched to this size once for the process: every later show copies it.
        HBITMAP kept = skin::Shared().Get(dc, BackgroundKey(BkPictureId()), L"", w, h,
                                          StretchedBackground(m_pBkImage.get(), w, h));
        if (kept) {
            fw::SelectScope select(mem.Get(), kept);
            return ::BitBlt(dc, rc.left, rc.top, w, h, mem.Get(), 0, 0, SRCCOPY) != FALSE;
        }
    }
    // Kept for this window alone: a picture put in from outside, or nothing kept for the process.
    // A new picture or size replaces it.
    if (m_scaledFrom != image || m_scaledSize.cx != w || m_scaledSize.cy != h) ReleaseBackground();
    // Drawn onto a new bitmap, as the buffered erase did, with the same call.
    HBITMAP kept = skin::Store().Owned(this, dc, {reinterpret_cast<LONG_PTR>(image)}, L"", w, h,
                                       StretchedBackground(m_pBkImage.get(), w, h), true);
    if (!kept) return false;
    m_scaledSize = SIZE{w, h};
    m_scaledFrom = image;
    fw::SelectScope select(mem.Get(), kept);
    return ::BitBlt(dc, rc.left, rc.top, w, h, mem.Get(), 0, 0, SRCCOPY) != FALSE;
}

void CContentDialog::ReleaseBackground() {
    skin::Store().Forget(this);
    m_scaledSize = SIZE{};
    m_scaledFrom = nullptr;
}

void CContentDialog::PaintBackground(HDC dc) {
    RECT rc = BackgroundRect();
    if (!dc || !EnsureBackground()) return;
    if (!BufferedBackground()) {
        if (!BlitScaledBackground(dc, rc)) DrawBackgroundPicture(dc, m_pBkImage.get(), rc);
        return;
    }
    skin::PaintBuffered(dc, GetClientRect(), [this, &rc](HDC mem) {
        if (!BlitScaledBackground(mem, rc)) DrawBackgroundPicture(mem, m_pBkImage.get(), rc);
    });
}

LRESULT CContentDialog::OnNcHitTest(POINT screenPoint) {
    RECT client = GetClientRect();
    ClientToScreen(&client);
    m_bInCaption = skin::InDragStrip(client, m_pair, m_fScale, screenPoint) ? TRUE : FALSE;
    if (m_bInCaption) return HTCAPTION;
    return Default(WM_NCHITTEST, 0, MAKELPARAM(screenPoint.x, screenPoint.y));
}

bool CContentDialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_PAINT:
        result = Default(msg, wp, lp);
        if (::InSendMessage()) skin::PaintWaitingControls(m_hWnd);
        return true;
    case WM_WINDOWPOSCHANGED:
        // Shown after its frame took the focus: the focus comes on to the controls.
        if ((reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_SHOWWINDOW) && GetParent() &&
            ::GetFocus() == GetParent() && IsWindowEnabled())
            ::SetFocus(m_hWnd);
        return false;
    case WM_ERASEBKGND:
        PaintBackground(reinterpret_cast<HDC>(wp));
        result = TRUE;
        return true;
    case WM_DISPLAYCHANGE:
        // The screen's depth may be another now: the next kept drawing asks for it again.
        skin::ForgetScreenFormat();
        return false;
    case WM_NCHITTEST:
        if (!m_pair.draggable) return false;
        result = OnNcHitTest(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        return true;
    default:
        return false;
    }
}

// While the user drags the strip, the frame follows the content.
void CContentDialog::OnMove(int, int) {
    if (!m_pair.draggable || !m_bInCaption) return;
    auto* frame = dynamic_cast<CLayeredFrame*>(CWindow::FromHandle(GetParent()));
    if (!frame) return;
    RECT rc = GetWindowRect();
    frame->FollowContent(rc.left, rc.top, rc.right, rc.bottom);
}

void CContentDialog::OnSize(UINT, int cx, int cy) {
    // The frame's placement after the first layout gives the same size: nothing moves.
    const SIZE size{cx, cy};
    if (m_bLayoutDone && (size.cx != m_laidOutSize.cx || size.cy != m_laidOutSize.cy)) {
        m_laidOutSize = size;
        LayoutControls(FALSE);
    }
}

void CContentDialog::OnDestroy() {
    ::EnumChildWindows(m_hWnd, ReleaseButtonPictures, 0);
    ReleaseBackground();
    m_pBkImage.reset();
    m_loadedBk = nullptr;
}

bool skin::PrepareBackgroundPicture(UINT pictureId, SIZE size) { return KeptBackgroundPicture(pictureId, size) != nullptr; }

std::shared_ptr<const fw::Bitmap> skin::KeptBackgroundPicture(UINT pictureId, SIZE size) {
    fw::ImagePtr picture;
    if (!LoadPngResource(&picture, pictureId)) return nullptr;
    // A content's erase gets a DC of the screen's format, as this one is.
    fw::WindowDC screen(nullptr);
    if (!screen) return nullptr;
    return skin::Store().Made(screen.Get(), BackgroundKey(pictureId), L"", size.cx, size.cy,
                              StretchedBackground(picture.get(), size.cx, size.cy));
}

bool skin::IsSkinnedWindowKey(const MSG& msg, HWND pairWindow) {
    if (msg.message != WM_KEYDOWN || (msg.wParam != VK_ESCAPE && msg.wParam != VK_RETURN)) return false;
    return msg.hwnd && pairWindow && ::GetAncestor(msg.hwnd, GA_ROOT) == pairWindow;
}

BOOL CContentDialog::PreTranslateMessage(MSG* msg) {
    if (skin::IsSkinnedWindowKey(*msg, m_hWnd)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}
