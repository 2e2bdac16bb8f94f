// CPromptChildDlg: the content of the prompt: title picture, message, answer buttons, close.
#pragma once
#include "res/PromptStyle.h"
#include "skin/ContentDialog.h"
#include "skin/DrawTextStatic.h"
#include "skin/FirstDrawings.h"
#include "skin/PngButton.h"
#include <string>

// From the prompt's content to its frame; wParam the answer, lParam 0.
constexpr UINT WM_PROMPT_ANSWER = WM_USER + 533;  // 0x615
constexpr WPARAM kPromptAnswerFirst = 1;
constexpr WPARAM kPromptAnswerSecond = 2;

class CPromptChildDlg : public CContentDialog {
public:
    explicit CPromptChildDlg(HWND parent = nullptr);

    void SetText(std::wstring text) { m_strText = std::move(text); }
    // Its first drawings over a client of `size`: the background, the buttons of every style and
    // the messages most runs show.
    static skin::FirstDrawings FirstDrawings(const skin::FirstDrawingContext& context, SIZE size);
    // The buttons' hover and pressed looks over a client of `size`, which a first hover and press draw.
    static skin::FirstDrawings FirstPressDrawings(const skin::FirstDrawingContext& context, SIZE size);
    void SetStyle(int style) { m_nStyle = style; }

    CPngButton m_btnClose;        // 1005
    CPngButton m_btnFirst;        // 1007: yes or confirm
    CPngButton m_btnSecond;       // 1008: no or cancel
    CDrawTextStatic m_stcMessage; // 1006
    std::wstring m_strText;
    int m_nStyle = PromptStyle::Yes;

protected:
    void DoDataExchange() override;
    void LayoutControls(BOOL first) override;
    bool OnButtonClicked(WORD id) override;

private:
    void CenterFirstButton();
};
