#include "app/MainPicturesAhead.h"

#include "app/TovrinWendrickDlg.h"
#include "res/resource.h"
#include "skin/ContentDialog.h"
#include "skin/FirstDrawings.h"
#include "skin/LayeredFrame.h"
#include "skin/PairGeometry.h"
#include "skin/PngResource.h"

namespace {

// After the frame: the controls' pictures as the content binds them, the check box's strip
// (loaded at its first paint) last.
constexpr UINT kAfterFrame[] = {
    IDB_MAIN_CLOSE_NORMAL, IDB_MAIN_CLOSE_HOVER, IDB_MAIN_CLOSE_PRESSED, IDB_MAIN_CLOSE_DISABLED,
    IDB_MAIN_MIN_NORMAL, IDB_MAIN_MIN_HOVER, IDB_MAIN_MIN_PRESSED, IDB_MAIN_MIN_DISABLED,
    IDB_CREATE_NORMAL, IDB_CREATE_HOVER, IDB_CREATE_PRESSED, IDB_CREATE_DISABLED,
    IDB_MORE_TOOLS_NORMAL, IDB_MORE_TOOLS_HOVER, IDB_MORE_TOOLS_PRESSED, IDB_MORE_TOOLS_DISABLED,
    IDB_CHECKBOX_STRIP,
};

}  // namespace

CMainPicturesAhead::~CMainPicturesAhead() {
    for (const fw::UniqueHandle* thread : {&m_thread, &m_backgroundThread})
        if (*thread) ::WaitForSingleObject(thread->Get(), INFINITE);
}

void CMainPicturesAhead::Start() {
    if (m_thread) return;
    m_frameDone.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_frameDone) return;
    m_thread.Reset(::CreateThread(nullptr, 0, &RunFrameAndPictures, this, 0, nullptr));
    if (!m_thread) {
        m_frameDone.Reset();
        return;
    }
    // Above scale 1.0 the stretch is the longest drawing of the first show.
    m_backgroundThread.Reset(::CreateThread(nullptr, 0, &RunBackground, nullptr, 0, nullptr));
}

void CMainPicturesAhead::WaitForFrame() const {
    if (m_frameDone) ::WaitForSingleObject(m_frameDone.Get(), INFINITE);
}

// What is not made ahead (memory ran out) the window makes itself.
DWORD WINAPI CMainPicturesAhead::RunFrameAndPictures(LPVOID param) {
    auto* self = static_cast<CMainPicturesAhead*>(param);
    try {
        // The scale and size the frame measures when it is made.
        const LayeredFrameConfig config = CTovrinWendrickDlg::FrameConfig();
        const float scale = CLayeredFrame::MeasureScreenScale();
        skin::PrepareFramePicture(config.frameImageId, skin::FrameSize(config.pair, scale), config.smoothFrame);
    } catch (...) {
    }
    ::SetEvent(self->m_frameDone.Get());
    try {
        for (UINT id : kAfterFrame) {
            fw::ImagePtr picture;
            LoadPngResource(&picture, id);
        }
    } catch (...) {
    }
    return 0;
}

DWORD WINAPI CMainPicturesAhead::RunBackground(LPVOID) {
    try {
        const LayeredFrameConfig config = CTovrinWendrickDlg::FrameConfig();
        const float scale = CLayeredFrame::MeasureScreenScale();
        // The content's client: its window, placed in the frame, has no border.
        const SIZE frame = skin::FrameSize(config.pair, scale);
        const RECT content =
            skin::InitialContentRect(skin::MakeRect(0, 0, frame.cx, frame.cy), config.pair.insets, scale);
        skin::PrepareBackgroundPicture(IDB_MAIN_BK, skin::SizeOf(content));
    } catch (...) {
    }
    return 0;
}
