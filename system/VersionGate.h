// Decides whether the tool may run on the Windows version it finds.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

using CommandRunner = std::function<BOOL(const std::wstring& command, std::wstring* output)>;

// The command asked for versions outside the table: "WMIC OS List status", with WMIC by its
// full path in the system folder.
std::wstring VersionQueryCommand();

// 6.1, 6.2, 6.3 and 10.0 pass; 5.x and 6.0 fail; any other pair passes only when
// runCommand succeeds with "Windows 11" in its output.
BOOL IsSupportedVersion(DWORD major, DWORD minor, const CommandRunner& runCommand);

// OSMajorVersion and OSMinorVersion of the process environment block.
void ReadOsVersion(DWORD* major, DWORD* minor);
