#include "ui/PromptDlg.h"
#include "res/resource.h"

CPromptDlg::CPromptDlg(HWND parent)
    : CPairFrame(IDD_PROMPT, parent, {skin::kPromptPair, IDB_PROMPT_FRAME, IDD_PROMPT_CHILD}, TRUE) {}

void CPromptDlg::PrepareContent(CPromptChildDlg& content) {
    content.SetText(m_strText);
    content.SetStyle(m_nStyle);
}

bool CPromptDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_PROMPT_ANSWER) {
        if (wp == kPromptAnswerFirst) OnOK();
        else OnCancel();
        result = 0;
        return true;
    }
    return CPairFrame::OnMessage(msg, wp, lp, result);
}

INT_PTR ShowPrompt(HWND parent, float scale, const std::wstring& text, int style) {
    CPromptDlg prompt(parent);
    prompt.m_fScale = scale;
    prompt.SetText(text);
    prompt.SetStyle(style);
    return prompt.DoModal();
}
