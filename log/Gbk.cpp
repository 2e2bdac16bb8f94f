/*
 * Converts whole strings by calling the Windows conversion twice, first for the length and then to
 * fill a string of that size. An empty result means either empty input or a failed conversion.
 */
#include "log/Gbk.h"

#include <windows.h>

namespace wlog {

std::string ToGbk(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int len = static_cast<int>(text.size());
    // The explicit length lets embedded nulls through and adds no terminator to the count.
    int bytes = ::WideCharToMultiByte(kGbkCodePage, 0, text.data(), len, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string out(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(kGbkCodePage, 0, text.data(), len, &out[0], bytes, nullptr, nullptr);
    return out;
}

std::wstring FromGbk(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int len = static_cast<int>(text.size());
    int chars = ::MultiByteToWideChar(kGbkCodePage, 0, text.data(), len, nullptr, 0);
    if (chars <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(chars), L'\0');
    ::MultiByteToWideChar(kGbkCodePage, 0, text.data(), len, &out[0], chars);
    return out;
}

}  // namespace wlog
