/*
 * Makes a path full in two system calls, one for the size, one for the text.
 */
#include "log/LogPath.h"

#include <windows.h>

namespace wlog {

std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD n = ::GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
    // Success excludes the terminator: for C:\a needed is 5, n is 4.
    if (n == 0 || n >= needed) return path;
    full.resize(n);
    return full;
}

}  // namespace wlog
