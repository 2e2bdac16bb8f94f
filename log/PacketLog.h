// One log record: the bare name of its file and its text, both GBK.
#pragma once
#include <string>

#include "log/ObjectBase.h"

class CPacketLog : public CObjectBase {
public:
    CPacketLog() = default;
    CPacketLog(const CPacketLog&) = default;
    CPacketLog& operator=(const CPacketLog&) = default;
    CPacketLog(CPacketLog&&) = default;
    CPacketLog& operator=(CPacketLog&&) = default;

    void SetFileName(const std::string& fileName) { m_strFileName = fileName; }
    void SetContent(const std::string& content) { m_strContent = content; }

    std::string m_strFileName;
    std::string m_strContent;
};
