#include "ui/PromptChildDlg.h"
#include "res/resource.h"
#include "ui/PromptLayout.h"

CPromptChildDlg::CPromptChildDlg(HWND parent)
    : CContentDialog(IDD_PROMPT_CHILD, parent, skin::kPromptPair, IDB_PROMPT_BK) {}

void CPromptChildDlg::DoDataExchange() {
    DDX_Control(IDC_PROMPT_CLOSE, m_btnClose);
    DDX_Control(IDC_PROMPT_FIRST, m_btnFirst);
    DDX_Control(IDC_PROMPT_SECOND, m_btnSecond);
    DDX_Control(IDC_PROMPT_MESSAGE, m_stcMessage);
}

namespace {
void Load(CPngButton& button, const ui::ButtonPictures& p) {
    button.LoadImages(p.normal, p.hover, p.pressed, p.disabled);
    // Never drawn: the name a screen reader reads.
    if (p.name) button.SetWindowText(p.name);
}
}  // namespace

void CPromptChildDlg::LayoutControls(BOOL first) {
    const float s = m_fScale;
    const ui::PromptLayout l = ui::ComputePromptLayout(GetClientRect(), s);
    const ui::PromptButtons style = ui::PromptButtonsOf(m_nStyle);

    const skin::Look look = CurrentLook();
    if (first) {
        m_btnClose.SetLook(look);
        m_btnClose.SetBkSrcRect(ui::kPromptCloseBkSrc);
        Load(m_btnClose, ui::kPromptClosePictures);
    }
    m_btnClose.MoveWindow(l.close, TRUE);

    if (first) {
        // The answer pictures are drawn whole at every scale.
        m_btnFirst.SetLook(look.WithUntrimmedPictures());
        m_btnFirst.SetBkSrcRect(ui::kPromptFirstBkSrc);
        m_btnSecond.SetLook(look.WithUntrimmedPictures());
        m_btnSecond.SetBkSrcRect(ui::kPromptSecondBkSrc);
        Load(m_btnFirst, style.first);
        Load(m_btnSecond, style.second);
    }
    m_btnFirst.MoveWindow(l.first, TRUE);
    m_btnSecond.MoveWindow(l.second, TRUE);
    m_btnFirst.ShowWindow(SW_SHOW);
    m_btnSecond.ShowWindow(style.secondShown ? SW_SHOW : SW_HIDE);
    if (!style.secondShown) CenterFirstButton();

    if (first) {
        m_stcMessage.SetLook(look);
        m_stcMessage.SetFormat(skin::TextFormat::WrappedEditLeft);
        // The message's top reaches into the title strip once the picture is stretched: it
        // paints the content's own background, so the strip's lower edge stays straight.
        m_stcMessage.SetParentBackground(true);
    }
    m_stcMessage.SetBkImage(m_pBkImage.get(), BkPictureId());
    m_stcMessage.SetWindowText(m_strText);
    m_stcMessage.MoveWindow(l.message, TRUE);
}

void CPromptChildDlg::CenterFirstButton() {
    m_btnFirst.MoveWindow(ui::ComputePromptLayout(GetClientRect(), m_fScale).firstCentred, TRUE);
}

bool CPromptChildDlg::OnButtonClicked(WORD id) {
    HWND frame = GetParent();
    switch (id) {
    case IDC_PROMPT_CLOSE: ::SendMessageW(frame, WM_CLOSE, 0, 0); return true;
    case IDC_PROMPT_FIRST: ::SendMessageW(frame, WM_PROMPT_ANSWER, kPromptAnswerFirst, 0); return true;
    case IDC_PROMPT_SECOND: ::SendMessageW(frame, WM_PROMPT_ANSWER, kPromptAnswerSecond, 0); return true;
    default: return CContentDialog::OnButtonClicked(id);
    }
}
