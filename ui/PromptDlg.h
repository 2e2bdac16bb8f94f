// CPromptDlg: the tool's message box, a skinned pair shown modally. DoModal gives IDOK for
// the first button and IDCANCEL for the second button or the close button.
#pragma once
#include "res/PromptStyle.h"
#include "skin/LayeredFrame.h"
#include "ui/PromptChildDlg.h"
#include <string>

// From the prompt's content to its frame; wParam the answer, lParam 0.
constexpr UINT WM_PROMPT_ANSWER = WM_USER + 533;  // 0x615
constexpr WPARAM kPromptAnswerFirst = 1;
constexpr WPARAM kPromptAnswerSecond = 2;

class CPromptDlg : public CLayeredFrame {
public:
    explicit CPromptDlg(HWND parent = nullptr);

    void SetText(std::wstring text) { m_strText = std::move(text); }
    // A PromptStyle.
    void SetStyle(int style) { m_nStyle = style; }

    CPromptChildDlg* Content() const { return static_cast<CPromptChildDlg*>(m_pContentDlg.get()); }

    std::wstring m_strText;
    int m_nStyle = PromptStyle::Yes;

protected:
    std::unique_ptr<CContentDialog> CreateContentObject() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
};
