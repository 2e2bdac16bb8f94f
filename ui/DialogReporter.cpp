/*
 * Forwards each request to the skinned dialogs without a parent window, keeping no dialog of its
 * own.
 */
#include "ui/DialogReporter.h"

#include "ui/ExecutePromptView.h"
#include "ui/PromptDlg.h"

INT_PTR CDialogReporter::RunPrompt(const std::wstring& text, int style) {
    return ShowPrompt(nullptr, m_scale, text, style);
}

std::unique_ptr<IProgressView> CDialogReporter::MakeProgress() {
    return std::make_unique<CExecutePromptView>(m_scale);
}
