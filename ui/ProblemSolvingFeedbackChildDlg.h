// CProblemSolvingFeedbackChildDlg: the content of the closing question "did the tool solve
// your problem": solved, not solved, more solutions and a close button.
#pragma once
#include "feedback/FeedbackInfoDll.h"
#include "skin/ContentDialog.h"
#include "skin/ImageButton.h"
#include "skin/PngButton.h"
#include <string>

// Answers sent to the feedback library.
constexpr int kFeedbackSolved = 1;
constexpr int kFeedbackUnsolved = 2;
constexpr int kFeedbackClosed = 3;

namespace ui {
struct FeedbackLayout;
}

class CProblemSolvingFeedbackChildDlg : public CContentDialog {
public:
    explicit CProblemSolvingFeedbackChildDlg(HWND parent = nullptr);

    static const UINT kBackgroundPicture;

    // The three answer buttons: the piece of the background under each, its pictures and its place.
    struct AnswerButton {
        CImageButton CProblemSolvingFeedbackChildDlg::*button;
        RECT backgroundSrc;
        UINT normal, hover, pressed, disabled;
        RECT ui::FeedbackLayout::*place;
    };
    static const AnswerButton kAnswerButtons[3];

    void SetFeedbackDll(CFeedbackInfoDll* dll) { m_pFeedbackDll = dll; }
    void SetServiceInfo(const ServiceInfo* info) { m_pServiceInfo = info; }

    RECT m_rcClient{};
    CPngButton m_btnClose;            // 1002
    CImageButton m_btnSolved;         // 1003
    CImageButton m_btnUnsolved;       // 1004
    CImageButton m_btnMoreSolutions;  // 1001
    CFeedbackInfoDll* m_pFeedbackDll = nullptr;      // borrowed
    const ServiceInfo* m_pServiceInfo = nullptr;     // borrowed

protected:
    void DoDataExchange() override;
    void LayoutControls(BOOL first) override;
    RECT BackgroundRect() const override { return m_rcClient; }
    bool OnButtonClicked(WORD id) override;

    void OnBnClickedClose();
    void OnBnClickedSolved();
    void OnBnClickedUnsolved();
    void OnBnClickedMoreSolutions();

private:
    void SendAnswerAndClose(int answer);
};
