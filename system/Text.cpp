/*
 * Compares, converts, upper-cases and hashes text for the system services. The conversions measure
 * first, fill a local buffer of that size and hand it over only when the second call agrees, so
 * the exact variants leave the caller's bytes alone on failure. Lengths are passed explicitly
 * throughout, so an embedded null is treated as text and no terminator is added to the count.
 */
#include "system/Text.h"

#include <windows.h>

namespace {

bool Convert(const std::wstring& text, DWORD flags, std::string* bytes) {
    // The system call rejects a length of zero, so empty text is answered here as a success.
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

// The first conversion flags a code page takes: some (UTF-8, the ISO 2022 and ISCII pages, for
// instance) refuse the best-fit and default-character flags, or every flag.
int ToCodePage(const std::wstring& text, UINT codePage, char* out, int size, BOOL* usedDefault) {
    const int len = static_cast<int>(text.size());
    int n = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), len, out, size, nullptr, usedDefault);
    // Only a refusal of the flags or of usedDefault leads to the next attempt; with another error,
    // different flags would not help.
    if (n > 0 || (::GetLastError() != ERROR_INVALID_FLAGS && ::GetLastError() != ERROR_INVALID_PARAMETER)) return n;
    n = ::WideCharToMultiByte(codePage, WC_ERR_INVALID_CHARS, text.data(), len, out, size, nullptr, nullptr);
    if (n > 0 || (::GetLastError() != ERROR_INVALID_FLAGS && ::GetLastError() != ERROR_INVALID_PARAMETER)) return n;
    return ::WideCharToMultiByte(codePage, 0, text.data(), len, out, size, nullptr, nullptr);
}

std::wstring FromCodePage(const std::string& bytes, UINT codePage) {
    const int len = static_cast<int>(bytes.size());
    DWORD flags = MB_ERR_INVALID_CHARS;
    int n = ::MultiByteToWideChar(codePage, flags, bytes.data(), len, nullptr, 0);
    // Malformed bytes give a different error and are not retried with looser flags. The empty
    // result then differs from the non-empty text ToCodePageExact compares it with.
    if (n <= 0 && ::GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;
        n = ::MultiByteToWideChar(codePage, flags, bytes.data(), len, nullptr, 0);
    }
    if (n <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(n), L'\0');
    if (::MultiByteToWideChar(codePage, flags, bytes.data(), len, &text[0], n) != n) return std::wstring();
    return text;
}

}  // namespace

bool SameName(const std::wstring& a, const std::wstring& b) {
    // A failed comparison returns 0, which is not CSTR_EQUAL, and so counts as different names.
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

bool ToCodePageExact(const std::wstring& text, unsigned int codePage, std::string* bytes) {
    if (text.empty()) {
        bytes->clear();
        return true;
    }
    BOOL usedDefault = FALSE;
    const int n = ToCodePage(text, codePage, nullptr, 0, &usedDefault);
    if (n <= 0) return false;
    std::string out(static_cast<size_t>(n), '\0');
    // In code page 1252, "é" becomes the byte 0xE9 and passes; "Ж" has no place there, sets
    // usedDefault and gives false.
    if (ToCodePage(text, codePage, &out[0], n, &usedDefault) != n || usedDefault) return false;
    // A page that takes no flags says nothing of what it replaced; reading back tells.
    if (FromCodePage(out, codePage) != text) return false;
    bytes->swap(out);
    return true;
}

std::wstring UpperCaseInvariant(const std::wstring& text) {
    if (text.empty()) return text;
    std::wstring upper(text);
    const int n = static_cast<int>(text.size());
    // The result fits a buffer of the same length because this mapping replaces units one for one.
    if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.c_str(), n, &upper[0], n) != n) return text;
    return upper;
}

unsigned long long Fnv1a64(const std::wstring& text) {
    unsigned long long hash = 14695981039346656037ULL;
    for (wchar_t unit : text) {
        // Each unit is fed as two bytes, low one first: "A" adds 0x41, then 0x00. The product is
        // meant to wrap at 64 bits. Changing the byte order or a constant would change the names
        // built from the hash.
        hash ^= static_cast<unsigned char>(unit & 0xFF);
        hash *= 1099511628211ULL;
        hash ^= static_cast<unsigned char>(unit >> 8);
        hash *= 1099511628211ULL;
    }
    return hash;
}
