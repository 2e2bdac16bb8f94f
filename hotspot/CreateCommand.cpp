#include "hotspot/CreateCommand.h"

#include "hotspot/HotspotMessages.h"
#include "hotspot/WifiHotspot.h"
#include "res/Texts.h"

CCreateCommand::CCreateCommand(ICreateCommandHost& host, CWifiHotspot& hotspot)
    : m_host(host), m_hotspot(hotspot) {}

void CCreateCommand::ShowMessage(const wchar_t* text) {
    m_host.RunPrompt(text, PromptStyle::Confirm);
}

bool CCreateCommand::ReadAndStoreTexts() {
    const std::wstring ssid = m_host.ReadSsid();
    const std::wstring password = m_host.ReadPassword();
    const HotspotTextFault fault = FirstHotspotTextFault(ssid, password);
    // The name is kept once it is not empty; the password only once every check has passed.
    if (fault != HotspotTextFault::SsidEmpty) m_hotspot.m_strSsid = ssid;
    if (fault != HotspotTextFault::None) {
        ShowMessage(HotspotTextFaultPrompt(fault));
        return false;
    }
    m_hotspot.m_strPassword = password;
    return true;
}

void CCreateCommand::Run() {
    // A click counts only with the cursor on the button (not a keyboard BN_CLICKED).
    if (!m_host.IsCursorInCreateButton()) return;
    if (!ReadAndStoreTexts()) return;
    if (m_host.RunPrompt(texts::kConfirmCreate, PromptStyle::ConfirmCancel) != IDOK) return;
    if (!m_host.StartCreateJob()) {
        ShowMessage(texts::kCreateFailedBang);
        return;
    }
    // The previous window is long gone; its object goes before the new one is made.
    m_pProgress.reset();
    m_pProgress = m_host.MakeProgress();
    // The job's first message can only arrive in this modal loop, when the window exists.
    if (m_pProgress) m_pProgress->RunModal(texts::kCreating);
}

LRESULT CCreateCommand::OnCloseExecutePrompt() {
    if (m_pProgress) m_pProgress->Close();
    return 1;
}

LRESULT CCreateCommand::OnCreateHotspotResult(WPARAM result) {
    if (result == kHotspotCreated) ShowMessage(texts::kCreateSucceeded);
    else if (result == kHotspotFailed) ShowMessage(texts::kCreateFailed);
    return 1;
}
