#include "system/Text.h"

#include <windows.h>

namespace {

bool Convert(const std::wstring& text, DWORD flags, std::string* bytes) {
    if (text.empty()) {
        bytes->clear();
        return true;
    }
    const int len = static_cast<int>(text.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, flags, text.data(), len, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return false;
    std::string out(static_cast<size_t>(n), '\0');
    if (::WideCharToMultiByte(CP_UTF8, flags, text.data(), len, &out[0], n, nullptr, nullptr) != n) return false;
    bytes->swap(out);
    return true;
}

}  // namespace

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

std::string ToUtf8(const std::wstring& text) {
    std::string bytes;
    Convert(text, 0, &bytes);
    return bytes;
}

bool ToUtf8Exact(const std::wstring& text, std::string* bytes) {
    return Convert(text, WC_ERR_INVALID_CHARS, bytes);
}

std::wstring UpperCaseInvariant(const std::wstring& text) {
    if (text.empty()) return text;
    std::wstring upper(text);
    const int n = static_cast<int>(text.size());
    if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.c_str(), n, &upper[0], n) != n) return text;
    return upper;
}

unsigned long long Fnv1a64(const std::wstring& text) {
    unsigned long long hash = 14695981039346656037ULL;
    for (wchar_t unit : text) {
        hash ^= static_cast<unsigned char>(unit & 0xFF);
        hash *= 1099511628211ULL;
        hash ^= static_cast<unsigned char>(unit >> 8);
        hash *= 1099511628211ULL;
    }
    return hash;
}
