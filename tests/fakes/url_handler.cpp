// Registered as the handler of web addresses, as a user can register one for themselves.
//   url_handler.exe <record file> <address>
// Appends one UTF-8 line to the record file: its parent's process id, a tab, the parent's
// image path ("" when the parent has ended), a tab, the address.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "tests/fakes/FakeSettings.h"

namespace {

std::wstring ImageOf(DWORD pid) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return std::wstring();
    wchar_t path[MAX_PATH * 4] = {};
    DWORD size = MAX_PATH * 4;
    const BOOL ok = ::QueryFullProcessImageNameW(process, 0, path, &size);
    ::CloseHandle(process);
    return ok ? std::wstring(path, size) : std::wstring();
}

}  // namespace

// A window program, as browsers are: a console program would get a console window of its own.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 1;
    const DWORD parent = fakesettings::ParentOf(::GetCurrentProcessId());
    const std::string line =
        fakesettings::Utf8(std::to_wstring(parent) + L"\t" + ImageOf(parent) + L"\t" + argv[2]) + "\r\n";
    HANDLE file = ::CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                0, nullptr);
    ::LocalFree(argv);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(file);
    return 0;
}
