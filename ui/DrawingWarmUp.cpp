#include "ui/DrawingWarmUp.h"
#include "framework/Gdi.h"
#include "res/resource.h"
#include "skin/ContentDialog.h"
#include "skin/DrawingCache.h"
#include "skin/ImageButton.h"
#include "skin/PngResource.h"
#include "skin/LayeredFrame.h"
#include "skin/PairGeometry.h"
#include "ui/FeedbackLayout.h"
#include "ui/ProblemSolvingFeedbackDlg.h"

namespace ui {

namespace {

// The answer buttons' first looks, drawn as the buttons draw them (over their white, the piece of
// the background under each, the normal picture) at the sizes the content's layout gives them:
// the question's first paint then copies them instead of resampling the pictures.
void DrawAnswerButtonsAhead(const LayeredFrameConfig& config, float scale) {
    using Content = CProblemSolvingFeedbackChildDlg;
    const SIZE size = skin::FollowingContentSize(config.pair, scale);
    const ui::FeedbackLayout layout = ui::ComputeFeedbackLayout(RECT{0, 0, size.cx, size.cy}, scale);
    fw::ImagePtr background;
    if (!LoadPngResource(&background, Content::kBackgroundPicture)) return;
    // A control's paint gets a DC of the screen's format, as this one is.
    fw::WindowDC screen(nullptr);
    fw::Brush white(::CreateSolidBrush(skin::kWhite));
    if (!screen || !white) return;
    for (const Content::AnswerButton& a : Content::kAnswerButtons) {
        fw::ImagePtr picture;
        if (!LoadPngResource(&picture, a.normal)) continue;
        skin::ImageButtonLook look;
        look.background = background.get();
        look.backgroundId = Content::kBackgroundPicture;
        look.backgroundSrc = a.backgroundSrc;
        look.picture = picture.get();
        look.pictureId = a.normal;
        look.pictureSrc = skin::ImageRegion{0, 0, static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight())};
        const RECT place = layout.*a.place;
        const RECT rc{0, 0, place.right - place.left, place.bottom - place.top};
        skin::DrawingKey key;
        look.Describe(&key);
        skin::Shared().Prepare(screen.Get(), key.ProcessWide(rc), key.text, rc.right, rc.bottom,
                               [&](HDC dc) { look.Draw(dc, rc, white.Get()); });
    }
}

}  // namespace

void DrawingWarmUp::Run(Piece piece, float scale) {
    if (!skin::KeepDrawings()) return;
    // The same figures, pictures and smoothing the feedback frame and its content use; the
    // frame leads its content, which it centres with itself.
    const LayeredFrameConfig config = CProblemSolvingFeedbackDlg::FrameConfig();
    switch (piece) {
    case Piece::kFramePicture:
        skin::PrepareFramePicture(config.frameImageId, skin::FrameSize(config.pair, scale), config.smoothFrame);
        break;
    case Piece::kBackground:
        skin::PrepareBackgroundPicture(CProblemSolvingFeedbackChildDlg::kBackgroundPicture,
                                       skin::FollowingContentSize(config.pair, scale));
        break;
    case Piece::kAnswerButtons:
        DrawAnswerButtonsAhead(config, scale);
        break;
    }
}

DWORD WINAPI DrawingWarmUp::ThreadProc(LPVOID param) {
    const Job* job = static_cast<const Job*>(param);
    Run(job->piece, job->scale);
    return 0;
}

bool DrawingWarmUp::Start(float scale) {
    if (m_started) return false;
    const Piece pieces[kPieces] = {Piece::kFramePicture, Piece::kBackground, Piece::kAnswerButtons};
    for (int i = 0; i < kPieces; ++i) {
        m_jobs[i] = Job{pieces[i], scale};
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
        ::WaitForSingleObject(thread.Get(), INFINITE);
        thread.Reset();
    }
}

}  // namespace ui
