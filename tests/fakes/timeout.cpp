// Stand-in for timeout.exe, which Wine lacks: "timeout /t N [/nobreak]" waits N seconds and
// ignores the keyboard. The test prefixes hold it at System32\timeout.exe, where the tool's
// folder removal runs it by its full path. A missing or unreadable count waits nothing.
// With the setting TimeoutDir (FakeSettings.h) it first writes down its command line
// (calls.txt) and the environment it got (environment-1.txt, ...) in that folder.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "tests/fakes/FakeRecords.h"

int main() {
    fakerecords::RecordWhenAsked(L"TimeoutDir");
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    long seconds = 0;
    for (int i = 1; argv && i + 1 < argc; ++i) {
        if (::lstrcmpiW(argv[i], L"/t") == 0 || ::lstrcmpiW(argv[i], L"-t") == 0) {
            seconds = std::wcstol(argv[i + 1], nullptr, 10);
            break;
        }
    }
    if (argv) ::LocalFree(argv);
    if (seconds > 0) ::Sleep(static_cast<DWORD>(seconds) * 1000);
    return 0;
}
