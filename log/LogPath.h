// Paths of the log files.
#pragma once
#include <string>

namespace wlog {

// The full path of path, relative ones taken from the current directory; path itself if
// it cannot be made full.
std::wstring FullPath(const std::wstring& path);

}  // namespace wlog
