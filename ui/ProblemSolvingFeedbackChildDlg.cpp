#include "ui/ProblemSolvingFeedbackChildDlg.h"
#include "feedback/FeedbackInfoDll.h"
#include "framework/SysString.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "ui/FeedbackLayout.h"
#include "ui/WebPages.h"
#include <cwchar>
#include <ctime>

const UINT CProblemSolvingFeedbackChildDlg::kBackgroundPicture = IDB_FEEDBACK_BK;

const CProblemSolvingFeedbackChildDlg::AnswerButton CProblemSolvingFeedbackChildDlg::kAnswerButtons[3] = {
    {&CProblemSolvingFeedbackChildDlg::m_btnSolved, ui::kSolvedBkSrc, IDB_SOLVED_NORMAL, IDB_SOLVED_HOVER,
     IDB_SOLVED_PRESSED, IDB_SOLVED_DISABLED, &ui::FeedbackLayout::solved},
    {&CProblemSolvingFeedbackChildDlg::m_btnUnsolved, ui::kUnsolvedBkSrc, IDB_UNSOLVED_NORMAL, IDB_UNSOLVED_HOVER,
     IDB_UNSOLVED_PRESSED, IDB_UNSOLVED_DISABLED, &ui::FeedbackLayout::unsolved},
    {&CProblemSolvingFeedbackChildDlg::m_btnMoreSolutions, ui::kMoreSolutionsBkSrc, IDB_MORE_SOLUTIONS_NORMAL,
     IDB_MORE_SOLUTIONS_HOVER, IDB_MORE_SOLUTIONS_PRESSED, IDB_MORE_SOLUTIONS_DISABLED,
     &ui::FeedbackLayout::moreSolutions},
};

CProblemSolvingFeedbackChildDlg::CProblemSolvingFeedbackChildDlg(HWND parent)
    : CContentDialog(IDD_FEEDBACK_CHILD, parent, skin::kFeedbackPair, kBackgroundPicture) {}

void CProblemSolvingFeedbackChildDlg::DoDataExchange() {
    DDX_Control(IDC_FEEDBACK_CLOSE, m_btnClose);
    DDX_Control(IDC_FEEDBACK_SOLVED, m_btnSolved);
    DDX_Control(IDC_FEEDBACK_UNSOLVED, m_btnUnsolved);
    DDX_Control(IDC_FEEDBACK_MORE, m_btnMoreSolutions);
}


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
    for (const AnswerButton& a : kAnswerButtons) (this->*a.button).MoveWindow(l.*a.place, TRUE);
    if (!first) return;
    const skin::Look look = CurrentLook();
    const int inset = l.hitInset;
    for (const AnswerButton& a : kAnswerButtons) {
        CImageButton& button = this->*a.button;
        button.SetLook(look);
        button.SetBkSrcRect(a.backgroundSrc);
        button.SetHitInsets(RECT{inset, inset, inset, inset});
        button.LoadImages(a.normal, a.hover, a.pressed, a.disabled);
    }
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
        RecordIfPageNotOpened(m_pFeedbackDll->FeedbackQuestion(texts::kToolId, texts::kToolVersion),
                              L"FeedbackQuestion");
    }
    ::SendMessageW(GetParent(), WM_CLOSE, 0, 0);
}

void CProblemSolvingFeedbackChildDlg::OnBnClickedMoreSolutions() {
    if (!m_pFeedbackDll || !m_pServiceInfo) return;
    const std::wstring& url = (*m_pServiceInfo)[kMoreSolutionsServiceIndex];
    fw::SysString copy(url);
    if (!copy.Get()) return;
    RecordIfPageNotOpened(m_pFeedbackDll->OpenUrl(copy.Get()), url);
}
