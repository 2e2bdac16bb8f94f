// The second writer process of the log tests, started and awaited.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "system/ExeDir.h"

namespace logtest {

// The second writer process, beside the test program.
inline std::wstring ChildExe() { return GetExeDir() + L"\\log_writer_child.exe"; }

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
