// Stand-in for ping.exe as the tool's folder removal uses it between two tries: "ping -n N host"
// waits N - 1 seconds, as N echoes a second apart would, and sends nothing. The test prefixes
// hold it at System32\ping.exe, so the pause does not depend on the machine's network.
// With the setting PingDir (FakeSettings.h) it first writes down its command line (calls.txt)
// and the environment it got (environment-1.txt, ...) in that folder.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "tests/fakes/FakeRecords.h"

int main() {
    fakerecords::RecordWhenAsked(L"PingDir");
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    long echoes = 4;  // ping's own default
    for (int i = 1; argv && i + 1 < argc; ++i) {
        if (::lstrcmpiW(argv[i], L"-n") == 0 || ::lstrcmpiW(argv[i], L"/n") == 0) {
            echoes = std::wcstol(argv[i + 1], nullptr, 10);
            break;
        }
    }
    if (argv) ::LocalFree(argv);
    if (echoes > 1) ::Sleep(static_cast<DWORD>(echoes - 1) * 1000);
    return 0;
}
