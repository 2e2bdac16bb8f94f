#include "ui/CreateCommand.h"

#include "hotspot/HotspotMessages.h"
#include "res/Texts.h"

CCreateCommand::CCreateCommand(ICreateReporter& reporter, IHotspotEngine& engine, UINT codePage)
    : m_reporter(reporter), m_engine(engine), m_codePage(codePage) {}

void CCreateCommand::ShowMessage(const wchar_t* text) {
    m_reporter.RunPrompt(text, PromptStyle::Confirm);
}

void CCreateCommand::Run(CHotspotRequest request) {
    // The name is checked first; a refused text goes nowhere.
    const HotspotTextFault fault = FirstHotspotTextFault(request.m_strSsid, request.m_strPassword, m_codePage);
    if (fault != HotspotTextFault::None) {
        ShowMessage(HotspotTextFaultPrompt(fault));
        return;
    }
    if (m_reporter.RunPrompt(texts::kConfirmCreate, PromptStyle::ConfirmCancel) != IDOK) return;
    m_bCloseRequested = false;
    if (!m_engine.StartCreateThread(request)) {
        ShowMessage(texts::kCreateFailedBang);
        return;
    }
    // The previous window is long gone; its object goes before the new one is made.
    m_pProgress.reset();
    m_pProgress = m_reporter.MakeProgress();
    if (!m_pProgress) {
        m_engine.ReleaseJob();
        return;
    }
    // A job that reported before its window existed still ends it.
    if (m_bCloseRequested) m_pProgress->Close();
    m_pProgress->RunModal(texts::kCreating, [this] { m_engine.ReleaseJob(); });
    // Shown or not, the job is never held past its window.
    m_engine.ReleaseJob();
}

LRESULT CCreateCommand::OnCloseExecutePrompt() {
    m_bCloseRequested = true;
    if (m_pProgress) m_pProgress->Close();
    return 1;
}

LRESULT CCreateCommand::OnCreateHotspotResult(WPARAM result) {
    if (result == kHotspotCreated) ShowMessage(texts::kCreateSucceeded);
    else if (result == kHotspotFailed) ShowMessage(texts::kCreateFailed);
    return 1;
}
