#include "ui/ExecutePromptView.h"

#include "hotspot/HotspotMessages.h"

CExecutePromptView::CExecutePromptView(float scale) { m_dlg.m_fScale = scale; }

void CExecutePromptView::RunModal(const std::wstring& text) {
    m_dlg.SetText(text);
    m_dlg.DoModal();
}

// SendMessage, so the dialog has ended its loop when this returns.
void CExecutePromptView::Close() {
    if (m_dlg.m_hWnd) ::SendMessageW(m_dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
}
