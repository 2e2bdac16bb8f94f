// Pure rules of the feedback service library.
#pragma once
#include <string>

namespace feedback {

// Compares dotted numbers part by part, numerically; missing parts count as 0.
// Negative, zero or positive like strcmp.
int CompareVersions(const std::wstring& a, const std::wstring& b);

// Only http:// and https:// addresses are opened.
bool IsWebAddress(const std::wstring& url);

// Percent-encodes everything but the unreserved characters (UTF-8).
std::wstring EncodeQueryValue(const std::wstring& value);

// One record line: line breaks in the arguments become spaces.
std::wstring RecordLine(const std::wstring& exportName, const std::wstring& args);

}  // namespace feedback
