#include "ui/ExecutePromptView.h"

#include "hotspot/HotspotMessages.h"

CExecutePromptView::CExecutePromptView(float scale) { m_dlg.m_fScale = scale; }

void CExecutePromptView::RunModal(const std::wstring& text, std::function<void()> onShown) {
    // Closed already: the job has reported, there is nothing to wait for.
    if (m_bCloseRequested) return;
    m_dlg.SetText(text);
    m_dlg.SetOnShown(std::move(onShown));
    m_dlg.DoModal();
}

// SendMessage, so the dialog has ended its loop when this returns.
void CExecutePromptView::Close() {
    m_bCloseRequested = true;
    if (m_dlg.m_hWnd) ::SendMessageW(m_dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
}
