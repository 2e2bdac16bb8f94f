#include "ui/DrawingWarmUp.h"
#include "framework/Gdi.h"
#include "framework/Sync.h"
#include "res/resource.h"
#include "skin/ContentDialog.h"
#include "skin/DrawingCache.h"
#include "skin/LayeredFrame.h"
#include "skin/PairGeometry.h"
#include "ui/ProblemSolvingFeedbackDlg.h"

namespace ui {

namespace {

// The feedback content as its frame makes it, but never shown and never given the focus: the
// focus would make this thread's hidden window its active one.
class UnseenFeedbackContent : public CProblemSolvingFeedbackChildDlg {
protected:
    BOOL OnInitDialog() override {
        CProblemSolvingFeedbackChildDlg::OnInitDialog();
        return FALSE;
    }
};

// Each drawn control of the content printed once into a bitmap of the screen's format, as its
// first paint would draw it: the drawings are kept for the process, and that paint copies them
// instead of resampling the answer pictures.
void DrawContentAhead(const LayeredFrameConfig& config, float scale) {
    UnseenFeedbackContent content;
    content.m_fScale = scale;
    const SIZE size = skin::FollowingContentSize(config.pair, scale);
    content.SetInitialPlacement(RECT{0, 0, size.cx, size.cy});
    if (!content.Create(config.contentTemplateId, nullptr)) return;
    fw::WindowDC screen(nullptr);
    for (HWND child = ::GetWindow(content.m_hWnd, GW_CHILD); !!screen && child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!(::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT rc{};
        ::GetClientRect(child, &rc);
        fw::MemoryDC mem(screen.Get());
        fw::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), rc.right, rc.bottom));
        if (!mem || !bitmap) continue;
        fw::SelectScope select(mem.Get(), bitmap.Get());
        ::SendMessageW(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.Get()), PRF_CLIENT);
    }
    content.DestroyWindow();
}

}  // namespace

void DrawingWarmUp::Run(Part part, float scale) {
    if (!skin::KeepDrawings()) return;
    // The same figures, pictures and smoothing the feedback frame and its content use; the
    // frame leads its content, which it centres with itself.
    const LayeredFrameConfig config = CProblemSolvingFeedbackDlg::FrameConfig();
    switch (part) {
    case Part::kFramePicture:
        skin::PrepareFramePicture(config.frameImageId, skin::FrameSize(config.pair, scale), config.smoothFrame);
        break;
    case Part::kBackground:
        skin::PrepareBackgroundPicture(CProblemSolvingFeedbackChildDlg::kBackgroundPicture,
                                       skin::FollowingContentSize(config.pair, scale));
        break;
    case Part::kControls:
        DrawContentAhead(config, scale);
        break;
    }
}

void DrawingWarmUp::Run(float scale) {
    for (Part part : {Part::kFramePicture, Part::kBackground, Part::kControls}) Run(part, scale);
}

DWORD WINAPI DrawingWarmUp::ThreadProc(LPVOID param) {
    const Job* job = static_cast<const Job*>(param);
    Run(job->part, job->scale);
    return 0;
}

bool DrawingWarmUp::Start(float scale) {
    if (m_started) return false;
    const Part parts[kParts] = {Part::kFramePicture, Part::kBackground, Part::kControls};
    for (int i = 0; i < kParts; ++i) {
        m_jobs[i] = Job{parts[i], scale};
        m_threads[i].Reset(::CreateThread(nullptr, 0, &ThreadProc, &m_jobs[i], 0, nullptr));
        // Behind the user-interface thread whenever both want a processor.
        if (m_threads[i]) ::SetThreadPriority(m_threads[i].Get(), THREAD_PRIORITY_BELOW_NORMAL);
        m_started = m_started || m_threads[i];
    }
    return m_started;
}

void DrawingWarmUp::Wait() {
    // Someone now waits for them: they no longer yield to the user-interface thread.
    for (fw::UniqueHandle& thread : m_threads)
        if (thread) ::SetThreadPriority(thread.Get(), THREAD_PRIORITY_NORMAL);
    for (fw::UniqueHandle& thread : m_threads) {
        if (!thread) continue;
        // Their windows are their own, but a message one may send to this thread must not hang it.
        fw::WaitAnsweringSentMessages(thread.Get());
        thread.Reset();
    }
}

}  // namespace ui
