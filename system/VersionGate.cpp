#include "system/VersionGate.h"

#include <intrin.h>

#include "system/SystemPrograms.h"

std::wstring VersionQueryCommand() {
    // cmd /C drops the first and the last quotation mark of a command that starts with one.
    return L"\"\"" + WmicPath() + L"\" OS List status\"";
}

BOOL IsSupportedVersion(DWORD major, DWORD minor, const CommandRunner& runCommand) {
    struct Known {
        DWORD major;
        DWORD minor;
        BOOL supported;
    };
    static const Known kTable[] = {
        {5, 0, FALSE}, {5, 1, FALSE}, {5, 2, FALSE}, {6, 0, FALSE},
        {6, 1, TRUE},  {6, 2, TRUE},  {6, 3, TRUE},  {10, 0, TRUE},
    };
    for (const Known& k : kTable) {
        if (k.major == major && k.minor == minor) return k.supported;
    }
    std::wstring output;
    if (!runCommand || !runCommand(VersionQueryCommand(), &output)) return FALSE;
    return output.find(L"Windows 11") != std::wstring::npos ? TRUE : FALSE;
}

void ReadOsVersion(DWORD* major, DWORD* minor) {
#if defined(_M_IX86) || defined(__i386__)
    const unsigned char* peb = reinterpret_cast<const unsigned char*>(__readfsdword(0x30));
    *major = *reinterpret_cast<const DWORD*>(peb + 0xA4);
    *minor = *reinterpret_cast<const DWORD*>(peb + 0xA8);
#else
    // 64-bit PEB layout (only for builds other than the shipped 32-bit one).
    const unsigned char* peb = reinterpret_cast<const unsigned char*>(__readgsqword(0x60));
    *major = *reinterpret_cast<const DWORD*>(peb + 0x118);
    *minor = *reinterpret_cast<const DWORD*>(peb + 0x11C);
#endif
}
