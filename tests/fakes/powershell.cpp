// Stand-in for powershell.exe in tests: the test prefixes hold it at the system's PowerShell
// path (System32\WindowsPowerShell\v1.0), where the tool runs it by its full path with
// "... -file <script>". It never runs the script. Driven by the settings file of the nearest
// ancestor process that wrote one (FakeSettings.h; all optional):
//
//   PowerShellDir      folder that receives a copy of the -file script as script-1.ps1,
//                      script-2.ps1, ... (first unused number), the environment it got as
//                      environment-1.txt, ... (one "NAME=value" a line), and one line per run
//                      in calls.txt: the full command line as received. UTF-8, CR LF.
//   PowerShellOutput   file whose bytes are written unchanged to standard output.
//   PowerShellPieces   comma-separated byte counts, e.g. "3,4095": the output is written in
//                      pieces of these sizes, the rest as a last piece.
//   PowerShellPauseMs  pause between two pieces (default 300).
//   PowerShellExit     exit code (default 0).
//   PowerShellHang     1: after the output, wait forever (the test kills the process).
//   PowerShellWhile    file: after the output, wait as long as it exists (the test says when).
//   PowerShellWaitMs   wait this long before reading the script (default 0).
//
// It opens the script as PowerShell does, for reading and sharing reading only. A script that
// is there but cannot be opened so is not run: an error is printed instead of the output, and
// the exit code is 1.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "tests/fakes/FakeRecords.h"
#include "tests/fakes/FakeSettings.h"

namespace {

fakesettings::Values g_settings;

std::wstring Setting(const wchar_t* name) {
    const auto it = g_settings.find(name);
    return it == g_settings.end() ? std::wstring() : it->second;
}

std::string ReadAll(const std::wstring& path, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE, DWORD* error = nullptr) {
    std::string bytes;
    HANDLE f = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (error) *error = f == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    if (f == INVALID_HANDLE_VALUE) return bytes;
    char buf[65536];
    DWORD got = 0;
    while (::ReadFile(f, buf, sizeof(buf), &got, nullptr) && got > 0) bytes.append(buf, got);
    ::CloseHandle(f);
    return bytes;
}

std::wstring ScriptArgument() {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::wstring script;
    for (int i = 1; argv && i + 1 < argc; ++i) {
        if (::lstrcmpiW(argv[i], L"-file") == 0) {
            script = argv[i + 1];
            break;
        }
    }
    if (argv) ::LocalFree(argv);
    return script;
}

// PowerShell's own open: FileShare.Read. False when the script is there but cannot be read so.
bool ReadScript(const std::wstring& script, std::string* bytes) {
    DWORD error = 0;
    *bytes = ReadAll(script, FILE_SHARE_READ, &error);
    return error == 0 || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void CopyScript(const std::wstring& dir, const std::string& bytes) {
    fakerecords::WriteNumbered(dir, L"script", L".ps1", bytes);
}

std::vector<size_t> PieceSizes(const std::wstring& list) {
    std::vector<size_t> sizes;
    size_t value = 0;
    bool any = false;
    for (wchar_t c : list + L",") {
        if (c >= L'0' && c <= L'9') {
            value = value * 10 + static_cast<size_t>(c - L'0');
            any = true;
        } else if (c == L',') {
            if (any) sizes.push_back(value);
            value = 0;
            any = false;
        }
    }
    return sizes;
}

void PrintOutput(const std::wstring& file) {
    const std::string bytes = ReadAll(file);
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const std::wstring pause = Setting(L"PowerShellPauseMs");
    const DWORD pauseMs = pause.empty() ? 300 : static_cast<DWORD>(_wtoi(pause.c_str()));
    size_t pos = 0;
    for (size_t size : PieceSizes(Setting(L"PowerShellPieces"))) {
        if (pos >= bytes.size()) break;
        if (size > bytes.size() - pos) size = bytes.size() - pos;
        fakerecords::WriteAll(out, bytes.data() + pos, size);
        pos += size;
        ::Sleep(pauseMs);
    }
    if (pos < bytes.size()) fakerecords::WriteAll(out, bytes.data() + pos, bytes.size() - pos);
}

}  // namespace

int main() {
    g_settings = fakesettings::Find();
    const std::wstring dir = Setting(L"PowerShellDir");
    if (!dir.empty()) {
        fakerecords::RecordCall(dir);
        fakerecords::RecordEnvironment(dir);
    }
    const std::wstring wait = Setting(L"PowerShellWaitMs");
    if (!wait.empty()) ::Sleep(static_cast<DWORD>(_wtoi(wait.c_str())));
    const std::wstring script = ScriptArgument();
    if (!script.empty()) {
        std::string bytes;
        if (!ReadScript(script, &bytes)) {
            const char error[] = "The file cannot be accessed because it is being used by another process.\r\n";
            fakerecords::WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), error, sizeof(error) - 1);
            return 1;
        }
        if (!dir.empty() && ::GetFileAttributesW(script.c_str()) != INVALID_FILE_ATTRIBUTES) CopyScript(dir, bytes);
    }
    const std::wstring output = Setting(L"PowerShellOutput");
    if (!output.empty()) PrintOutput(output);
    if (Setting(L"PowerShellHang") == L"1") ::Sleep(INFINITE);
    const std::wstring hold = Setting(L"PowerShellWhile");
    while (!hold.empty() && ::GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES) ::Sleep(50);
    const std::wstring code = Setting(L"PowerShellExit");
    return code.empty() ? 0 : _wtoi(code.c_str());
}
