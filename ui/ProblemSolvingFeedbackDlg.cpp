#include "ui/ProblemSolvingFeedbackDlg.h"
#include "res/Texts.h"
#include "res/resource.h"

namespace {
LayeredFrameConfig FeedbackConfig() {
    LayeredFrameConfig c;
    c.pair = skin::kFeedbackPair;
    c.frameImageId = IDB_FEEDBACK_FRAME;
    c.contentTemplateId = IDD_FEEDBACK_CHILD;
    return c;
}
}  // namespace

CProblemSolvingFeedbackDlg::CProblemSolvingFeedbackDlg(HWND parent)
    : CLayeredFrame(IDD_FEEDBACK, parent, FeedbackConfig(), TRUE) {}

void CProblemSolvingFeedbackDlg::OnFrameInitStart() {
    SetWindowText(texts::kWindowTitle);
    m_fScale = MeasureScreenScale();
}

std::unique_ptr<CContentDialog> CProblemSolvingFeedbackDlg::CreateContentObject() {
    auto content = std::make_unique<CProblemSolvingFeedbackChildDlg>();
    content->SetFeedbackDll(m_pFeedbackDll);
    content->SetServiceInfo(m_pServiceInfo);
    return content;
}
