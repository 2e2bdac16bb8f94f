// Reading log files back in tests.
#pragma once
#include <windows.h>

#include <regex>
#include <string>
#include <vector>

namespace logtest {

constexpr size_t kPrefixBytes = 30;  // "[yyyy-mm-dd hh:mm:ss mmmms]   "

// Splits a log file into its records (CR LF terminated lines); a cut last line is kept as is.
inline std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

inline bool HasPrefix(const std::string& line) {
    static const std::regex prefix(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \d{3}ms\]   )");
    return std::regex_search(line, prefix);
}

// The record texts of a file, prefixes removed.
inline std::vector<std::string> Texts(const std::string& bytes) {
    std::vector<std::string> texts;
    for (const std::string& line : Lines(bytes)) texts.push_back(line.size() >= kPrefixBytes ? line.substr(kPrefixBytes) : line);
    return texts;
}

// The second writer process, beside the test program.
inline std::wstring ChildExe() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L'\\')) + L"\\log_writer_child.exe";
}

// Starts the child with args; a null handle if it cannot start.
inline HANDLE StartChild(const std::wstring& args) {
    std::wstring line = L"\"" + ChildExe() + L"\" " + args;
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(ChildExe().c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        return nullptr;
    }
    ::CloseHandle(pi.hThread);
    return pi.hProcess;
}

// The exit status, or STILL_ACTIVE after two minutes.
inline DWORD WaitExit(HANDLE process) {
    DWORD code = STILL_ACTIVE;
    if (::WaitForSingleObject(process, 120000) == WAIT_OBJECT_0) ::GetExitCodeProcess(process, &code);
    return code;
}

}  // namespace logtest
