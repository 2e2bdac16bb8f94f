#include "ui/ExecutePromptDlg.h"
#include "res/resource.h"

CExecutePromptDlg::CExecutePromptDlg(HWND parent)
    : CPairFrame(IDD_EXECUTE_PROMPT, parent,
                 {skin::kProgressPair, IDB_PROGRESS_FRAME, IDD_EXECUTE_PROMPT_CHILD, /*smoothFrame*/ true}, TRUE) {}

void CExecutePromptDlg::OnFirstIdle() {
    // Only a shown window is on the screen (one without its picture never is).
    if (!m_onShown || !IsWindowVisible()) return;
    auto onShown = std::move(m_onShown);
    m_onShown = nullptr;
    onShown();
}

bool CExecutePromptDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_CLOSE_EXECUTE_PROMPT) {
        if (CExecutePromptChildDlg* content = Content()) content->m_stcMessage.StopAnimation();
        EndDialog(IDOK);
        result = 0;
        return true;
    }
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE) {
        result = 0;
        return true;
    }
    return CPairFrame::OnMessage(msg, wp, lp, result);
}
