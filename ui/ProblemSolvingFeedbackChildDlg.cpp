#include "ui/ProblemSolvingFeedbackChildDlg.h"
#include "feedback/FeedbackInfoDll.h"
#include "framework/SysString.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "ui/FeedbackLayout.h"
#include <cwchar>
#include <ctime>

const UINT CProblemSolvingFeedbackChildDlg::kBackgroundPicture = IDB_FEEDBACK_BK;

CProblemSolvingFeedbackChildDlg::CProblemSolvingFeedbackChildDlg(HWND parent)
    : CContentDialog(IDD_FEEDBACK_CHILD, parent, skin::kFeedbackPair, kBackgroundPicture) {}

void CProblemSolvingFeedbackChildDlg::DoDataExchange() {
    DDX_Control(IDC_FEEDBACK_CLOSE, m_btnClose);
    DDX_Control(IDC_FEEDBACK_SOLVED, m_btnSolved);
    DDX_Control(IDC_FEEDBACK_UNSOLVED, m_btnUnsolved);
    DDX_Control(IDC_FEEDBACK_MORE, m_btnMoreSolutions);
}

namespace {
void SetUpAnswerButton(CImageButton& button, const skin::Look& look, const RECT& src, int inset, UINT normal,
                       UINT hover, UINT pressed, UINT disabled) {
    button.SetLook(look);
    button.SetBkSrcRect(src);
    button.SetHitInsets(RECT{inset, inset, inset, inset});
    button.LoadImages(normal, hover, pressed, disabled);
}
}  // namespace

void CProblemSolvingFeedbackChildDlg::LayoutControls(BOOL first) {
    m_rcClient = GetClientRect();
    const ui::FeedbackLayout l = ui::ComputeFeedbackLayout(m_rcClient, m_fScale);
    if (first) {
        // The close button lies on white.
        m_btnClose.SetLook(CurrentLook().WithoutBackground());
        m_btnClose.LoadImages(IDB_FEEDBACK_CLOSE_NORMAL, IDB_FEEDBACK_CLOSE_HOVER, IDB_FEEDBACK_CLOSE_PRESSED,
                              IDB_FEEDBACK_CLOSE_DISABLED);
    }
    m_btnClose.MoveWindow(l.close, TRUE);
    m_btnSolved.MoveWindow(l.solved, TRUE);
    m_btnUnsolved.MoveWindow(l.unsolved, TRUE);
    m_btnMoreSolutions.MoveWindow(l.moreSolutions, TRUE);
    if (!first) return;
    const skin::Look look = CurrentLook();
    SetUpAnswerButton(m_btnSolved, look, ui::kSolvedBkSrc, l.hitInset, IDB_SOLVED_NORMAL, IDB_SOLVED_HOVER,
                      IDB_SOLVED_PRESSED, IDB_SOLVED_DISABLED);
    SetUpAnswerButton(m_btnUnsolved, look, ui::kUnsolvedBkSrc, l.hitInset, IDB_UNSOLVED_NORMAL, IDB_UNSOLVED_HOVER,
                      IDB_UNSOLVED_PRESSED, IDB_UNSOLVED_DISABLED);
    SetUpAnswerButton(m_btnMoreSolutions, look, ui::kMoreSolutionsBkSrc, l.hitInset, IDB_MORE_SOLUTIONS_NORMAL,
                      IDB_MORE_SOLUTIONS_HOVER, IDB_MORE_SOLUTIONS_PRESSED, IDB_MORE_SOLUTIONS_DISABLED);
}

bool CProblemSolvingFeedbackChildDlg::OnButtonClicked(WORD id) {
    switch (id) {
    case IDC_FEEDBACK_CLOSE: OnBnClickedClose(); return true;
    case IDC_FEEDBACK_SOLVED: OnBnClickedSolved(); return true;
    case IDC_FEEDBACK_UNSOLVED: OnBnClickedUnsolved(); return true;
    case IDC_FEEDBACK_MORE: OnBnClickedMoreSolutions(); return true;
    default: return CContentDialog::OnButtonClicked(id);
    }
}

void CProblemSolvingFeedbackChildDlg::OnBnClickedClose() { SendAnswerAndClose(kFeedbackClosed); }

// A click on the transparent margin of an answer picture is not an answer.
void CProblemSolvingFeedbackChildDlg::OnBnClickedSolved() {
    if (!m_btnSolved.IsCursorInHitRect()) return;
    SendAnswerAndClose(kFeedbackSolved);
}

void CProblemSolvingFeedbackChildDlg::OnBnClickedUnsolved() {
    if (!m_btnUnsolved.IsCursorInHitRect()) return;
    SendAnswerAndClose(kFeedbackUnsolved);
}

void CProblemSolvingFeedbackChildDlg::SendAnswerAndClose(int answer) {
    if (m_pFeedbackDll) {
        wchar_t now[32];
        std::swprintf(now, 32, L"%d", static_cast<int>(std::time(nullptr)));
        m_pFeedbackDll->CustomerFeedbackEx(texts::kToolId, texts::kToolVersion, answer, now);
        m_pFeedbackDll->FeedbackQuestion(texts::kToolId, texts::kToolVersion);
    }
    ::SendMessageW(GetParent(), WM_CLOSE, 0, 0);
}

void CProblemSolvingFeedbackChildDlg::OnBnClickedMoreSolutions() {
    if (!m_pFeedbackDll || !m_pServiceInfo) return;
    const std::wstring& url = (*m_pServiceInfo)[kMoreSolutionsServiceIndex];
    fw::SysString copy(url);
    if (!copy.Get()) return;
    m_pFeedbackDll->OpenUrl(copy.Get());
}
