#include "hotspot/HotspotScript.h"

#include <sddl.h>

#include <vector>

#include "res/Texts.h"
#include "system/ExeDir.h"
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
    std::wstring text = kModuleLines;
    for (const Line& l : kHead) (text += l.text) += l.end;
    text += L"$configuration.Ssid = " + QuoteLiteral(ssid) + kCr;
    text += L"$configuration.Passphrase = " + QuoteLiteral(password) + kCrLf;
    for (const Line& l : kTail) (text += l.text) += l.end;
    return text;
}

namespace {

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A leftover is opened as itself: a link is not followed, a folder opens too.
const DWORD kOpenAsItself = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
// Only SYSTEM and the administrators may touch the script; the user's own processes, which
// run without elevation, may not write it (the folder still lets them delete names in it).
const wchar_t kScriptAccessList[] = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)";
// Someone (a virus scanner, say) may hold the script a moment after PowerShell has ended.
const int kDeleteTries = 20;
const DWORD kDeleteRetryMs = 50;

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Whether the handle is open on path itself and not on what a link there points to. Some
// systems (Wine, for one) follow a link to a file even when asked not to and show the target
// as a plain file; the name the handle ends at then differs.
bool OpenOnItsOwnName(HANDLE handle, const std::wstring& path) {
    fw::UniqueFile folder(::CreateFileW(DirectoryOf(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return false;
    const std::wstring folderPath = FinalPathOf(folder.Get());
    const std::wstring filePath = FinalPathOf(handle);
    const std::wstring expected = folderPath + path.substr(path.find_last_of(L'\\'));
    return !folderPath.empty() && SameName(filePath, expected);
}

// One name of a leftover, opened for deleting it and described through that handle.
struct Leftover {
    fw::UniqueFile file;
    BY_HANDLE_FILE_INFORMATION info = {};
    bool missing = false;
    bool isFile = false;  // no folder and no link as far as the handle tells
    bool plain = false;   // and the handle ends at this very name: a file as itself

    explicit Leftover(const std::wstring& path)
        : file(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
                             OPEN_EXISTING, kOpenAsItself, nullptr)) {
        if (!file) {
            const DWORD error = ::GetLastError();
            missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
            return;
        }
        if (!::GetFileInformationByHandle(file.Get(), &info)) return;
        const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        isFile = (info.dwFileAttributes & notPlain) == 0;
        plain = isFile && OpenOnItsOwnName(file.Get(), path);
    }
    FileIdentity Id() const { return IdentityOf(info); }
};

// Deletes the file through the handle that was checked; a read-only one is made writable first
// through the same handle.
bool DeleteThrough(const Leftover& leftover) {
    if (leftover.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        FILE_BASIC_INFO basic = {};
        basic.FileAttributes = leftover.info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY;
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (!::SetFileInformationByHandle(leftover.file.Get(), FileBasicInfo, &basic, sizeof(basic))) return false;
    }
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(leftover.file.Get(), FileDispositionInfo, &disposition,
                                        sizeof(disposition)) != FALSE;
}

LeftoverResult RemoveOne(const Leftover& leftover, bool pairedWithItsDraft) {
    if (leftover.missing) return LeftoverResult::kNone;
    if (!leftover.file) return LeftoverResult::kFailed;
    if (!leftover.plain) return LeftoverResult::kLeftAlone;
    if (leftover.info.nNumberOfLinks > 1 && !pairedWithItsDraft) return LeftoverResult::kLeftAlone;
    return DeleteThrough(leftover) ? LeftoverResult::kRemoved : LeftoverResult::kFailed;
}

LeftoverResult Worse(LeftoverResult a, LeftoverResult b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// Deletes path when it still names the file id; TRUE when that file is no longer there.
bool RemoveIfStill(const std::wstring& path, const FileIdentity& id) {
    for (int attempt = 0;; ++attempt) {
        Leftover leftover(path);
        if (leftover.missing) return true;
        if (leftover.file) {
            // Our own file under this name (the identity is the check: a link has its own).
            if (!leftover.isFile || !(leftover.Id() == id)) return true;
            if (DeleteThrough(leftover)) return true;
        }
        if (attempt + 1 >= kDeleteTries) return false;
        ::Sleep(kDeleteRetryMs);
    }
}

class ScriptSecurity {
public:
    ScriptSecurity() {
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(kScriptAccessList, SDDL_REVISION_1, &m_sd,
                                                                   nullptr)) {
            m_sa.lpSecurityDescriptor = m_sd;
        }
    }
    ~ScriptSecurity() {
        if (m_sd) ::LocalFree(m_sd);
    }
    ScriptSecurity(const ScriptSecurity&) = delete;
    ScriptSecurity& operator=(const ScriptSecurity&) = delete;
    SECURITY_ATTRIBUTES* Get() { return m_sd ? &m_sa : nullptr; }

private:
    PSECURITY_DESCRIPTOR m_sd = nullptr;
    SECURITY_ATTRIBUTES m_sa = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// The held file is the one written, under one name, and holds exactly bytes.
bool ReadsBack(HANDLE file, const FileIdentity& id, const std::string& bytes) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(file, &info) || !(IdentityOf(info) == id)) return false;
    if (info.nNumberOfLinks != 1 || info.nFileSizeHigh != 0 || info.nFileSizeLow != bytes.size()) return false;
    std::string got(bytes.size() + 1, '\0');
    DWORD read = 0;
    if (!::ReadFile(file, &got[0], static_cast<DWORD>(got.size()), &read, nullptr)) return false;
    got.resize(read);
    return got == bytes;
}

// Creates path with bytes and leaves it held by *held, open for reading and shared for reading
// only. The writer cannot stay open (PowerShell shares reading only, so it would refuse any
// handle with write access), so a reader that keeps deleting and renaming away is opened
// before the writer closes; what a writer could do between the writer's close and the guard's
// open is caught by reading the file back through the guard.
bool WriteHeld(const std::wstring& path, const std::string& bytes, fw::UniqueFile* held, FileIdentity* id) {
    ScriptSecurity security;
    fw::UniqueFile writer(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, security.Get(), CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!writer) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool written = ::GetFileInformationByHandle(writer.Get(), &info) && WriteAll(writer.Get(), bytes);
    *id = IdentityOf(info);
    fw::UniqueFile bridge(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    writer.Reset();
    fw::UniqueFile guard(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    bridge.Reset();
    if (!written || !guard || !ReadsBack(guard.Get(), *id, bytes)) {
        guard.Reset();
        // A cut or changed script is of no use and may hold part of the passphrase.
        RemoveIfStill(path, *id);
        return false;
    }
    *held = std::move(guard);
    return true;
}

// Errors of a volume that keeps one name per file (FAT, for one).
bool LinksUnsupported(DWORD error) {
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SAME_DEVICE;
}

}  // namespace

BOOL CScriptGuard::Remove() {
    m_file.Reset();
    bool gone = true;
    if (!m_path.empty()) gone = RemoveIfStill(m_path, m_id) && gone;
    if (!m_draft.empty()) gone = RemoveIfStill(m_draft, m_id) && gone;
    m_path.clear();
    m_draft.clear();
    return gone ? TRUE : FALSE;
}

void CScriptGuard::Release() {
    m_file.Reset();
    if (!m_draft.empty()) RemoveIfStill(m_draft, m_id);
    m_path.clear();
    m_draft.clear();
}

std::wstring CHotspotScript::DraftPath(const std::wstring& path) {
    return DirectoryOf(path) + L"\\" + texts::kScriptDraftName;
}

LeftoverResult CHotspotScript::RemoveLeftovers(const std::wstring& path, std::vector<std::wstring>* leftAlone) {
    const std::wstring draftPath = DraftPath(path);
    const Leftover script(path);
    const Leftover draft(draftPath);
    // A run killed while PowerShell worked leaves the script and its draft as one file.
    const bool pair = script.plain && draft.plain && script.Id() == draft.Id() && script.info.nNumberOfLinks == 2;
    const LeftoverResult scriptResult = RemoveOne(script, pair);
    const LeftoverResult draftResult = RemoveOne(draft, pair);
    if (leftAlone) {
        if (scriptResult == LeftoverResult::kLeftAlone) leftAlone->push_back(path);
        if (draftResult == LeftoverResult::kLeftAlone) leftAlone->push_back(draftPath);
    }
    return Worse(scriptResult, draftResult);
}

BOOL CHotspotScript::RemoveScriptFile(const std::wstring& path) {
    const LeftoverResult result = RemoveLeftovers(path);
    return result == LeftoverResult::kNone || result == LeftoverResult::kRemoved;
}

BOOL CHotspotScript::WriteScriptFile(std::wstring path, std::wstring ssid, std::wstring password) {
    CScriptGuard guard;
    if (!WriteScriptFile(std::move(path), std::move(ssid), std::move(password), &guard)) return FALSE;
    guard.Release();
    return TRUE;
}

BOOL CHotspotScript::WriteScriptFile(std::wstring path, std::wstring ssid, std::wstring password,
                                     CScriptGuard* guard) {
    guard->Remove();
    const std::wstring text = BuildScriptText(ssid, password);
    // A lone surrogate would become U+FFFD: a hotspot with another passphrase than the typed one.
    std::string utf8;
    if (text.empty() || !ToUtf8Exact(text, &utf8)) return FALSE;
    const std::string bytes = "\xEF\xBB\xBF" + utf8 + "\r\n";

    // Written from scratch, so no stale script runs with the new one.
    if (!RemoveScriptFile(path)) return FALSE;
    const std::wstring draft = DraftPath(path);
    if (!WriteHeld(draft, bytes, &guard->m_file, &guard->m_id)) return FALSE;
    guard->m_draft = draft;
    // The script's own name appears only now, on a file already held and read back.
    if (::CreateHardLinkW(path.c_str(), draft.c_str(), nullptr)) {
        guard->m_path = path;
        return TRUE;
    }
    const DWORD error = ::GetLastError();
    guard->Remove();
    if (!LinksUnsupported(error)) return FALSE;
    // One name per file: written in place, held the same way, without the draft.
    if (!WriteHeld(path, bytes, &guard->m_file, &guard->m_id)) return FALSE;
    guard->m_path = path;
    return TRUE;
}
