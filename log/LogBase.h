// The writer interface of the logging library.
#pragma once
#include <string>

#include "log/PacketLog.h"

class CLogBase {
public:
    explicit CLogBase(std::wstring logDir) : m_strLogDir(std::move(logDir)) {}
    virtual ~CLogBase() = default;
    CLogBase(const CLogBase&) = delete;
    CLogBase& operator=(const CLogBase&) = delete;

    // Appends the record's text to the file it names.
    virtual void WritePacket(const CPacketLog& packet) = 0;
    // Appends the bytes as one record of "%02X " groups.
    virtual void WriteHex(const unsigned char* data, int count, std::string fileName) = 0;
    // Appends the message as one record to the named file.
    virtual void WriteText(std::string message, std::string fileName) = 0;
    // Returns once every record handed over so far is in its file (or dropped).
    virtual void Flush() {}

protected:
    std::wstring m_strLogDir;  // ends in a backslash
};
