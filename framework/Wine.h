// Whether the process runs under Wine, where some window and file behaviour differs from
// Windows and the tool works around it.
#pragma once
#include <windows.h>

namespace fw {

inline bool RunsUnderWine() {
    static const bool wine = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

}  // namespace fw
