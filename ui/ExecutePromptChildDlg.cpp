/*
 * Places the waiting message over the panel and runs its dots from the first layout until the
 * content is destroyed, or until the frame stops them on closing.
 */
#include "ui/ExecutePromptChildDlg.h"
#include "res/resource.h"
#include "ui/ExecutePromptLayout.h"

CExecutePromptChildDlg::CExecutePromptChildDlg(HWND parent)
    : CContentDialog(IDD_EXECUTE_PROMPT_CHILD, parent, skin::kProgressPair, IDB_PROGRESS_BK) {}

void CExecutePromptChildDlg::DoDataExchange() { DDX_Control(IDC_PROGRESS_MESSAGE, m_stcMessage); }

void CExecutePromptChildDlg::LayoutControls(BOOL first) {
    m_stcMessage.SetWindowText(ui::ProgressMessageText(m_strText));
    m_stcMessage.SetAlign(skin::StateAlign::WrappedCentred);
    m_stcMessage.SetStateTextColor(skin::kWhite);
    // At scale 1 a client of 400 x 200 gives left 10, top 80, right 390 and bottom 120.
    RECT rc = ui::ProgressMessageRect(GetClientRect(), m_fScale);
    // The look and the animation are set up once; later layouts refresh text and position while
    // the dots run on.
    if (first) {
        m_stcMessage.SetLook(CurrentLook());
        m_stcMessage.StartAnimation();
    }
    m_stcMessage.SetBkSrcRect(ui::kProgressMessageBkSrc);
    m_stcMessage.MoveWindow(rc, TRUE);
}

void CExecutePromptChildDlg::OnDestroy() {
    CContentDialog::OnDestroy();
    // The dots start from nothing if the static is ever shown again.
    m_stcMessage.ResetAnimation();
}

bool CExecutePromptChildDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    // Alt+F4 on the content would become SC_CLOSE and then WM_CLOSE.
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE) {
        result = 0;
        return true;
    }
    return CContentDialog::OnMessage(msg, wp, lp, result);
}
