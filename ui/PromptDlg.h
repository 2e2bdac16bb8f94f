// CPromptDlg: the tool's message box, a skinned pair shown modally. DoModal gives IDOK for
// the first button and IDCANCEL for the second button or the close button.
#pragma once
#include "skin/LayeredFrame.h"
#include "ui/PromptChildDlg.h"
#include <string>

// From the prompt's content to its frame; wParam the answer, lParam 0.
constexpr UINT WM_PROMPT_ANSWER = WM_USER + 533;  // 0x615
constexpr WPARAM kPromptAnswerFirst = 1;
constexpr WPARAM kPromptAnswerSecond = 2;

// Button styles: 1 yes, 2 yes and no, 3 confirm, 4 confirm and cancel.
constexpr int kPromptStyleYes = 1;
constexpr int kPromptStyleYesNo = 2;
constexpr int kPromptStyleConfirm = 3;
constexpr int kPromptStyleConfirmCancel = 4;

class CPromptDlg : public CLayeredFrame {
public:
    explicit CPromptDlg(HWND parent = nullptr);

    void SetText(std::wstring text) { m_strText = std::move(text); }
    void SetStyle(int style) { m_nStyle = style; }

    CPromptChildDlg* Content() const { return static_cast<CPromptChildDlg*>(m_pContentDlg.get()); }

    std::wstring m_strText;
    int m_nStyle = 1;

protected:
    std::unique_ptr<CContentDialog> CreateContentObject() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
};
