// Conversions between wide text and the code page 936 (GBK) narrow text the log takes.
#pragma once
#include <string>

namespace wlog {

constexpr unsigned int kGbkCodePage = 936;

// Wide text to GBK bytes; characters GBK cannot hold become '?'.
std::string ToGbk(const std::wstring& text);

// GBK bytes to wide text.
std::wstring FromGbk(const std::string& text);

}  // namespace wlog

using wlog::ToGbk;
