// The paths of the program's own modules: the executable's folder and file name.
#pragma once
#include <windows.h>

#include <string>

// Full path of a module of this process (null: the executable), however long; empty when it
// cannot be read.
std::wstring ModuleFilePath(HMODULE module);

// Full path of the executable's folder, without a trailing backslash.
std::wstring GetExeDir();

// The executable's file name, without its folder.
std::wstring GetExeFileName();

// The text before the last backslash of path; empty when it holds none.
std::wstring DirectoryOf(const std::wstring& path);
