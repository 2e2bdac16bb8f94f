#include "ui/DrawingWarmUp.h"
#include "res/resource.h"
#include "skin/ContentDialog.h"
#include "skin/DrawingCache.h"
#include "skin/LayeredFrame.h"
#include "skin/PairGeometry.h"
#include "ui/ProblemSolvingFeedbackDlg.h"

namespace ui {

void DrawingWarmUp::Run(float scale) {
    if (!skin::KeepDrawings()) return;
    // The same figures, pictures and smoothing the feedback frame and its content use; the
    // frame leads its content, which it centres with itself.
    const LayeredFrameConfig config = CProblemSolvingFeedbackDlg::FrameConfig();
    skin::PrepareFramePicture(config.frameImageId, skin::FrameSize(config.pair, scale), config.smoothFrame);
    skin::PrepareBackgroundPicture(CProblemSolvingFeedbackChildDlg::kBackgroundPicture,
                                   skin::FollowingContentSize(config.pair, scale));
}

DWORD WINAPI DrawingWarmUp::ThreadProc(LPVOID param) {
    Run(static_cast<DrawingWarmUp*>(param)->m_scale);
    return 0;
}

bool DrawingWarmUp::Start(float scale) {
    if (m_started) return false;
    m_scale = scale;
    m_thread.Reset(::CreateThread(nullptr, 0, &ThreadProc, this, 0, nullptr));
    if (!m_thread) return false;
    // Behind the user-interface thread whenever both want a processor.
    ::SetThreadPriority(m_thread.Get(), THREAD_PRIORITY_BELOW_NORMAL);
    m_started = true;
    return true;
}

void DrawingWarmUp::Wait() {
    if (!m_thread) return;
    // Someone now waits for it: it no longer yields to the user-interface thread.
    ::SetThreadPriority(m_thread.Get(), THREAD_PRIORITY_NORMAL);
    ::WaitForSingleObject(m_thread.Get(), INFINITE);
    m_thread.Reset();
}

}  // namespace ui
