#include "skin/LayeredFrame.h"
#include "skin/DrawingCache.h"
#include "skin/PngResource.h"
#include "skin/ProblemReporter.h"
#include "skin/WineRestack.h"
#include <cstring>
#include <string>
#include <vector>

namespace {
CLayeredFrame::ComposeHook g_composeHook = nullptr;

// The composed frame pictures, kept in the store by picture, size and smoothing: a frame shown
// again copies its pixels instead of resampling the picture in software once more. They may be
// composed ahead on another thread.
skin::KeptKey ComposedKey(UINT id, SIZE size, bool smooth) {
    return skin::KeptKey{skin::Kept::kFrame, nullptr, {static_cast<LONG_PTR>(id), size.cx, size.cy, smooth ? 1 : 0}, L""};
}

size_t PixelCount(SIZE size) { return static_cast<size_t>(size.cx) * size.cy; }

// Copies the kept pixels of (id, size, smooth) to `bits`; false when none are kept.
bool CopyComposed(UINT id, SIZE size, bool smooth, void* bits) {
    return skin::Store().CopyPixels(ComposedKey(id, size, smooth), static_cast<DWORD*>(bits), PixelCount(size));
}

// `mayStartAgain`: from the user-interface thread only.
void KeepComposed(UINT id, SIZE size, bool smooth, const DWORD* pixels, bool mayStartAgain) {
    skin::Store().KeepPixels(ComposedKey(id, size, smooth), pixels, PixelCount(size), mayStartAgain);
}

// The picture drawn over `bits`, size.cx x size.cy premultiplied BGRA, top-down, all zero before.
void DrawFramePicture(Gdiplus::Image* picture, SIZE size, bool smooth, void* bits) {
    Gdiplus::Bitmap canvas(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
    Gdiplus::Graphics g(&canvas);
    if (smooth) g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    g.DrawImage(picture, 0, 0, size.cx, size.cy);
}
}  // namespace

CLayeredFrame::CLayeredFrame(UINT templateId, HWND parent, const LayeredFrameConfig& config, BOOL follow)
    : CDialog(templateId, parent), m_bFollow(follow), m_config(config) {}

CLayeredFrame::~CLayeredFrame() = default;

void CLayeredFrame::SetComposeHook(ComposeHook hook) { g_composeHook = hook; }

float CLayeredFrame::MeasureScreenScale() {
    fw::WindowDC screen(nullptr);
    if (!screen) return 1.0f;
    ::GetDeviceCaps(screen.Get(), LOGPIXELSX);
    return skin::ScaleFromDpi(::GetDeviceCaps(screen.Get(), LOGPIXELSY));
}

BOOL CLayeredFrame::OnInitDialog() {
    CDialog::OnInitDialog();
    OnFrameInitStart();
    SIZE size = skin::FrameSize(m_config.pair, m_fScale);
    LONG ex = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    RECT rc = GetWindowRect();
    if (!m_pFrameImage) {
        if (!LoadPngResource(&m_pFrameImage, m_config.frameImageId)) {
            skin::ReportProblem(skin::Problem::kFramePictureMissing, m_config.frameImageId);
            OnFrameImageMissing();
            return TRUE;
        }
        m_frameImageFromResource = true;
    }
    ComposeLayeredWindow(size, FirstPlace(rc, size));
    const RECT placed = GetWindowRect();
    m_wineRestack = skin::WineRestack::ForPair(
        {m_hWnd, [this] { return m_pContentDlg ? m_pContentDlg->m_hWnd : HWND{}; }, [this] { PaintContentNow(); }});
    CreateAndPlaceContent(size, placed.left != rc.left || placed.top != rc.top);
    return TRUE;
}

// A modal frame that leads its content goes where the run would centre it, in the same call
// that gives it its picture and size: centred after its initialisation, the window would be
// sized and then moved, and its content placed and then moved along.
POINT CLayeredFrame::FirstPlace(const RECT& templateRect, SIZE size) const {
    if (!m_bFollow || !IsModal() || IsEnding()) return POINT{templateRect.left, templateRect.top};
    const RECT centred = CentredOverOwner(size);
    return POINT{centred.left, centred.top};
}

// The picture is drawn once into a 32-bit top-down DIB (premultiplied alpha, as the layered
// window wants it), so the shadow stays translucent and the corners transparent.
bool CLayeredFrame::ComposeLayeredWindow(SIZE size, POINT topLeft) {
    if (size.cx <= 0 || size.cy <= 0) return false;
    fw::WindowDC windowDC(m_hWnd);
    fw::MemoryDC memDC(windowDC.Get());
    if (!windowDC || !memDC) return false;

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    fw::Bitmap dib(::CreateDIBSection(windowDC.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || !bits) return false;
    const int stride = size.cx * 4;
    std::memset(bits, 0, static_cast<size_t>(stride) * size.cy);
    fw::SelectScope select(memDC.Get(), dib.Get());
    // Only a picture loaded from its resource here is known by its id.
    const bool keep = skin::KeepDrawings() && m_frameImageFromResource;
    if (!keep || !CopyComposed(m_config.frameImageId, size, m_config.smoothFrame, bits)) {
        DrawFramePicture(m_pFrameImage.get(), size, m_config.smoothFrame, bits);
        ::GdiFlush();
        if (keep) KeepComposed(m_config.frameImageId, size, m_config.smoothFrame, static_cast<const DWORD*>(bits), true);
    }
    if (g_composeHook) g_composeHook(*this, static_cast<const DWORD*>(bits), size.cx, size.cy);

    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return ::UpdateLayeredWindow(m_hWnd, windowDC.Get(), &topLeft, &size, memDC.Get(), &source, 0, &blend,
                                 ULW_ALPHA) != FALSE;
}

void CLayeredFrame::CreateAndPlaceContent(SIZE frameSize, bool frameMoved) {
    RECT frame = GetWindowRect();
    m_pContentDlg = CreateContentObject();
    if (!m_pContentDlg) return;
    m_pContentDlg->m_fScale = m_fScale;
    // A leading frame that has moved puts its content where its move would have taken it.
    RECT place = m_bFollow && frameMoved
                     ? skin::FollowFrameContentRect(frame, m_config.pair.insets, m_fScale)
                     : skin::InitialContentRect(ContentPlacementFrame(frame, frameSize), m_config.pair.insets, m_fScale);
    m_pContentDlg->SetInitialPlacement(place);
    // The content's initialisation may end the run (a start that failed): it then stays hidden.
    if (!m_pContentDlg->Create(m_config.contentTemplateId, m_hWnd) || IsEnding()) return;
    m_pContentDlg->MoveWindow(place, TRUE);
    // Where the content is shown again after the frame's show anyway, that show is its first.
    if (m_wineRestack) {
        m_wineRestack->ContentShowWaits();
    } else {
        m_pContentDlg->ShowWindow(SW_SHOW);
        PaintContentNow();
    }
}

// Once shown, the content and its controls are painted before the thread goes on: left to the
// queue's later paints, the controls would follow the background onto the screen a moment later.
void CLayeredFrame::PaintContentNow() {
    ::RedrawWindow(m_pContentDlg->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CLayeredFrame::FollowContent(int left, int top, int right, int bottom) {
    m_bFollow = FALSE;
    RECT frame = skin::FrameAroundContent(skin::MakeRect(left, top, right, bottom), m_config.pair.insets, m_fScale);
    MoveWindow(frame, TRUE);
}

bool skin::PrepareFramePicture(UINT pictureId, SIZE size, bool smooth) {
    if (size.cx <= 0 || size.cy <= 0) return false;
    if (skin::Store().Has(ComposedKey(pictureId, size, smooth))) return true;
    fw::ImagePtr picture;
    if (!LoadPngResource(&picture, pictureId)) return false;
    std::vector<DWORD> pixels(static_cast<size_t>(size.cx) * size.cy, 0);
    DrawFramePicture(picture.get(), size, smooth, pixels.data());
    KeepComposed(pictureId, size, smooth, pixels.data(), false);
    return skin::Store().Has(ComposedKey(pictureId, size, smooth));
}

size_t skin::ComposedFrameCount() { return skin::Store().CountOfKind(skin::Kept::kFrame); }

void skin::ForgetComposedFrames() { skin::Store().ForgetKind(skin::Kept::kFrame); }

// The content window is gone already: the window system destroys owned windows first.
void CLayeredFrame::OnDestroy() {
    m_pFrameImage.reset();
    m_pContentDlg.reset();
}

void CLayeredFrame::OnMove(int, int) {
    if (!m_bFollow || !m_pContentDlg || !m_pContentDlg->IsWindow()) return;
    m_pContentDlg->MoveWindow(skin::FollowFrameContentRect(GetWindowRect(), m_config.pair.insets, m_fScale), TRUE);
}

// The frame holds no control: the keyboard focus belongs to its content. A content not shown
// yet takes it itself when it is shown.
void CLayeredFrame::GiveFocusToContent() {
    CContentDialog* content = m_pContentDlg.get();
    if (!content || !content->IsWindow() || !content->IsWindowVisible() || !content->IsWindowEnabled()) return;
    ::SetFocus(content->m_hWnd);
}

bool CLayeredFrame::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (m_wineRestack && m_wineRestack->OnFrameMessage(msg, wp, lp, result)) return true;
    switch (msg) {
    case WM_SETFOCUS:
        GiveFocusToContent();
        result = 0;
        return true;
    case WM_NCHITTEST:
        result = Default(msg, wp, lp);
        return true;
    default:
        return false;
    }
}

BOOL CLayeredFrame::PreTranslateMessage(MSG* msg) {
    if (skin::IsSkinnedWindowKey(*msg, m_hWnd)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}
