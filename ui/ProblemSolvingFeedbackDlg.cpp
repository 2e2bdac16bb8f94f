#include "ui/ProblemSolvingFeedbackDlg.h"
#include "res/Texts.h"
#include "res/resource.h"

LayeredFrameConfig CProblemSolvingFeedbackDlg::FrameConfig() {
    return {skin::kFeedbackPair, IDB_FEEDBACK_FRAME, IDD_FEEDBACK_CHILD};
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
