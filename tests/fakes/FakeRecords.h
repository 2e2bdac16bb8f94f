// What the stand-in programs write down for the tests: files in a record folder, each written
// whole under a new number, so a test that sees a file sees all of it.
#pragma once
#include <windows.h>

#include <cwchar>
#include <string>

#include "tests/fakes/FakeSettings.h"

namespace fakerecords {

inline void WriteAll(HANDLE h, const char* data, size_t size) {
    while (size > 0) {
        DWORD done = 0;
        if (!::WriteFile(h, data, static_cast<DWORD>(size), &done, nullptr) || done == 0) return;
        data += done;
        size -= done;
    }
}

inline void Append(const std::wstring& path, const std::string& bytes) {
    HANDLE f = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    WriteAll(f, bytes.data(), bytes.size());
    ::CloseHandle(f);
}

// bytes as <dir>\<stem>-<n><extension>, n the first unused number, written beside it first.
inline void WriteNumbered(const std::wstring& dir, const wchar_t* stem, const wchar_t* extension,
                          const std::string& bytes) {
    for (int n = 1; n < 100000; ++n) {
        const std::wstring file = dir + L"\\" + stem + L"-" + std::to_wstring(n) + extension;
        if (::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        const std::wstring part = file + L".part";
        ::DeleteFileW(part.c_str());
        Append(part, bytes);
        ::MoveFileW(part.c_str(), file.c_str());
        return;
    }
}

// The command line, as one line of <dir>\calls.txt.
inline void RecordCall(const std::wstring& dir) {
    Append(dir + L"\\calls.txt", fakesettings::Utf8(::GetCommandLineW()) + "\r\n");
}

// The environment this process got, one "NAME=value" a line, as <dir>\environment-<n>.txt.
inline void RecordEnvironment(const std::wstring& dir) {
    std::string lines;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        for (const wchar_t* p = block; *p; p += wcslen(p) + 1) lines += fakesettings::Utf8(p) + "\r\n";
        ::FreeEnvironmentStringsW(block);
    }
    WriteNumbered(dir, L"environment", L".txt", lines);
}

// What a stand-in that only waits writes down: its command line and its environment, in the
// folder the setting `dirSetting` names, when the test asked for it.
inline void RecordWhenAsked(const wchar_t* dirSetting) {
    const fakesettings::Values settings = fakesettings::Find();
    const auto dir = settings.find(dirSetting);
    if (dir == settings.end() || dir->second.empty()) return;
    RecordEnvironment(dir->second);
    RecordCall(dir->second);
}

}  // namespace fakerecords
