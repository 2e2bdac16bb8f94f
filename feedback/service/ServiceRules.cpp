/*
 * Holds the service's text rules: ordering versions, accepting web addresses, encoding query
 * values and shaping record lines. The functions work on their arguments alone and share no state.
 */
#include "feedback/service/ServiceRules.h"

#include <windows.h>

#include "system/Text.h"

#include <cwctype>
#include <vector>

namespace feedback {

namespace {

// Splits at dots and skips other non-digits, so "1.10" gives 1 and 10, and "1.2b3" gives 1 and 23.
std::vector<unsigned long long> Parts(const std::wstring& version) {
    std::vector<unsigned long long> parts;
    unsigned long long value = 0;
    bool any = false;
    for (wchar_t c : version) {
        if (c >= L'0' && c <= L'9') {
            // Stops taking digits once the part reaches 100000000000, so a long run of digits
            // cannot overflow; the largest part is 999999999999.
            if (value < 100000000000ULL) value = value * 10 + static_cast<unsigned>(c - L'0');
            any = true;
        } else if (c == L'.') {
            parts.push_back(value);
            value = 0;
            any = false;
        }
    }
    // Text without digits or dots gives no parts, while "1." gives 1 and 0.
    if (any || !parts.empty()) parts.push_back(value);
    return parts;
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
    const size_t n = wcslen(prefix);
    return text.size() >= n && SameName(text.substr(0, n), prefix);
}

}  // namespace

int CompareVersions(const std::wstring& a, const std::wstring& b) {
    const auto pa = Parts(a);
    const auto pb = Parts(b);
    const size_t n = pa.size() > pb.size() ? pa.size() : pb.size();
    for (size_t i = 0; i < n; ++i) {
        // A missing part counts as 0, so "1.2" equals "1.2.0".
        const unsigned long long x = i < pa.size() ? pa[i] : 0;
        const unsigned long long y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool IsWebAddress(const std::wstring& url) {
    for (const wchar_t* scheme : {L"http://", L"https://"}) {
        if (StartsWithNoCase(url, scheme) && url.size() > wcslen(scheme)) {
            for (wchar_t c : url) {
                if (c < 0x20 || c == L'"') return false;
            }
            return true;
        }
    }
    return false;
}

// Works on UTF-8 bytes, so "é" becomes "%C3%A9".
std::wstring EncodeQueryValue(const std::wstring& value) {
    const std::string utf8 = ToUtf8(value);
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring out;
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<wchar_t>(c);
        } else {
            out += L'%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::wstring RecordLine(const std::wstring& exportName, const std::wstring& args) {
    std::wstring line = exportName;
    if (!args.empty()) line += L" " + args;
    // Line breaks inside arguments become spaces, which keeps one call on one record line.
    for (wchar_t& c : line) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    return line;
}

}  // namespace feedback
