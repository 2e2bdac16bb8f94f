// CPromptDlg: the tool's message box, a skinned pair shown modally. DoModal gives IDOK for
// the first button and IDCANCEL for the second button or the close button.
#pragma once
#include "res/PromptStyle.h"
#include "skin/FirstDrawings.h"
#include "skin/PairFrame.h"
#include "ui/PromptChildDlg.h"
#include <string>

class CPromptDlg : public CPairFrame<CPromptChildDlg> {
public:
    explicit CPromptDlg(HWND parent = nullptr);

    static LayeredFrameConfig FrameConfig();
    // What a prompt's first show draws: its frame, its background, its buttons and the usual
    // messages.
    static skin::FirstDrawings FirstDrawings(const skin::FirstDrawingContext& context);
    // Its buttons' hover and pressed looks.
    static skin::FirstDrawings FirstPressDrawings(const skin::FirstDrawingContext& context);

    void SetText(std::wstring text) { m_strText = std::move(text); }
    // A PromptStyle.
    void SetStyle(int style) { m_nStyle = style; }

    std::wstring m_strText;
    int m_nStyle = PromptStyle::Yes;

protected:
    void PrepareContent(CPromptChildDlg& content) override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
};

// Runs a prompt modally over `parent` (null: alone on the screen); DoModal's result.
INT_PTR ShowPrompt(HWND parent, float scale, const std::wstring& text, int style);
