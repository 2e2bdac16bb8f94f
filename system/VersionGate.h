// Decides whether the tool may run on the Windows version it finds.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

using CommandRunner = std::function<BOOL(const std::wstring& command, std::wstring* output)>;

// The command asked for versions outside the table.
extern const wchar_t kVersionQueryCommand[];

// 6.1, 6.2, 6.3 and 10.0 pass; 5.x and 6.0 fail; any other pair passes only when
// runCommand succeeds with "Windows 11" in its output.
BOOL IsSupportedVersion(DWORD major, DWORD minor, const CommandRunner& runCommand);

// OSMajorVersion and OSMinorVersion of the process environment block.
void ReadOsVersion(DWORD* major, DWORD* minor);
