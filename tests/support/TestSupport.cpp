#include "tests/support/TestSupport.h"

#include <atomic>

#include "framework/Wine.h"
#include "system/ExeDir.h"
#include "system/Text.h"

namespace testsupport {

namespace {
std::atomic<int> g_counter{0};
}

std::wstring EnvValue(const std::wstring& name) {
    std::vector<wchar_t> buf(32768);
    const DWORD n = ::GetEnvironmentVariableW(name.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
    return n > 0 && n < buf.size() ? std::wstring(buf.data(), n) : std::wstring();
}

std::wstring FullPath(const std::wstring& path) {
    std::vector<wchar_t> buf(32768);
    const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    return n > 0 && n < buf.size() ? std::wstring(buf.data(), n) : path;
}

std::wstring SystemTempFolder() {
    wchar_t tmp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, tmp);
    std::wstring folder = FullPath(tmp);
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

TempDir::TempDir(const std::wstring& name) {
    // Process ids come back under Wine, and a folder an earlier run could not remove must not
    // be taken over: the base is always a folder this call made.
    std::wstring base;
    do {
        base = SystemTempFolder() + L"\\wendrick-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(++g_counter);
    } while (!::CreateDirectoryW(base.c_str(), nullptr) && ::GetLastError() == ERROR_ALREADY_EXISTS);
    m_path = base + L"\\" + name;
    ::CreateDirectoryW(m_path.c_str(), nullptr);
}

TempDir::~TempDir() { RemoveTree(DirectoryOf(m_path)); }

void RemoveTree(const std::wstring& path) {
    const DWORD attrs = ::GetFileAttributesW(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) {
        // A link whose target is gone has no attributes of its own but still has a name.
        ::DeleteFileW(path.c_str());
        return;
    }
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
            if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
        } while (::FindNextFileW(find, &fd));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(path.c_str());
}

ScopedEnv::ScopedEnv(const std::wstring& name, const std::wstring& value) : m_name(name) {
    std::vector<wchar_t> buf(32768);
    const DWORD n = ::GetEnvironmentVariableW(name.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
    m_had = n > 0 || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    if (m_had) m_old.assign(buf.data(), n);
    ::SetEnvironmentVariableW(name.c_str(), value.c_str());
}

ScopedEnv::~ScopedEnv() { ::SetEnvironmentVariableW(m_name.c_str(), m_had ? m_old.c_str() : nullptr); }

ScopedThreadCodePage::ScopedThreadCodePage(UINT codePage) : m_old(::GetThreadLocale()) {
    const LANGID lang = codePage == 936 ? MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)
                                        : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    ::SetThreadLocale(MAKELCID(lang, SORT_DEFAULT));
}

ScopedThreadCodePage::~ScopedThreadCodePage() { ::SetThreadLocale(m_old); }

UINT ThreadCodePage() {
    DWORD codePage = 0;
    ::GetLocaleInfoW(::GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(wchar_t));
    return codePage;
}

const char kOutputSuccess[] =
    "\r\n"
    "Status AdditionalNetworkErrors\r\n"
    "------ -----------------------\r\n"
    "Success {}\r\n"
    "\r\n";
const char kOutputNoStatus[] =
    "Exception calling \"StartTetheringAsync\" with \"0\" argument(s): \"The device is not ready.\"\r\n"
    "At line:1 char:1\r\n";
const char kOutputSuccessBeforeStatus[] =
    "Success of the previous run is unknown\r\n"
    "Status : WiFiDeviceOff\r\n";

std::wstring FakePowerShell::Folder() { return FullPath(GetExeDir() + L"\\..\\fakes\\bin"); }

FakePowerShell::FakePowerShell(const std::wstring& recordDir)
    : m_dir(recordDir),
      m_recordDir(L"WENDRICK_FAKE_PS_DIR", recordDir),
      m_output(L"WENDRICK_FAKE_PS_OUTPUT", recordDir + L"\\output.bin"),
      m_pieces(L"WENDRICK_FAKE_PS_PIECES", L""),
      m_pause(L"WENDRICK_FAKE_PS_PAUSE_MS", L""),
      m_wait(L"WENDRICK_FAKE_PS_WAIT_MS", L"") {
    WriteBytes(recordDir + L"\\output.bin", std::string());
}

void FakePowerShell::SetOutput(const std::string& bytes) { WriteBytes(m_dir + L"\\output.bin", bytes); }

void FakePowerShell::SetPieces(const std::wstring& sizes, int pauseMs) {
    ::SetEnvironmentVariableW(L"WENDRICK_FAKE_PS_PIECES", sizes.c_str());
    ::SetEnvironmentVariableW(L"WENDRICK_FAKE_PS_PAUSE_MS", std::to_wstring(pauseMs).c_str());
}

void FakePowerShell::SetWait(int ms) {
    ::SetEnvironmentVariableW(L"WENDRICK_FAKE_PS_WAIT_MS", std::to_wstring(ms).c_str());
}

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

ScopedCurrentFolder::ScopedCurrentFolder(const std::wstring& folder) {
    wchar_t old[MAX_PATH * 4] = {};
    ::GetCurrentDirectoryW(MAX_PATH * 4, old);
    m_old = old;
    ::SetCurrentDirectoryW(folder.c_str());
}

ScopedCurrentFolder::~ScopedCurrentFolder() { ::SetCurrentDirectoryW(m_old.c_str()); }

PlantedMarkers::PlantedMarkers(const std::vector<std::wstring>& folders) {
    const std::wstring marker = FakePowerShell::Folder() + L"\\marker.exe";
    for (const std::wstring& folder : folders) {
        for (const wchar_t* name : {L"cmd.exe", L"powershell.exe", L"timeout.exe", L"WMIC.exe", L"ping.exe"}) {
            const std::wstring file = folder + L"\\" + name;
            if (::CopyFileW(marker.c_str(), file.c_str(), FALSE)) {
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

std::vector<std::wstring> PlantedMarkers::Ran() const {
    std::vector<std::wstring> ran;
    for (const std::wstring& file : m_files) {
        if (Exists(file + L".ran")) ran.push_back(file + L": " + FromUtf8(ReadBytes(file + L".ran")));
    }
    return ran;
}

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

std::string ToUtf8(const std::wstring& s) { return ::ToUtf8(s); }

std::wstring FromUtf8(const std::string& s) {
    if (s.empty()) return std::wstring();
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n);
    return out;
}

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
    if (!toUnix) return std::string();
    char* unix = toUnix(path.c_str());
    if (!unix) return std::string();
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

}  // namespace

namespace {

std::wstring QuotedHostPath(const std::wstring& path) { return L"\"" + FromUtf8(HostPath(path)) + L"\""; }

// Runs a host program under Wine and waits until seen(), since such a process gives no
// handle to wait on.
bool RunHost(std::wstring line, bool (*seen)(const std::wstring&), const std::wstring& path) {
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    for (int i = 0; i < 500; ++i, ::Sleep(10)) {
        if (seen(path)) return true;
    }
    return false;
}

bool Missing(const std::wstring& path) { return !Exists(path); }

}  // namespace

bool MakeSymlink(const std::wstring& target, const std::wstring& link, bool folder) {
    if (!fw::RunsUnderWine()) {
        const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // unprivileged create
        return ::CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) != FALSE;
    }
    return RunHost(L"/bin/ln -s " + QuotedHostPath(target) + L" " + QuotedHostPath(link), Exists, link);
}

void RemoveSymlink(const std::wstring& link) {
    if (!fw::RunsUnderWine()) {
        if (!::DeleteFileW(link.c_str())) ::RemoveDirectoryW(link.c_str());
        return;
    }
    RunHost(L"/bin/rm -f " + QuotedHostPath(link), Missing, link);
}

}  // namespace testsupport
