// Where the programs the tool starts live. They are always named by their full path in the
// system's folder: a bare name would be looked up in the program's folder and the current
// folder first, where anything may lie, and the tool runs with administrator rights.
#pragma once
#include <string>

// The folder of the system's native programs as seen with file-system redirection off: on
// 64-bit Windows the 64-bit "System32" (a 32-bit process is otherwise shown the 32-bit one),
// elsewhere the system folder itself. Empty when Windows does not tell.
std::wstring NativeSystemFolder();

// The Windows folder (GetSystemWindowsDirectory); empty when Windows does not tell.
std::wstring WindowsFolder();

// The folder of this process's own system libraries (GetSystemDirectory: for a 32-bit process
// the 32-bit ones, with redirection on); empty when Windows does not tell.
std::wstring OwnSystemFolder();

// The command interpreter, PowerShell, timeout, WMIC and ping in that folder.
std::wstring CommandInterpreterPath();
std::wstring PowerShellPath();
std::wstring TimeoutPath();
std::wstring WmicPath();
std::wstring PingPath();
