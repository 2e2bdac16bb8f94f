// CExecutePromptChildDlg: the content of the progress dialog, a blue panel with the waiting
// message and its animated dots. It cannot be dragged.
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
    void OnContentDestroy() override;
    bool BufferedBackground() const override { return true; }
};
