#include "ui/ProblemSolvingFeedbackDlg.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "skin/ContentDialog.h"
#include "skin/ImageButton.h"
#include "skin/PngResource.h"
#include "ui/FeedbackLayout.h"

LayeredFrameConfig CProblemSolvingFeedbackDlg::FrameConfig() {
    return {skin::kFeedbackPair, IDB_FEEDBACK_FRAME, IDD_FEEDBACK_CHILD};
}

namespace {

// The answer buttons' first looks (over their white, the piece of the background under each, the
// normal picture) at the sizes the content's layout gives them.
void DrawAnswerButtonsAhead(const LayeredFrameConfig& config, float scale) {
    using Content = CProblemSolvingFeedbackChildDlg;
    const SIZE size = skin::FollowingContentSize(config.pair, scale);
    const ui::FeedbackLayout layout = ui::ComputeFeedbackLayout(RECT{0, 0, size.cx, size.cy}, scale);
    fw::ImagePtr background;
    fw::Brush white(::CreateSolidBrush(skin::kWhite));
    if (!LoadPngResource(&background, Content::kBackgroundPicture) || !white) return;
    for (const Content::AnswerButton& a : Content::kAnswerButtons) {
        fw::ImagePtr picture;
        if (!LoadPngResource(&picture, a.normal)) continue;
        skin::PrepareLook(skin::ImageButtonLookOf(white.Get(), background.get(), Content::kBackgroundPicture,
                                                  a.backgroundSrc, nullptr, L"", skin::kBlack, picture.get(), a.normal),
                          skin::SizeOf(layout.*a.place));
    }
}

}  // namespace

// The frame leads its content, which it centres with itself.
skin::FirstDrawings CProblemSolvingFeedbackDlg::FirstDrawings(const skin::FirstDrawingContext& context) {
    const LayeredFrameConfig config = FrameConfig();
    const float s = context.scale;
    return {[config, s] {
                skin::PrepareFramePicture(config.frameImageId, skin::FrameSize(config.pair, s), config.smoothFrame);
            },
            [config, s] {
                skin::PrepareBackgroundPicture(CProblemSolvingFeedbackChildDlg::kBackgroundPicture,
                                               skin::FollowingContentSize(config.pair, s));
            },
            [config, s] { DrawAnswerButtonsAhead(config, s); }};
}

CProblemSolvingFeedbackDlg::CProblemSolvingFeedbackDlg(HWND parent)
    : CPairFrame(IDD_FEEDBACK, parent, FrameConfig(), TRUE) {}

void CProblemSolvingFeedbackDlg::OnFrameInitStart() {
    SetWindowText(texts::kWindowTitle);
    m_fScale = MeasureScreenScale();
}

void CProblemSolvingFeedbackDlg::PrepareContent(CProblemSolvingFeedbackChildDlg& content) {
    content.SetFeedbackDll(m_pFeedbackDll);
    content.SetServiceInfo(m_pServiceInfo);
}
