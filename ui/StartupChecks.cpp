#include "ui/StartupChecks.h"

#include "feedback/FeedbackInfoDll.h"
#include "feedback/FeedbackPin.h"
#include "framework/Dialog.h"
#include "hotspot/HotspotScript.h"
#include "hotspot/WifiHotspot.h"
#include "log/ToolLog.h"
#include "res/Texts.h"
#include "system/ExeDir.h"
#include "ui/PromptDlg.h"
#include "ui/WebPages.h"

namespace startup {

namespace {

constexpr int kNewVersionAvailable = 3;

// A start-up check failed: log, tell the user, end the run.
bool FailStartup(HWND window, const wchar_t* logMessage, const wchar_t* promptText, float scale) {
    WriteToolLog(logMessage);
    EndRunAfterPrompt(promptText, scale, window);
    return false;
}

// The modal run `window` takes part in ends; the frame's DoModal returns and the application
// ends the ordinary way.
void EndRun(HWND window) {
    HWND top = window;
    while (HWND owner = top ? ::GetWindow(top, GW_OWNER) : nullptr) top = owner;
    if (auto* dialog = dynamic_cast<CDialog*>(CWindow::FromHandle(top))) dialog->EndDialog(kRunEndedAtStart);
}

}  // namespace

// A run killed while PowerShell worked leaves its script, passphrase and all, beside the exe.
// One that is a link, a folder or a file with another name is not ours to delete.
void RemoveLeftoverScript() {
    const std::wstring path = GetExeDir() + L"\\" + texts::kScriptFileName;
    std::vector<std::wstring> leftAlone;
    CHotspotScript::RemoveLeftovers(path, &leftAlone);
    for (const std::wstring& name : leftAlone) WriteToolLog(texts::kLogLeftoverLeftAlone + name);
}

bool RunStartupChecks(HWND window, float scale, CWifiHotspot& hotspot, CFeedbackInfoDll& feedback,
                      ServiceInfo* serviceInfo) {
    if (!hotspot.SetMsgWnd(window)) return FailStartup(window, texts::kLogSetMsgWndFailed, texts::kInitFailed, scale);
    if (!hotspot.IsSupportedSystem()) return FailStartup(window, texts::kLogUnsupportedOs, texts::kUnsupportedOs, scale);
    if (!feedback.Load(PinnedFeedbackLibrary())) return FailStartup(window, texts::kLogLoadDllFailed, texts::kInitFailed, scale);
    if (feedback.InitFreedbackDll(serviceInfo) == 0)
        return FailStartup(window, texts::kLogInitDllFailed, texts::kInitFailed, scale);
    return true;
}

bool RunUpdateCheck(HWND owner, float scale, CFeedbackInfoDll& feedback) {
    if (feedback.GetToolIsNewVersion(texts::kToolId, texts::kToolVersion) != kNewVersionAvailable) return false;
    ShowPrompt(owner, scale, texts::kNewVersion, PromptStyle::Confirm);
    RecordIfPageNotOpened(feedback.OpenToolDownUrl(), L"OpenToolDownUrl");
    EndRun(owner);
    return true;
}

// The prompt has no owner of its own: the main frame owns it, hidden as it still is.
void EndRunAfterPrompt(const wchar_t* text, float scale, HWND runWindow) {
    ShowPrompt(nullptr, scale, text, PromptStyle::Confirm);
    EndRun(runWindow);
}

}  // namespace startup
