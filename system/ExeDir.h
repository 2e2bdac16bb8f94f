// The folder of the program's own executable.
#pragma once
#include <string>

// Full path of the executable's folder, without a trailing backslash.
std::wstring GetExeDir();

// The text before the last backslash of path; empty when it holds none.
std::wstring DirectoryOf(const std::wstring& path);
