// CExecutePromptDlg: the waiting window shown modally while the hotspot job runs. It has no
// button and no way to close it: only WM_CLOSE_EXECUTE_PROMPT from its creator stops the dots
// and ends it with IDOK, so the main window stays disabled until the job has ended.
#pragma once
#include "hotspot/HotspotMessages.h"
#include "skin/FirstDrawings.h"
#include "skin/PairFrame.h"
#include "ui/ExecutePromptChildDlg.h"
#include <functional>
#include <string>

class CExecutePromptDlg : public CPairFrame<CExecutePromptChildDlg> {
public:
    explicit CExecutePromptDlg(HWND parent = nullptr);

    static LayeredFrameConfig FrameConfig();
    // What the waiting window's first show draws: its frame, its background and the creation's message.
    static skin::FirstDrawings FirstDrawings(const skin::FirstDrawingContext& context);

    void SetText(std::wstring text) { m_strText = std::move(text); }
    // Runs once the window is on the screen.
    void SetOnShown(std::function<void()> onShown) {
        m_onShown = std::move(onShown);
        if (m_onShown) NotifyFirstIdle();
    }

    std::wstring m_strText;

protected:
    void PrepareContent(CExecutePromptChildDlg& content) override { content.SetText(m_strText); }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    // Alt+F4, the close command, WM_CLOSE, IDOK and IDCANCEL change nothing.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override {}
    // Without its picture the window stays unseen but still ends on WM_CLOSE_EXECUTE_PROMPT,
    // so the create command keeps waiting for its job as it must.
    void OnFrameImageMissing() override {}
    void OnFirstIdle() override;

private:
    std::function<void()> m_onShown;
};
