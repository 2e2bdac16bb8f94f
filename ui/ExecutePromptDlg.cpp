#include "ui/ExecutePromptDlg.h"
#include "res/resource.h"

namespace {
LayeredFrameConfig ProgressConfig() {
    LayeredFrameConfig c;
    c.pair = skin::kProgressPair;
    c.frameImageId = IDB_PROGRESS_FRAME;
    c.contentTemplateId = IDD_EXECUTE_PROMPT_CHILD;
    c.smoothFrame = true;
    return c;
}
}  // namespace

CExecutePromptDlg::CExecutePromptDlg(HWND parent) : CLayeredFrame(IDD_EXECUTE_PROMPT, parent, ProgressConfig(), TRUE) {}

std::unique_ptr<CContentDialog> CExecutePromptDlg::CreateContentObject() {
    auto content = std::make_unique<CExecutePromptChildDlg>();
    content->SetText(m_strText);
    return content;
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
    return CLayeredFrame::OnMessage(msg, wp, lp, result);
}
