// Records appended to a log file in a checked folder.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>

#include "framework/Handle.h"
#include "log/LogFolder.h"

namespace wlog {

constexpr unsigned long long kMaxLogFileBytes = 6020000;
// How long a record waits for another writer (or a reader that denies writing) to let the
// file go. Only the writer thread waits.
constexpr unsigned long kBusyWaitMs = 5000;

// "[yyyy-mm-dd hh:mm:ss mmmms]   " for the given time, as the bytes the log holds.
std::string FormatPrefixBytes(const SYSTEMTIME& time);

// The text of a record as the log holds it: GBK read and written back as the wide text it
// stands for, so that what cannot be read is written as the conversions make it.
std::string RecordBytes(const std::string& gbkText);

// One log file held for a run of records. The first record opens it without write sharing
// (so no writer of any process can write until it is closed) and checks it is a plain file
// with one link at the named place; before every other record the held file's attributes,
// links and size are checked again (its name was checked at the open, and a handle writes to
// the file it opened wherever that is moved). Closed at a rotation, when it fails a check,
// and by Close.
class LogFileRun {
public:
    explicit LogFileRun(std::wstring folderPath);
    // The run's folder, checked and held by the caller; closes a file still held.
    void StartIn(const CheckedFolder& folder);
    LogFileRun(const LogFileRun&) = delete;
    LogFileRun& operator=(const LogFileRun&) = delete;

    // Appends prefix + text + CR LF (text in the log's bytes) to the file named fileName in
    // the folder, the prefix made from the local time once the file is ours. A file over the
    // size limit afterwards is renamed to its backup through the same handle and closed.
    // False when the record was dropped.
    bool Append(const std::wstring& fileName, const std::string& text);
    void Close();
    // From the tick count `tick` on, a record no longer waits for a busy file: it is dropped
    // at once. Any thread may call it, also while a record waits.
    void GiveUpWaitingAt(ULONGLONG tick);
    bool IsOpen() const { return static_cast<bool>(m_file); }
    // GetTickCount64 when the held file was opened.
    ULONGLONG OpenedAt() const { return m_openedAt; }

private:
    bool Open(const std::wstring& fileName);

    std::wstring m_folderPath;
    std::wstring m_folderVolumePath;
    std::wstring m_fileName;  // of the held file
    std::wstring m_path;
    std::wstring m_volumePath;
    fw::UniqueFile m_file;
    ULONGLONG m_openedAt = 0;
    std::atomic<ULONGLONG> m_giveUpAt{~0ULL};
};

}  // namespace wlog
