// Log writer that opens, appends to, measures and closes the file for every record,
// so nothing holds the log between records. Writers in other processes take the same
// named lock per file, so records of several copies of the tool neither mix nor get lost.
#pragma once
#include <map>
#include <string>

#include "framework/Handle.h"
#include "framework/Sync.h"
#include "log/LogBase.h"

class CLogSaveCloseFile : public CLogBase {
public:
    static constexpr unsigned long long kMaxFileBytes = 6020000;

    explicit CLogSaveCloseFile(std::wstring logDir);
    ~CLogSaveCloseFile() override = default;

    void WritePacket(const CPacketLog& packet) override;
    void WriteHex(const unsigned char* data, int count, std::string fileName) override;
    void WriteText(std::string message, std::string fileName) override;

    // "[yyyy-mm-dd hh:mm:ss mmmms]   " for the given time.
    static std::wstring FormatPrefix(const SYSTEMTIME& time);
    // "%02X " for every byte.
    static std::string FormatHex(const unsigned char* data, int count);
    // The name of the lock that every process takes to write the file at path: the same for
    // every spelling of the same full path, and short enough for a kernel object name.
    static std::wstring LockName(const std::wstring& path);

private:
    void AppendRecord(const std::wstring& path, const std::string& record);
    // The named mutex of the file at path, made on its first record and kept; null if it
    // cannot be made. Called under m_cs.
    HANDLE LockFor(const std::wstring& path);

    CCriticalSection m_cs;
    std::map<std::wstring, fw::UniqueHandle> m_locks;  // by the path of the file
};
