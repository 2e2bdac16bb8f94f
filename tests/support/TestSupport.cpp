#include "tests/support/TestSupport.h"

#include <aclapi.h>

#include <atomic>
#include <cwchar>

#include "framework/Handle.h"
#include "framework/Wine.h"
#include "log/LogPath.h"
#include "system/ExeDir.h"
#include "system/Text.h"

namespace testsupport {

namespace {
// Numbers the folders of one process; atomic, so two threads do not get the same number.
std::atomic<int> g_counter{0};
}

std::wstring EnvValue(const std::wstring& name) {
    // 32768 characters hold the longest value Windows allows. A variable that is missing and one
    // that is empty both give an empty string.
    std::vector<wchar_t> buf(32768);
    const DWORD n = ::GetEnvironmentVariableW(name.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
    return n > 0 && n < buf.size() ? std::wstring(buf.data(), n) : std::wstring();
}

std::wstring SystemTempFolder() {
    wchar_t tmp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, tmp);
    std::wstring folder = wlog::FullPath(tmp);
    // Callers append a backslash and a name of their own.
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

TempDir::TempDir(const std::wstring& name) {
    // Process ids come back under Wine, and a folder an earlier run could not remove must not
    // be taken over: the base is always a folder this call made.
    std::wstring base;
    // Only a name already taken leads to another try, with the next number; any other failure ends
    // the loop, and the folder is then not there.
    do {
        base = SystemTempFolder() + L"\\wendrick-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(++g_counter);
    } while (!::CreateDirectoryW(base.c_str(), nullptr) && ::GetLastError() == ERROR_ALREADY_EXISTS);
    // The named folder stands one level below the unique one, so a test can choose its exact name
    // without clashing with another run.
    m_path = base + L"\\" + name;
    ::CreateDirectoryW(m_path.c_str(), nullptr);
}

// Starts at the folder above m_path, so the unique base goes too.
TempDir::~TempDir() { RemoveTree(DirectoryOf(m_path)); }

// Works from the leaves up, since RemoveDirectoryW takes only an empty folder. Failures are not
// reported.
void RemoveTree(const std::wstring& path) {
    const DWORD attrs = ::GetFileAttributesW(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) {
        // A link whose target is gone has no attributes of its own but still has a name.
        ::DeleteFileW(path.c_str());
        return;
    }
    // A read-only file refuses deletion, so its attributes are reset first.
    if (!(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
            // Following these two entries would recurse into the same folder or its parent.
            if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
        } while (::FindNextFileW(find, &fd));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(path.c_str());
}

ScopedEnv::ScopedEnv(const std::wstring& name, const std::wstring& value) : m_name(name) {
    std::vector<wchar_t> buf(32768);
    const DWORD n = ::GetEnvironmentVariableW(name.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
    // A length of 0 can mean an empty value or no variable; the last error decides, and only
    // ERROR_ENVVAR_NOT_FOUND counts as not set.
    m_had = n > 0 || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    if (m_had) m_old.assign(buf.data(), n);
    ::SetEnvironmentVariableW(name.c_str(), value.c_str());
}

// A null value deletes the variable, so one that did not exist before is not left behind as an
// empty one.
ScopedEnv::~ScopedEnv() { ::SetEnvironmentVariableW(m_name.c_str(), m_had ? m_old.c_str() : nullptr); }

// The code page is chosen through the thread's locale: 936 selects Simplified Chinese, any other
// number US English, whatever was asked for.
ScopedThreadCodePage::ScopedThreadCodePage(UINT codePage) : m_old(::GetThreadLocale()) {
    const LANGID lang = codePage == 936 ? MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)
                                        : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    ::SetThreadLocale(MAKELCID(lang, SORT_DEFAULT));
}

ScopedThreadCodePage::~ScopedThreadCodePage() { ::SetThreadLocale(m_old); }

// With LOCALE_RETURN_NUMBER the call writes a DWORD into the buffer, yet its size is counted in
// wchar_t: 4 / 2 = 2. The result stays 0 when the call fails.
UINT ThreadCodePage() {
    DWORD codePage = 0;
    ::GetLocaleInfoW(::GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(wchar_t));
    return codePage;
}

// A table whose status stands in the row below the headings, not on a line with the word Status.
const char kOutputSuccess[] =
    "\r\n"
    "Status AdditionalNetworkErrors\r\n"
    "------ -----------------------\r\n"
    "Success {}\r\n"
    "\r\n";
// An error text in which no status appears.
const char kOutputNoStatus[] =
    "Exception calling \"StartTetheringAsync\" with \"0\" argument(s): \"The device is not ready.\"\r\n"
    "At line:1 char:1\r\n";
// The word Success comes first, but the status given is another: searching for the word and
// reading the status lead to different answers.
const char kOutputSuccessBeforeStatus[] =
    "Success of the previous run is unknown\r\n"
    "Status : WiFiDeviceOff\r\n";

std::wstring FakePowerShell::Folder() { return wlog::FullPath(GetExeDir() + L"\\..\\fakes\\bin"); }

// Starts from what is already published for this process, so an inner object adds to the outer
// one's values instead of hiding them.
FakeSettings::FakeSettings() {
    m_hadBefore = fakesettings::Read(::GetCurrentProcessId(), &m_before);
    if (m_hadBefore) m_values = m_before;
    Publish();
}

// This process gets its earlier settings back. The other processes' settings are removed outright,
// as nothing of theirs was saved.
FakeSettings::~FakeSettings() {
    for (DWORD pid : m_also) fakesettings::Remove(pid);
    if (m_hadBefore) {
        fakesettings::Write(::GetCurrentProcessId(), m_before);
    } else {
        fakesettings::Remove(::GetCurrentProcessId());
    }
}

// An empty value means the name is taken out, so a setting cannot be published as empty.
void FakeSettings::Set(const std::wstring& name, const std::wstring& value) {
    if (value.empty()) {
        m_values.erase(name);
    } else {
        m_values[name] = value;
    }
    Publish();
}

// The process gets the present values at once and each later change as well.
void FakeSettings::AlsoFor(DWORD pid) {
    m_also.push_back(pid);
    Publish();
}

void FakeSettings::Publish() {
    m_ok = fakesettings::Write(::GetCurrentProcessId(), m_values);
    // Write stands before && so that a failure for one process does not keep the rest from being
    // written. m_ok tells about the latest publishing alone.
    for (DWORD pid : m_also) m_ok = fakesettings::Write(pid, m_values) && m_ok;
}

// Begins with an empty output file, already in place when the settings name it.
FakePowerShell::FakePowerShell(const std::wstring& recordDir) : m_dir(recordDir) {
    WriteBytes(recordDir + L"\\output.bin", std::string());
    m_settings.Set(L"PowerShellDir", recordDir);
    m_settings.Set(L"PowerShellOutput", recordDir + L"\\output.bin");
    // The settings may have been inherited from an outer object, so its pace, exit and hang values
    // are cleared here.
    for (const wchar_t* name : {L"PowerShellPieces", L"PowerShellPauseMs", L"PowerShellWaitMs", L"PowerShellExit",
                                L"PowerShellHang"}) {
        m_settings.Set(name, L"");
    }
}

// Replaces the contents of the file that the settings already name, so nothing needs publishing
// again.
void FakePowerShell::SetOutput(const std::string& bytes) { WriteBytes(m_dir + L"\\output.bin", bytes); }

void FakePowerShell::SetPieces(const std::wstring& sizes, int pauseMs) {
    m_settings.Set(L"PowerShellPieces", sizes);
    m_settings.Set(L"PowerShellPauseMs", std::to_wstring(pauseMs));
}

void FakePowerShell::SetWait(int ms) { m_settings.Set(L"PowerShellWaitMs", std::to_wstring(ms)); }

// The number is part of the file name: 2 reads environment-2.txt. A missing file gives an empty
// list.
std::vector<std::wstring> FakePowerShell::Environment(int n) const {
    return ReadEnvironmentRecord(m_dir + L"\\environment-" + std::to_wstring(n) + L".txt");
}

std::vector<std::wstring> ReadEnvironmentRecord(const std::wstring& file) {
    const std::wstring text = FromUtf8(ReadBytes(file));
    std::vector<std::wstring> entries;
    size_t start = 0;
    // An entry counts once its CR LF is there; a cut last one is dropped, unlike in LogLines.
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        entries.push_back(text.substr(start, end - start));
    }
    return entries;
}

// The first entry of that name wins. `found` tells an empty value from a missing variable, which
// both return an empty string.
std::wstring ValueOf(const std::vector<std::wstring>& entries, const std::wstring& name, bool* found) {
    if (found) *found = false;
    for (const std::wstring& e : entries) {
        // The search starts at 1 because the drives' folders have names that begin with an equals
        // sign: "=C:=C:\dir" splits into "=C:" and "C:\dir".
        const size_t eq = e.find(L'=', 1);
        if (eq != std::wstring::npos && SameName(e.substr(0, eq), name)) {
            if (found) *found = true;
            return e.substr(eq + 1);
        }
    }
    return std::wstring();
}

std::vector<wchar_t> InheritedEnvironmentBlock(const EnvironmentOverrides& overrides) {
    std::vector<std::wstring> entries;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        // The block is a run of null-terminated strings closed by an empty one: after "A=1" the
        // pointer moves 3 + 1 characters to the next. The strings are copied, so the block can be
        // freed before they are used.
        for (const wchar_t* p = block; *p; p += wcslen(p) + 1) entries.emplace_back(p);
        ::FreeEnvironmentStringsW(block);
    }
    return childenv::ComposeBlock(entries, overrides);
}

// Gives the lines ended by CR LF; before the first call is recorded the file is missing and the
// list empty.
std::vector<std::wstring> FakePowerShell::Calls() const {
    const std::wstring text = FromUtf8(ReadBytes(m_dir + L"\\calls.txt"));
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::string FakePowerShell::ScriptCopy(int n) const {
    return ReadBytes(m_dir + L"\\script-" + std::to_wstring(n) + L".ps1");
}

// Most values lie in userFolder, so one that reaches a child can be recognised by its path. Those
// without the path, such as COR_ENABLE_PROFILING, have to be noticed by name.
EnvironmentOverrides UserSteeringValues(const std::wstring& userFolder) {
    return {
        {L"COR_ENABLE_PROFILING", L"1"},
        {L"COR_PROFILER", L"{6C0B0F1E-57D4-4E21-9B1A-0D7E1F3A2B40}"},
        {L"COR_PROFILER_PATH", userFolder + L"\\profiler.dll"},
        {L"COMPlus_ProfAPI_ProfilerCompatibilitySetting", L"EnableV2Profiler"},
        {L"COMPlus_DbgJITDebugLaunchSetting", userFolder + L"\\debugger.exe"},
        {L"PSModulePath", userFolder + L"\\Modules"},
        {L"Path", userFolder + L"\\bin"},
        {L"windir", userFolder + L"\\Windows"},
        {L"ComSpec", userFolder + L"\\cmd.exe"},
        {L"TEMP", userFolder + L"\\Temp"},
        {L"TMP", userFolder + L"\\Temp"},
    };
}

// userFolder must exist already, since CreateDirectoryW makes one level only. While this object
// lives, TMP points into that folder, and the temporary path Windows reports follows it.
ScopedUserEnvironment::ScopedUserEnvironment(const std::wstring& userFolder) {
    // Real folders, as a user's own would be.
    for (const wchar_t* sub : {L"bin", L"Modules", L"Temp", L"Windows"}) {
        ::CreateDirectoryW((userFolder + L"\\" + sub).c_str(), nullptr);
    }
    for (const auto& var : UserSteeringValues(userFolder)) {
        std::wstring value = var.second;
        // The user's folder is added after the present path, so programs the test itself needs are
        // still found; the other variables are replaced.
        if (SameName(var.first, L"Path")) value = EnvValue(L"PATH") + L";" + value;
        m_values.push_back(std::make_unique<ScopedEnv>(var.first, value));
    }
}

namespace {

// An entry without an equals sign is taken whole as its name.
std::wstring NameOf(const std::wstring& entry) {
    const size_t eq = entry.find(L'=', 1);
    return eq == std::wstring::npos ? entry : entry.substr(0, eq);
}

bool StartsWith(const std::wstring& text, const std::wstring& head) {
    return text.size() >= head.size() && SameName(text.substr(0, head.size()), head);
}

// Written out here rather than taken from the product: the 64-bit system folder of the prefix.
EnvironmentOverrides ExpectedSystemVariables() {
    wchar_t buf[MAX_PATH + 1] = {};
    ::GetSystemWindowsDirectoryW(buf, MAX_PATH + 1);
    // Asked of the system, not read from the windir variable, which ScopedUserEnvironment points
    // elsewhere.
    const std::wstring w = buf;
    const std::wstring ps = w + L"\\System32\\WindowsPowerShell\\v1.0";
    return {
        {L"SystemRoot", w},
        {L"windir", w},
        {L"Path", w + L"\\System32;" + w + L";" + w + L"\\System32\\Wbem;" + ps},
        {L"TEMP", w + L"\\Temp"},
        {L"TMP", w + L"\\Temp"},
        {L"PSModulePath", ps + L"\\Modules"},
        {L"ComSpec", w + L"\\System32\\cmd.exe"},
    };
}

}  // namespace

// An empty result means the environment is as expected. The first pass looks for system variables
// that are missing or differ, the second for entries that should not be there; one entry can be
// reported more than once.
std::vector<std::string> ChildEnvironmentProblems(const std::vector<std::wstring>& entries,
                                                  const std::wstring& userFolder,
                                                  const EnvironmentOverrides& overrides) {
    std::vector<std::string> problems;
    // Reported as one problem, since a run that recorded nothing would otherwise look like many
    // missing variables.
    if (entries.empty()) return {"no environment recorded"};
    const EnvironmentOverrides system = ExpectedSystemVariables();
    for (const auto& var : system) {
        bool found = false;
        const std::wstring value = ValueOf(entries, var.first, &found);
        if (!found || !SameName(value, var.second)) {
            problems.push_back(ToUtf8(var.first) + " is " + (found ? "\"" + ToUtf8(value) + "\"" : "missing") +
                               ", not \"" + ToUtf8(var.second) + "\"");
        }
    }
    std::vector<std::wstring> machine;
    childenv::MachineVariables(&machine);
    for (const std::wstring& entry : entries) {
        // Needs a userFolder that is not empty, as an empty string is found in any entry. The
        // comparison is exact, including case.
        if (entry.find(userFolder) != std::wstring::npos) problems.push_back("the user's value arrived: " + ToUtf8(entry));
        const std::wstring name = NameOf(entry);
        // cmd adds PROMPT and the drives' folders (=C:), Windows the native architecture in a
        // 32-bit process (the stand-ins are such), Wine its own settings.
        bool known = name.empty() || name[0] == L'=' || SameName(name, L"PROMPT") ||
                     SameName(name, L"PROCESSOR_ARCHITEW6432") || (fw::RunsUnderWine() && StartsWith(name, L"WINE"));
        for (const auto& var : system) known = known || SameName(var.first, name);
        // An override excuses a name, not a value, and does not change what the first pass expects
        // of a system variable.
        for (const auto& var : overrides) known = known || SameName(var.first, name);
        for (const std::wstring& m : machine) known = known || SameName(NameOf(m), name);
        if (!known) problems.push_back("not the machine's: " + ToUtf8(entry));
    }
    return problems;
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::wstring& folder) {
    wchar_t old[MAX_PATH * 4] = {};
    ::GetCurrentDirectoryW(MAX_PATH * 4, old);
    m_old = old;
    ::SetCurrentDirectoryW(folder.c_str());
}

// The folder belongs to the whole process, and Windows does not remove a folder that is a
// process's current one; this object must therefore end before a TempDir that holds it.
ScopedCurrentFolder::~ScopedCurrentFolder() { ::SetCurrentDirectoryW(m_old.c_str()); }

// Puts copies of one marker program under the names of system tools, so that a tool started from
// the wrong folder shows itself. Existing files of these names are overwritten and later deleted,
// so the folders should be the test's own.
PlantedMarkers::PlantedMarkers(const std::vector<std::wstring>& folders) {
    const std::wstring marker = FakePowerShell::Folder() + L"\\marker.exe";
    for (const std::wstring& folder : folders) {
        for (const wchar_t* name : {L"cmd.exe", L"powershell.exe", L"timeout.exe", L"WMIC.exe", L"ping.exe"}) {
            const std::wstring file = folder + L"\\" + name;
            if (::CopyFileW(marker.c_str(), file.c_str(), FALSE)) {
                // Only files really copied are listed, so the destructor leaves the others alone;
                // one failure clears m_ok without stopping the rest.
                m_files.push_back(file);
            } else {
                m_ok = false;
            }
        }
    }
}

PlantedMarkers::~PlantedMarkers() {
    for (const std::wstring& file : m_files) {
        ::DeleteFileW(file.c_str());
        ::DeleteFileW((file + L".ran").c_str());
    }
}

// A copy counts as run when a file with .ran added to its name stands beside it; that file's
// contents go into the result.
std::vector<std::wstring> PlantedMarkers::Ran() const {
    std::vector<std::wstring> ran;
    for (const std::wstring& file : m_files) {
        if (Exists(file + L".ran")) ran.push_back(file + L": " + FromUtf8(ReadBytes(file + L".ran")));
    }
    return ran;
}

// Sharing reading, writing and deletion lets it read a file that another handle still has open for
// writing. A file that cannot be opened gives the same empty string as an empty one.
std::string ReadBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE f = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    std::vector<char> buf(1 << 16);
    DWORD got = 0;
    while (::ReadFile(f, buf.data(), static_cast<DWORD>(buf.size()), &got, nullptr) && got > 0) bytes.append(buf.data(), got);
    ::CloseHandle(f);
    return bytes;
}

// Replaces the whole file. An empty string needs no write, as creating the file has already cut it
// to nothing; otherwise a short write counts as failure.
bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    const bool ok = bytes.empty() ||
                    (::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size());
    ::CloseHandle(f);
    return ok;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A file that cannot be read gets the digest of empty input, so check Exists first where that
// matters.
Sha256Digest FileSha256(const std::wstring& path) {
    const std::string bytes = ReadBytes(path);
    return Sha256Of(bytes.data(), bytes.size());
}

// The leading :: selects the global function; without it this one would call itself.
std::string ToUtf8(const std::wstring& s) { return ::ToUtf8(s); }

std::wstring FromUtf8(const std::string& s) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty input is answered here.
    if (s.empty()) return std::wstring();
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n);
    return out;
}

// Breaks before the character that would pass the width: "abcde" at 2 becomes "ab", "cd" and "e".
// A line that already ends at the width gets no second break, since its CR or LF does not count as
// a column.
std::wstring Wrap(const std::wstring& text, size_t width) {
    std::wstring out;
    size_t column = 0;
    for (wchar_t c : text) {
        if (c == L'\n') column = 0;
        else if (c != L'\r' && column == width) {
            out += L"\r\n";
            column = 0;
        }
        if (c != L'\r' && c != L'\n') ++column;
        out += c;
    }
    return out;
}

// Undoes the breaks Wrap adds, and drops the text's own too, so both sides of a comparison must go
// through it.
std::wstring WithoutLineEnds(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c != L'\r' && c != L'\n') out += c;
    }
    return out;
}

}  // namespace testsupport

namespace testsupport {

namespace {

// The host's path of a Windows path, from Wine's own export; empty outside Wine.
std::string HostPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // Windows' kernel32 does not have this export, so null is the answer outside Wine.
    if (!toUnix) return std::string();
    char* unix = toUnix(path.c_str());
    if (!unix) return std::string();
    // Copied first, because the buffer comes from the process heap and is the caller's to free.
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

}  // namespace

namespace {

// The quotes keep a path with spaces together as one argument.
std::wstring QuotedHostPath(const std::wstring& path) { return L"\"" + FromUtf8(HostPath(path)) + L"\""; }

// Runs a host program under Wine and waits until seen(), since such a process gives no
// handle to wait on.
bool RunHost(std::wstring line, bool (*seen)(const std::wstring&), const std::wstring& path) {
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into the command line, hence the function's own copy. Success here
    // means only that the program was started.
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    // 500 looks 10 ms apart allow about five seconds; the first look comes before any sleep.
    for (int i = 0; i < 500; ++i, ::Sleep(10)) {
        if (seen(path)) return true;
    }
    return false;
}

// Given to RunHost as the condition for a removal, as Exists is for a creation.
bool Missing(const std::wstring& path) { return !Exists(path); }

}  // namespace

bool MakeSymlink(const std::wstring& target, const std::wstring& link, bool folder) {
    if (!fw::RunsUnderWine()) {
        const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // unprivileged create
        return ::CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) != FALSE;
    }
    // ln takes the target first, then the link. Exists goes by attributes, which a link without a
    // target lacks, so the target should be there beforehand.
    return RunHost(L"/bin/ln -s " + QuotedHostPath(target) + L" " + QuotedHostPath(link), Exists, link);
}

void RemoveSymlink(const std::wstring& link) {
    if (!fw::RunsUnderWine()) {
        // DeleteFileW removes a link to a file and fails on one to a folder, which
        // RemoveDirectoryW then takes. Both act on the link, not its target.
        if (!::DeleteFileW(link.c_str())) ::RemoveDirectoryW(link.c_str());
        return;
    }
    RunHost(L"/bin/rm -f " + QuotedHostPath(link), Missing, link);
}

}  // namespace testsupport

namespace testsupport {

namespace {

// Asks for the size first, then for the data; any failure gives an empty buffer. The structure
// returned holds pointers into this same buffer, so the vector must outlive their use.
std::vector<BYTE> TokenInfo(TOKEN_INFORMATION_CLASS kind) {
    std::vector<BYTE> buffer;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return buffer;
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    buffer.resize(size);
    if (size == 0 || !::GetTokenInformation(token, kind, buffer.data(), size, &size)) buffer.clear();
    ::CloseHandle(token);
    return buffer;
}

bool EnableRestorePrivilege() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return false;
    TOKEN_PRIVILEGES privileges = {1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
    // AdjustTokenPrivileges also returns success when the account lacks the privilege; the last
    // error, read directly after it, tells the difference. The privilege stays enabled for the
    // process.
    bool enabled = ::LookupPrivilegeValueW(nullptr, SE_RESTORE_NAME, &privileges.Privileges[0].Luid) &&
                   ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                   ::GetLastError() == ERROR_SUCCESS;
    ::CloseHandle(token);
    return enabled;
}

}  // namespace

// False also covers an owner that could not be read. The owner's SID lies inside the security
// descriptor, so sd has to live until the last comparison.
bool OwnedByAnotherAccount(const std::wstring& path) {
    PSID owner = nullptr;
    fw::UniqueLocal sd;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                nullptr, reinterpret_cast<PSECURITY_DESCRIPTOR*>(sd.Put())) != ERROR_SUCCESS ||
        !owner) {
        return false;
    }
    const std::vector<BYTE> user = TokenInfo(TokenUser);
    if (user.empty() || ::EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid)) return false;
    // The system and the Administrators group do not count as another account: an elevated user's
    // own files can belong to that group.
    return !::IsWellKnownSid(owner, WinLocalSystemSid) && !::IsWellKnownSid(owner, WinBuiltinAdministratorsSid);
}

bool GiveToAnotherAccount(const std::wstring& path) {
    if (fw::RunsUnderWine()) {
        // 65534: the host's nobody; Wine reports a file of any uid but its own as Anonymous Logon's.
        return RunHost(L"/bin/chown 65534:65534 " + QuotedHostPath(path), OwnedByAnotherAccount, path);
    }
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof(sid);
    // Windows lets a caller name an owner other than itself or its groups only with the restore
    // privilege, so that comes first.
    if (!EnableRestorePrivilege() || !::CreateWellKnownSid(WinLocalServiceSid, nullptr, sid, &size)) return false;
    // The call takes a writable name, so it gets a copy; the new owner is then read back rather
    // than assumed.
    std::wstring name = path;
    return ::SetNamedSecurityInfoW(&name[0], SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, sid, nullptr, nullptr,
                                   nullptr) == ERROR_SUCCESS &&
           OwnedByAnotherAccount(path);
}

}  // namespace testsupport
