// How a test tells the stand-in programs what to do. Not through the environment: the tool gives
// its children an environment of its own making. A test writes a settings file for its own
// process (and for any process it started whose children may outlive it); a stand-in walks up
// its chain of parent processes and takes the file of the nearest one that has one. Each file
// carries the start time of its process, so a file left by an ended process is never taken for
// a later process that got the same id.
//
// The file: <Windows folder>\Temp\wendrick-fakes\<pid>.txt, UTF-8, lines "name=value" (CR LF),
// the first one "started=<the process's creation time>".
#pragma once
#include <windows.h>
#include <tlhelp32.h>

#include <map>
#include <string>

namespace fakesettings {

using Values = std::map<std::wstring, std::wstring>;

inline std::wstring Folder() {
    wchar_t windows[MAX_PATH + 1] = {};
    const UINT n = ::GetSystemWindowsDirectoryW(windows, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return std::wstring();
    return std::wstring(windows, n) + L"\\Temp\\wendrick-fakes";
}

inline std::wstring FileFor(DWORD pid) { return Folder() + L"\\" + std::to_wstring(pid) + L".txt"; }

// The creation time of the process as a number; 0 when it cannot be opened.
inline unsigned long long StartedOf(DWORD pid) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return 0;
    FILETIME created = {}, exited = {}, kernel = {}, user = {};
    const BOOL ok = ::GetProcessTimes(process, &created, &exited, &kernel, &user);
    ::CloseHandle(process);
    if (!ok) return 0;
    return (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

inline std::string Utf8(const std::wstring& s) {
    if (s.empty()) return std::string();
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}

inline std::wstring Wide(const std::string& s) {
    if (s.empty()) return std::wstring();
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n);
    return out;
}

// Writes the settings for the running process pid, whole or not at all (written beside it,
// then moved into place). False when the process cannot be opened or the file not written.
inline bool Write(DWORD pid, const Values& values) {
    const unsigned long long started = StartedOf(pid);
    const std::wstring folder = Folder();
    if (started == 0 || folder.empty()) return false;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    std::string bytes = "started=" + std::to_string(started) + "\r\n";
    for (const auto& v : values) bytes += Utf8(v.first) + "=" + Utf8(v.second) + "\r\n";
    const std::wstring file = FileFor(pid);
    const std::wstring part = file + L".part";
    HANDLE f = ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    const bool written = ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                         done == bytes.size();
    ::CloseHandle(f);
    if (!written || !::MoveFileExW(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(part.c_str());
        return false;
    }
    return true;
}

inline void Remove(DWORD pid) { ::DeleteFileW(FileFor(pid).c_str()); }

// The settings written for pid while it runs (or while someone holds it open); false when there
// are none, or they were written for an earlier process of that id.
inline bool Read(DWORD pid, Values* values) {
    HANDLE f = ::CreateFileW(FileFor(pid).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    std::string bytes;
    char buf[4096];
    DWORD got = 0;
    while (::ReadFile(f, buf, sizeof(buf), &got, nullptr) && got > 0) bytes.append(buf, got);
    ::CloseHandle(f);
    Values read;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = bytes.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos) read[Wide(line.substr(0, eq))] = Wide(line.substr(eq + 1));
    }
    const unsigned long long started = StartedOf(pid);
    if (started == 0 || read[L"started"] != std::to_wstring(started)) return false;
    read.erase(L"started");
    *values = read;
    return true;
}

// The id of pid's parent as the system recorded it at pid's start; 0 when pid is not running.
inline DWORD ParentOf(DWORD pid) {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    DWORD parent = 0;
    for (BOOL ok = ::Process32FirstW(snapshot, &entry); ok; ok = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == pid) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    ::CloseHandle(snapshot);
    return parent;
}

// The settings of the nearest process up the chain from this one that has some; empty when none.
// A parent that started after its child is another process under an ended parent's id: the
// chain ends there.
inline Values Find() {
    Values values;
    DWORD pid = ::GetCurrentProcessId();
    unsigned long long started = StartedOf(pid);
    for (int depth = 0; pid != 0 && depth < 64; ++depth) {
        if (Read(pid, &values)) return values;
        pid = ParentOf(pid);
        const unsigned long long parentStarted = pid ? StartedOf(pid) : 0;
        if (parentStarted > started) break;
        started = parentStarted;
    }
    return Values();
}

}  // namespace fakesettings
