#include "hotspot/HotspotScript.h"

#include "system/Text.h"

namespace {

// PowerShell takes all four of these as a single quotation mark.
bool IsSingleQuote(wchar_t c) {
    return c == L'\'' || (c >= 0x2018 && c <= 0x201B);
}

const wchar_t kCr[] = L"\r";
const wchar_t kCrLf[] = L"\r\n";

// Run before the script's own lines. PowerShell puts the user's module folder first in its
// module path whatever the environment says, and would load a module there named like the one
// a command comes from when the command is first used. So nothing loads by itself, and the one
// module the script needs (Add-Type, New-Object, Get-Member) comes from PowerShell's own folder;
// Out-Null and Where-Object are in the core, which is always there.
const wchar_t kModuleLines[] =
    L"$PSModuleAutoloadingPreference = 'None'\r\n"
    L"Microsoft.PowerShell.Core\\Import-Module -Name "
    L"\"$PSHOME\\Modules\\Microsoft.PowerShell.Utility\\Microsoft.PowerShell.Utility.psd1\" -ErrorAction Stop\r\n";

}  // namespace

std::wstring CHotspotScript::QuoteLiteral(const std::wstring& value) {
    std::wstring out;
    out.reserve(value.size() + 2);
    out += L'\'';
    for (wchar_t c : value) {
        out += c;
        if (IsSingleQuote(c)) out += c;
    }
    out += L'\'';
    return out;
}

std::wstring CHotspotScript::BuildScriptText(const std::wstring& ssid, const CPassphrase& passphrase) {
    struct Line {
        const wchar_t* text;
        const wchar_t* end;
    };
    static const Line kHead[] = {
        {L"[Windows.System.UserProfile.LockScreen,Windows.System.UserProfile,ContentType=WindowsRuntime] | Out-Null", kCrLf},
        {L"# Define functions. Not important to this question", kCr},
        {L"Add-Type -AssemblyName System.Runtime.WindowsRuntime", kCr},
        {L"$asTaskGeneric = ([System.WindowsRuntimeSystemExtensions].GetMethods() | ? { $_.Name -eq 'AsTask' -and $_.GetParameters().Count -eq 1 -and $_.GetParameters()[0].ParameterType.Name -eq 'IAsyncOperation`1' })[0]", kCr},
        {L"Function Await($WinRtTask, $ResultType) {", kCr},
        {L"    $asTask = $asTaskGeneric.MakeGenericMethod($ResultType)", kCr},
        {L"    $netTask = $asTask.Invoke($null, @($WinRtTask))", kCr},
        {L"    $netTask.Wait(-1) | Out-Null", kCr},
        {L"    $netTask.Result", kCr},
        {L"}", kCr},
        {L"Function AwaitAction($WinRtAction) {", kCr},
        {L"    $asTask = ([System.WindowsRuntimeSystemExtensions].GetMethods() | ? { $_.Name -eq 'AsTask' -and $_.GetParameters().Count -eq 1 -and !$_.IsGenericMethod })[0]", kCr},
        {L"    $netTask = $asTask.Invoke($null, @($WinRtAction))", kCr},
        {L"    $netTask.Wait(-1) | Out-Null", kCr},
        {L"}", kCrLf},
        {L"# Create tethering manager", kCr},
        {L"$connectionProfile = [Windows.Networking.Connectivity.NetworkInformation,Windows.Networking.Connectivity,ContentType=WindowsRuntime]::GetInternetConnectionProfile()", kCr},
        {L"$tetheringManager = [Windows.Networking.NetworkOperators.NetworkOperatorTetheringManager,Windows.Networking.NetworkOperators,ContentType=WindowsRuntime]::CreateFromConnectionProfile($connectionProfile)", kCrLf},
        {L"# Create configuration", kCr},
        {L"$configuration = new-object Windows.Networking.NetworkOperators.NetworkOperatorTetheringAccessPointConfiguration", kCrLf},
    };
    static const Line kTail[] = {
        {L"# ===================== My question is here =====================", kCr},
        {L"[enum]::GetValues([Windows.Networking.NetworkOperators.TetheringWiFiBand])", kCr},
        {L"$configuration | Get-Member", kCr},
        {L"# ===============================================================", kCrLf},
        {L"# Check whether Mobile Hotspot is enabled", kCr},
        {L"$tetheringManager.TetheringOperationalState", kCrLf},
        {L"# Set Hotspot configuration", kCr},
        {L"AwaitAction ($tetheringManager.ConfigureAccessPointAsync($configuration))", kCrLf},
        {L"# Start Mobile Hotspot", kCr},
        {L"Await ($tetheringManager.StartTetheringAsync()) ([Windows.Networking.NetworkOperators.NetworkOperatorTetheringOperationResult])", L""},
    };
    std::wstring text = kModuleLines;
    for (const Line& l : kHead) (text += l.text) += l.end;
    text += L"$configuration.Ssid = " + QuoteLiteral(ssid) + kCr;
    text += L"$configuration.Passphrase = " + QuoteLiteral(passphrase.m_text) + kCrLf;
    for (const Line& l : kTail) (text += l.text) += l.end;
    return text;
}

bool CHotspotScript::ScriptBytes(const std::wstring& ssid, const CPassphrase& passphrase, std::string* bytes) {
    const std::wstring text = BuildScriptText(ssid, passphrase);
    // A lone surrogate would become U+FFFD: a hotspot with another passphrase than the typed one.
    std::string utf8;
    if (text.empty() || !ToUtf8Exact(text, &utf8)) return false;
    *bytes = "\xEF\xBB\xBF" + utf8 + "\r\n";
    return true;
}
