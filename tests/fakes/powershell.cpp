// Stand-in for powershell.exe in tests: the test prefixes hold it at the system's PowerShell
// path (System32\WindowsPowerShell\v1.0), where the tool runs it by its full path with
// "... -file <script>". It never runs the script. Driven by environment variables (all optional):
//
//   WENDRICK_FAKE_PS_DIR       folder that receives a copy of the -file script as script-1.ps1,
//                              script-2.ps1, ... (first unused number) and one line per run in
//                              calls.txt: the full command line as received, UTF-8, CR LF.
//   WENDRICK_FAKE_PS_OUTPUT    file whose bytes are written unchanged to standard output.
//   WENDRICK_FAKE_PS_PIECES    comma-separated byte counts, e.g. "3,4095": the output is written
//                              in pieces of these sizes, the rest as a last piece.
//   WENDRICK_FAKE_PS_PAUSE_MS  pause between two pieces (default 300).
//   WENDRICK_FAKE_PS_EXIT      exit code (default 0).
//   WENDRICK_FAKE_PS_HANG      1: after the output, wait forever (the test kills the process).
//   WENDRICK_FAKE_PS_WAIT_MS   wait this long before reading the script (default 0).
//
// It opens the script as PowerShell does, for reading and sharing reading only. A script that
// is there but cannot be opened so is not run: an error is printed instead of the output, and
// the exit code is 1.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t buf[32768];
    const DWORD n = ::GetEnvironmentVariableW(name, buf, 32768);
    return n > 0 && n < 32768 ? std::wstring(buf, n) : std::wstring();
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

void WriteAll(HANDLE h, const char* data, size_t size) {
    while (size > 0) {
        DWORD done = 0;
        if (!::WriteFile(h, data, static_cast<DWORD>(size), &done, nullptr) || done == 0) return;
        data += done;
        size -= done;
    }
}

void Append(const std::wstring& path, const std::string& bytes) {
    HANDLE f = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    WriteAll(f, bytes.data(), bytes.size());
    ::CloseHandle(f);
}

std::string Utf8(const std::wstring& s) {
    if (s.empty()) return std::string();
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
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

void RecordCall(const std::wstring& dir) {
    Append(dir + L"\\calls.txt", Utf8(::GetCommandLineW()) + "\r\n");
}

// PowerShell's own open: FileShare.Read. False when the script is there but cannot be read so.
bool ReadScript(const std::wstring& script, std::string* bytes) {
    DWORD error = 0;
    *bytes = ReadAll(script, FILE_SHARE_READ, &error);
    return error == 0 || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void CopyScript(const std::wstring& dir, const std::string& bytes) {
    for (int n = 1; n < 100000; ++n) {
        const std::wstring copy = dir + L"\\script-" + std::to_wstring(n) + L".ps1";
        if (::GetFileAttributesW(copy.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        Append(copy, bytes);
        return;
    }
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
    const std::wstring pause = Env(L"WENDRICK_FAKE_PS_PAUSE_MS");
    const DWORD pauseMs = pause.empty() ? 300 : static_cast<DWORD>(_wtoi(pause.c_str()));
    size_t pos = 0;
    for (size_t size : PieceSizes(Env(L"WENDRICK_FAKE_PS_PIECES"))) {
        if (pos >= bytes.size()) break;
        if (size > bytes.size() - pos) size = bytes.size() - pos;
        WriteAll(out, bytes.data() + pos, size);
        pos += size;
        ::Sleep(pauseMs);
    }
    if (pos < bytes.size()) WriteAll(out, bytes.data() + pos, bytes.size() - pos);
}

}  // namespace

int main() {
    const std::wstring dir = Env(L"WENDRICK_FAKE_PS_DIR");
    if (!dir.empty()) RecordCall(dir);
    const std::wstring wait = Env(L"WENDRICK_FAKE_PS_WAIT_MS");
    if (!wait.empty()) ::Sleep(static_cast<DWORD>(_wtoi(wait.c_str())));
    const std::wstring script = ScriptArgument();
    if (!script.empty()) {
        std::string bytes;
        if (!ReadScript(script, &bytes)) {
            const char error[] = "The file cannot be accessed because it is being used by another process.\r\n";
            WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), error, sizeof(error) - 1);
            return 1;
        }
        if (!dir.empty() && ::GetFileAttributesW(script.c_str()) != INVALID_FILE_ATTRIBUTES) CopyScript(dir, bytes);
    }
    const std::wstring output = Env(L"WENDRICK_FAKE_PS_OUTPUT");
    if (!output.empty()) PrintOutput(output);
    if (Env(L"WENDRICK_FAKE_PS_HANG") == L"1") ::Sleep(INFINITE);
    const std::wstring code = Env(L"WENDRICK_FAKE_PS_EXIT");
    return code.empty() ? 0 : _wtoi(code.c_str());
}
