// The process-wide logging facade.
#pragma once
#include <memory>
#include <string>

#include "log/LogBase.h"

class CLogSave {
public:
    // The one facade of the process, under the common application-data folder.
    static CLogSave& GetInstance();

    // A facade under the given base folder (tests use a temporary one). An empty folder means
    // the current directory.
    explicit CLogSave(const std::wstring& baseFolder);
    virtual ~CLogSave();
    CLogSave(const CLogSave&) = delete;
    CLogSave& operator=(const CLogSave&) = delete;

    // message and fileName are GBK. Forced records are always written; the others only when
    // "print" in logCfg.ini reads as 1.
    void WriteLog(std::string message, std::string fileName, bool bForce);

    // Returns once every record handed over so far is in its file (or dropped). Records are
    // written by a thread of the writer; the facade's destruction at exit writes the rest.
    void Flush();

    bool IsPrintOn() const { return m_bPrint; }
    const std::wstring& LogDir() const { return m_strLogDir; }

    // The value of "print" reads as 1 (blanks around it ignored, _wtoi rules).
    static bool PrintValueIsOn(const std::wstring& value);

private:
    static std::wstring CommonAppDataFolder();

    bool m_bPrint = false;
    std::wstring m_strLogDir;
    std::unique_ptr<CLogBase> m_pLog;
};
