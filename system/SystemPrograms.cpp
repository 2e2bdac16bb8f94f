/*
 * Builds the full paths of system programs from folders asked of Windows on each call, with
 * nothing cached. InNativeSystemFolder joins a program's relative path to the folder that
 * NativeSystemFolder picks. An empty folder is passed on as an empty path, so a failed query does
 * not turn into "\cmd.exe"; callers must test for it.
 */
#include "system/SystemPrograms.h"

#include <windows.h>

#include "system/Wow64.h"

namespace {

using FolderQuery = UINT(WINAPI*)(LPWSTR, UINT);

std::wstring QueryFolder(FolderQuery query) {
    wchar_t buf[MAX_PATH + 1] = {};
    const UINT n = query(buf, MAX_PATH + 1);
    // A buffer that is too small yields the size required, which is above MAX_PATH, so both kinds
    // of failure end here.
    if (n == 0 || n > MAX_PATH) return std::wstring();
    std::wstring folder(buf, n);
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

std::wstring InNativeSystemFolder(const wchar_t* relative) {
    const std::wstring folder = NativeSystemFolder();
    return folder.empty() ? std::wstring() : folder + L"\\" + relative;
}

}  // namespace

std::wstring NativeSystemFolder() {
    // GetSystemDirectory names the 32-bit folder (SysWOW64) to a 32-bit process on 64-bit
    // Windows; with redirection off the native one is System32 under the Windows folder.
    if (!IsWow64()) return OwnSystemFolder();
    const std::wstring windows = WindowsFolder();
    return windows.empty() ? std::wstring() : windows + L"\\System32";
}

std::wstring WindowsFolder() { return QueryFolder(::GetSystemWindowsDirectoryW); }

std::wstring OwnSystemFolder() { return QueryFolder(::GetSystemDirectoryW); }

std::wstring CommandInterpreterPath() { return InNativeSystemFolder(L"cmd.exe"); }

std::wstring PowerShellPath() { return InNativeSystemFolder(L"WindowsPowerShell\\v1.0\\powershell.exe"); }

std::wstring TimeoutPath() { return InNativeSystemFolder(L"timeout.exe"); }

std::wstring WmicPath() { return InNativeSystemFolder(L"wbem\\WMIC.exe"); }

std::wstring PingPath() { return InNativeSystemFolder(L"ping.exe"); }
