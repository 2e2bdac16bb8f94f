// Starts a copy of itself that never ends (without a console, so Wine detaches it into a session
// of its own), then never ends either, or with "exit" ends at once: the program of the checks
// in wine-run-check.sh.
#include <windows.h>
#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    const bool child = argc >= 2 && std::wcscmp(argv[1], L"child") == 0;
    if (!child) {
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        wchar_t command[MAX_PATH + 16];
        std::swprintf(command, MAX_PATH + 16, L"\"%ls\" child", self);
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                              nullptr, &si, &pi)) {
            std::printf("hanging program: no child (%lu)\n", ::GetLastError());
            return 1;
        }
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    std::printf("hanging program: %s\n", child ? "child" : "parent");
    std::fflush(stdout);
    if (argc >= 2 && std::wcscmp(argv[1], L"exit") == 0) return 0;
    ::Sleep(INFINITE);
    return 0;
}
