/*
 * Looks up IsWow64Process in kernel32.dll on first use and asks it about the current process; a
 * missing export or a failed call gives FALSE.
 */
#include "system/Wow64.h"

namespace {

using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
IsWow64ProcessFn g_isWow64Process = nullptr;

}  // namespace

BOOL IsWow64() {
    if (!g_isWow64Process) {
        HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
        if (!kernel) return FALSE;
        g_isWow64Process =
            reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(::GetProcAddress(kernel, "IsWow64Process")));
        if (!g_isWow64Process) return FALSE;
    }
    BOOL result = FALSE;
    // result counts only when the call itself succeeded.
    return g_isWow64Process(::GetCurrentProcess(), &result) && result ? TRUE : FALSE;
}
