// CExecutePromptChildDlg: the content of the progress dialog, a blue panel with the waiting
// message and its animated dots. It cannot be dragged, and nothing sent to it closes the pair.
#pragma once
#include "skin/ContentDialog.h"
#include "skin/DrawStateInfoStatic.h"
#include <string>

class CExecutePromptChildDlg : public CContentDialog {
public:
    explicit CExecutePromptChildDlg(HWND parent = nullptr);

    void SetText(std::wstring text) { m_strText = std::move(text); }

    CDrawStateInfoStatic m_stcMessage;  // 1000
    std::wstring m_strText;

protected:
    void DoDataExchange() override;
    void LayoutControls(BOOL first) override;
    void OnDestroy() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override {}
    bool BufferedBackground() const override { return true; }
};
