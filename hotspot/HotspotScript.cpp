#include "hotspot/HotspotScript.h"

#include "framework/Handle.h"
#include "system/Text.h"

namespace {

// PowerShell takes all four of these as a single quotation mark.
bool IsSingleQuote(wchar_t c) {
    return c == L'\'' || (c >= 0x2018 && c <= 0x201B);
}

const wchar_t kCr[] = L"\r";
const wchar_t kCrLf[] = L"\r\n";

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

std::wstring CHotspotScript::BuildScriptText(const std::wstring& ssid, const std::wstring& password) {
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
    std::wstring text;
    for (const Line& l : kHead) (text += l.text) += l.end;
    text += L"$configuration.Ssid = " + QuoteLiteral(ssid) + kCr;
    text += L"$configuration.Passphrase = " + QuoteLiteral(password) + kCrLf;
    for (const Line& l : kTail) (text += l.text) += l.end;
    return text;
}

BOOL CHotspotScript::RemoveScriptFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return TRUE;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FALSE;
    // DeleteFileW refuses a read-only file.
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    return ::DeleteFileW(path.c_str());
}

BOOL CHotspotScript::WriteScriptFile(std::wstring path, std::wstring ssid, std::wstring password) {
    const std::wstring text = BuildScriptText(ssid, password);
    // A lone surrogate would become U+FFFD: a hotspot with another passphrase than the typed one.
    std::string utf8;
    if (text.empty() || !ToUtf8Exact(text, &utf8)) return FALSE;
    const std::string bytes = "\xEF\xBB\xBF" + utf8 + "\r\n";

    // CREATE_ALWAYS with FILE_ATTRIBUTE_NORMAL fails on a hidden or system file, so a leftover
    // goes first; one held open by someone else stays, and the open below fails.
    RemoveScriptFile(path);
    // Written from scratch and held exclusively, so no stale script runs with the new one.
    fw::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return FALSE;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    file.Reset();
    if (!ok || written != bytes.size()) {
        // A cut script is of no use and may hold part of the passphrase.
        ::DeleteFileW(path.c_str());
        return FALSE;
    }
    return TRUE;
}
