/*
 * Reads module paths from Windows and splits them at the last backslash.
 */
#include "system/ExeDir.h"

#include <vector>

std::wstring DirectoryOf(const std::wstring& path) {
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring ModuleFilePath(HMODULE module) {
    // Grows past MAX_PATH instead of returning a cut path.
    std::vector<wchar_t> buf(261);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(module, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return std::wstring();
        // A cut path returns the full buffer size, so only a smaller n means a whole path.
        if (n < buf.size()) return std::wstring(buf.data(), n);
        // Doubling from 261 ends at 33408, beyond the longest path Windows allows, so a larger
        // buffer would not help.
        if (buf.size() >= 32768) return std::wstring();
        buf.resize(buf.size() * 2);
    }
}

std::wstring GetExeDir() { return DirectoryOf(ModuleFilePath(nullptr)); }

std::wstring GetExeFileName() {
    const std::wstring path = ModuleFilePath(nullptr);
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
