// The tool's log read back: each record is a stamp "[yyyy-mm-dd hh:mm:ss mmmms]   ", its text
// in code page 936 and CR LF. A text may hold line breaks of its own (a program's output).
#pragma once
#include <string>
#include <vector>

namespace testsupport {

constexpr size_t kLogStampBytes = 30;

// The file's CR LF lines; a cut last line is kept as it is.
std::vector<std::string> LogLines(const std::string& bytes);
// Whether the line starts with a well-formed stamp.
bool HasLogStamp(const std::string& line);

struct LogRecord {
    std::string stamp;  // as written; empty for what stands before the first stamped line
    std::string gbk;    // the text's bytes; its further lines joined again with CR LF
    std::wstring text;  // gbk decoded
    bool Stamped() const { return !stamp.empty(); }
};

// A line without a stamp continues the record before it.
std::vector<LogRecord> ParseLogRecords(const std::string& bytes);
// An in-process test flushes the log's writer first: it writes on a thread of its own.
std::vector<LogRecord> ReadLogRecords(const std::wstring& path);
// The records' texts as written.
std::vector<std::string> LogTexts(const std::string& bytes);

}  // namespace testsupport
