// CExecutePromptView: the create command's waiting window, the progress dialog of one creation
// shown modally without parent window.
#pragma once
#include <string>

#include "ui/CreateReporter.h"
#include "ui/ExecutePromptDlg.h"

class CExecutePromptView : public IProgressView {
public:
    explicit CExecutePromptView(float scale);
    void RunModal(const std::wstring& text, std::function<void()> onShown) override;
    void Close() override;

private:
    CExecutePromptDlg m_dlg{nullptr};
    bool m_bCloseRequested = false;
};
