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

// The picture an answer button shows in `state`.
UINT AnswerPicture(const CProblemSolvingFeedbackChildDlg::AnswerButton& a, int state) {
    return state == skin::kStateHover ? a.hover : state == skin::kStatePressed ? a.pressed : a.normal;
}

// An answer button's look in `state` (over its white, the piece of the background under it, the
// state's picture) at the size the content's layout gives it; `answer` null: every button's.
void DrawAnswerButtonsAhead(const LayeredFrameConfig& config, float scale, int state,
                            const CProblemSolvingFeedbackChildDlg::AnswerButton* answer = nullptr) {
    using Content = CProblemSolvingFeedbackChildDlg;
    const SIZE size = skin::FollowingContentSize(config.pair, scale);
    const ui::FeedbackLayout layout = ui::ComputeFeedbackLayout(RECT{0, 0, size.cx, size.cy}, scale);
    fw::ImagePtr background;
    fw::Brush white(::CreateSolidBrush(skin::kWhite));
    if (!LoadPngResource(&background, Content::kBackgroundPicture) || !white) return;
    for (const Content::AnswerButton& a : Content::kAnswerButtons) {
        if (answer && answer != &a) continue;
        fw::ImagePtr picture;
        const UINT id = AnswerPicture(a, state);
        if (!LoadPngResource(&picture, id)) continue;
        skin::PrepareLook(skin::ImageButtonLookOf(white.Get(), background.get(), Content::kBackgroundPicture,
                                                  a.backgroundSrc, nullptr, L"", skin::kBlack, picture.get(), id),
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
            [config, s] { DrawAnswerButtonsAhead(config, s, skin::kStateNormal); }};
}

// One look a piece: the pressed ones first, as the press of an answer draws its pressed look first.
skin::FirstDrawings CProblemSolvingFeedbackDlg::FirstPressDrawings(const skin::FirstDrawingContext& context) {
    const LayeredFrameConfig config = FrameConfig();
    const float s = context.scale;
    skin::FirstDrawings pieces;
    for (int state : {skin::kStatePressed, skin::kStateHover})
        for (const CProblemSolvingFeedbackChildDlg::AnswerButton& a : CProblemSolvingFeedbackChildDlg::kAnswerButtons)
            pieces.push_back([config, s, state, answer = &a] { DrawAnswerButtonsAhead(config, s, state, answer); });
    return pieces;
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
