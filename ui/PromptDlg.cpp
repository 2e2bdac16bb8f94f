#include "ui/PromptDlg.h"
#include "res/resource.h"

namespace {
LayeredFrameConfig PromptConfig() {
    LayeredFrameConfig c;
    c.pair = skin::kPromptPair;
    c.frameImageId = IDB_PROMPT_FRAME;
    c.contentTemplateId = IDD_PROMPT_CHILD;
    return c;
}
}  // namespace

CPromptDlg::CPromptDlg(HWND parent) : CLayeredFrame(IDD_PROMPT, parent, PromptConfig(), TRUE) {}

std::unique_ptr<CContentDialog> CPromptDlg::CreateContentObject() {
    auto content = std::make_unique<CPromptChildDlg>();
    content->SetText(m_strText);
    content->SetStyle(m_nStyle);
    return content;
}

bool CPromptDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_PROMPT_ANSWER) {
        if (wp == kPromptAnswerFirst) OnOK();
        else OnCancel();
        result = 0;
        return true;
    }
    return CLayeredFrame::OnMessage(msg, wp, lp, result);
}
