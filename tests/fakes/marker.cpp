// Planted as cmd.exe, powershell.exe or timeout.exe in folders that a bare-name lookup
// searches first. When it runs it leaves "<its own path>.ran" holding its command line, UTF-8.
#include <windows.h>

#include <string>

int main() {
    wchar_t self[MAX_PATH * 4] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    if (n == 0 || n >= MAX_PATH * 4) return 1;
    const std::wstring marker = std::wstring(self, n) + L".ran";
    const wchar_t* line = ::GetCommandLineW();
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    std::string text(bytes > 0 ? static_cast<size_t>(bytes - 1) : 0, '\0');
    if (bytes > 1) ::WideCharToMultiByte(CP_UTF8, 0, line, -1, &text[0], bytes, nullptr, nullptr);
    HANDLE f = ::CreateFileW(marker.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 1;
    text += "\r\n";
    DWORD done = 0;
    ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    ::CloseHandle(f);
    return 0;
}
