#include "ui/StartupChecks.h"

#include <cstdlib>

#include "feedback/FeedbackInfoDll.h"
#include "hotspot/HotspotScript.h"
#include "hotspot/WifiHotspot.h"
#include "log/ToolLog.h"
#include "res/Texts.h"
#include "system/ExeDir.h"
#include "ui/PromptDlg.h"

namespace startup {

namespace {

constexpr int kNewVersionAvailable = 3;

// A start-up check failed: log, tell the user, end the process.
[[noreturn]] void FailStartup(const wchar_t* logMessage, const wchar_t* promptText, float scale) {
    WriteToolLog(logMessage);
    EndRunAfterPrompt(promptText, scale);
}

}  // namespace

// A run killed while PowerShell worked leaves its script, passphrase and all, beside the exe.
// One that is a link, a folder or a file with another name is not ours to delete.
void RemoveLeftoverScript() {
    const std::wstring path = GetExeDir() + L"\\" + texts::kScriptFileName;
    if (CHotspotScript::RemoveLeftovers(path) == LeftoverResult::kLeftAlone) {
        WriteToolLog(texts::kLogLeftoverLeftAlone + path);
    }
}

void RunStartupChecks(HWND window, float scale, CWifiHotspot& hotspot, CFeedbackInfoDll& feedback,
                      ServiceInfo* serviceInfo) {
    if (!hotspot.SetMsgWnd(window)) FailStartup(texts::kLogSetMsgWndFailed, texts::kInitFailed, scale);
    if (!hotspot.IsSupportedSystem()) FailStartup(texts::kLogUnsupportedOs, texts::kUnsupportedOs, scale);
    if (!feedback.Load()) FailStartup(texts::kLogLoadDllFailed, texts::kInitFailed, scale);
    if (feedback.InitFreedbackDll(serviceInfo) == 0) FailStartup(texts::kLogInitDllFailed, texts::kInitFailed, scale);
}

void RunUpdateCheck(HWND owner, float scale, CFeedbackInfoDll& feedback) {
    if (feedback.GetToolIsNewVersion(texts::kToolId, texts::kToolVersion) != kNewVersionAvailable) return;
    ShowPrompt(owner, scale, texts::kNewVersion, PromptStyle::Confirm);
    feedback.OpenToolDownUrl();
    std::exit(0);
}

void EndRunAfterPrompt(const wchar_t* text, float scale, HWND owner) {
    ShowPrompt(owner, scale, text, PromptStyle::Confirm);
    std::exit(0);
}

}  // namespace startup
