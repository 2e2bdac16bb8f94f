#include "ui/PromptDlg.h"
#include "res/resource.h"

LayeredFrameConfig CPromptDlg::FrameConfig() { return {skin::kPromptPair, IDB_PROMPT_FRAME, IDD_PROMPT_CHILD}; }

CPromptDlg::CPromptDlg(HWND parent) : CPairFrame(IDD_PROMPT, parent, FrameConfig(), TRUE) {}

skin::FirstDrawings CPromptDlg::FirstDrawings(const skin::FirstDrawingContext& context) {
    const LayeredFrameConfig config = FrameConfig();
    const float s = context.scale;
    skin::FirstDrawings pieces{[config, s] {
        skin::PrepareFramePicture(config.frameImageId, skin::FrameSize(config.pair, s), config.smoothFrame);
    }};
    // The frame leads its content.
    for (skin::FirstDrawing& piece :
         CPromptChildDlg::FirstDrawings(context, skin::FollowingContentSize(config.pair, s)))
        pieces.push_back(std::move(piece));
    return pieces;
}

skin::FirstDrawings CPromptDlg::FirstPressDrawings(const skin::FirstDrawingContext& context) {
    return CPromptChildDlg::FirstPressDrawings(context, skin::FollowingContentSize(FrameConfig().pair, context.scale));
}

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
