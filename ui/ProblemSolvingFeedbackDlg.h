// CProblemSolvingFeedbackDlg: asks, when the tool is closed, whether it solved the problem.
// The answer goes to the feedback library; DoModal gives IDCANCEL in every case.
#pragma once
#include "skin/FirstDrawings.h"
#include "skin/PairFrame.h"
#include "ui/ProblemSolvingFeedbackChildDlg.h"

class CProblemSolvingFeedbackDlg : public CPairFrame<CProblemSolvingFeedbackChildDlg> {
public:
    explicit CProblemSolvingFeedbackDlg(HWND parent = nullptr);

    // The pair's figures and pictures (also what is drawn ahead for its show).
    static LayeredFrameConfig FrameConfig();
    // What the question's first show draws: its composed frame, its stretched background and its
    // answer buttons' first looks.
    static skin::FirstDrawings FirstDrawings(const skin::FirstDrawingContext& context);
    // The answer buttons' hover and pressed looks, which their first hover and press draw.
    static skin::FirstDrawings FirstPressDrawings(const skin::FirstDrawingContext& context);

    void SetFeedbackDll(CFeedbackInfoDll* dll) { m_pFeedbackDll = dll; }
    void SetServiceInfo(const ServiceInfo* info) { m_pServiceInfo = info; }

    CFeedbackInfoDll* m_pFeedbackDll = nullptr;       // borrowed
    const ServiceInfo* m_pServiceInfo = nullptr;     // borrowed

protected:
    void OnFrameInitStart() override;
    void PrepareContent(CProblemSolvingFeedbackChildDlg& content) override;
};
