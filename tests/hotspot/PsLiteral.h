// Reads PowerShell verbatim string literals back, by the language's rules: a literal opens
// with a single quotation mark (U+0027 or U+2018..U+201B); inside it two adjacent ones stand
// for one (the second); a lone one ends it.
#pragma once
#include <string>

namespace pstest {

inline bool IsSingleQuote(wchar_t c) { return c == L'\'' || (c >= 0x2018 && c <= 0x201B); }

// Parses the literal starting at text[pos]; on success sets *value and *end (index after the
// closing quote).
inline bool ParseVerbatim(const std::wstring& text, size_t pos, std::wstring* value, size_t* end) {
    if (pos >= text.size() || !IsSingleQuote(text[pos])) return false;
    value->clear();
    for (size_t i = pos + 1; i < text.size(); ++i) {
        if (IsSingleQuote(text[i])) {
            if (i + 1 < text.size() && IsSingleQuote(text[i + 1])) {
                *value += text[i + 1];
                ++i;
                continue;
            }
            *end = i + 1;
            return true;
        }
        *value += text[i];
    }
    return false;
}

}  // namespace pstest
