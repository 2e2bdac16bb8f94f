// Text helpers of the system services: names compared the way the system compares them, and
// UTF-8 for the files and queries the tool writes.
#pragma once
#include <string>

// Equal in the system's ordinal, case-insensitive comparison (file and variable names).
bool SameName(const std::wstring& a, const std::wstring& b);

// UTF-8 bytes of text; a lone surrogate becomes U+FFFD.
std::string ToUtf8(const std::wstring& text);

// UTF-8 bytes of text into *bytes; false, and nothing written, when text holds a lone
// surrogate, which would otherwise be replaced.
bool ToUtf8Exact(const std::wstring& text, std::string* bytes);

// The bytes of text in codePage into *bytes; false, and nothing written, when a character has
// no exact form there (no best fit, no default character: the bytes read back as text).
bool ToCodePageExact(const std::wstring& text, unsigned int codePage, std::string* bytes);

// text upper-cased as names are compared without case (invariant); text itself when it cannot be
// mapped.
std::wstring UpperCaseInvariant(const std::wstring& text);

// FNV-1a over the UTF-16 units: a fixed-length, backslash-free piece of an object name.
unsigned long long Fnv1a64(const std::wstring& text);
