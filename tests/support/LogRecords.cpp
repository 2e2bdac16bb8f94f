/*
 * Turns the raw bytes of a log into records: the bytes are cut at CR LF, a line with a stamp opens
 * a record, and a line without one is added to the record before it. The text is decoded from code
 * page 936 once the records are complete. Reading from a file and listing the undecoded texts both
 * go through the same parser.
 */
#include "tests/support/LogRecords.h"

#include <windows.h>

#include "tests/support/TestSupport.h"

namespace testsupport {

namespace {

// The caller must have checked that from + count lies within the string.
bool IsDigits(const std::string& s, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

// The first call measures, the second fills. A failed measurement gives an empty text.
std::wstring FromGbk(const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    const int n = ::MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], n);
    return text;
}

}  // namespace

std::vector<std::string> LogLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    // "a\r\nb" gives "a" and "b"; "a\r\n" gives "a" with no empty line after it.
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// Checks form, not ranges: a month of 99 passes. The six bytes from offset 24 close the stamp, 24
// + 6 = 30 = kLogStampBytes, so the length test covers each index used.
bool HasLogStamp(const std::string& line) {
    if (line.size() < kLogStampBytes) return false;
    return line[0] == '[' && IsDigits(line, 1, 4) && line[5] == '-' && IsDigits(line, 6, 2) && line[8] == '-' &&
           IsDigits(line, 9, 2) && line[11] == ' ' && IsDigits(line, 12, 2) && line[14] == ':' &&
           IsDigits(line, 15, 2) && line[17] == ':' && IsDigits(line, 18, 2) && line[20] == ' ' &&
           IsDigits(line, 21, 3) && line.compare(24, 6, "ms]   ") == 0;
}

std::vector<LogRecord> ParseLogRecords(const std::string& bytes) {
    std::vector<LogRecord> records;
    for (const std::string& line : LogLines(bytes)) {
        if (HasLogStamp(line)) {
            records.push_back(LogRecord{line.substr(0, kLogStampBytes), line.substr(kLogStampBytes), std::wstring()});
        } else if (!records.empty()) {
            records.back().gbk += "\r\n" + line;
        } else {
            records.push_back(LogRecord{std::string(), line, std::wstring()});
        }
    }
    // Decoded last, so that the continuation lines are part of the text.
    for (LogRecord& record : records) record.text = FromGbk(record.gbk);
    return records;
}

std::vector<LogRecord> ReadLogRecords(const std::wstring& path) { return ParseLogRecords(ReadBytes(path)); }

std::vector<std::string> LogTexts(const std::string& bytes) {
    std::vector<std::string> texts;
    for (const LogRecord& record : ParseLogRecords(bytes)) texts.push_back(record.gbk);
    return texts;
}

}  // namespace testsupport
