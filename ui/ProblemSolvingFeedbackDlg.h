// CProblemSolvingFeedbackDlg: asks, when the tool is closed, whether it solved the problem.
// The answer goes to the feedback library; DoModal gives IDCANCEL in every case.
#pragma once
#include "skin/LayeredFrame.h"
#include "ui/ProblemSolvingFeedbackChildDlg.h"

class CProblemSolvingFeedbackDlg : public CLayeredFrame {
public:
    explicit CProblemSolvingFeedbackDlg(HWND parent = nullptr);

    void SetFeedbackDll(CFeedbackInfoDll* dll) { m_pFeedbackDll = dll; }
    void SetServiceInfo(FeedbackServiceStrings* info) { m_pServiceInfo = info; }

    CProblemSolvingFeedbackChildDlg* Content() const {
        return static_cast<CProblemSolvingFeedbackChildDlg*>(m_pContentDlg.get());
    }

    CFeedbackInfoDll* m_pFeedbackDll = nullptr;       // borrowed
    FeedbackServiceStrings* m_pServiceInfo = nullptr; // borrowed

protected:
    void OnFrameInitStart() override;
    std::unique_ptr<CContentDialog> CreateContentObject() override;
};
