#include "log/LogSave.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <new>

#include "log/LogFolder.h"
#include "system/PathIdentity.h"
#include "log/LogSaveCloseFile.h"

namespace {

const wchar_t kLogFolderName[] = L"ToolLog";
const wchar_t kConfigName[] = L"logCfg.ini";

std::wstring Trim(const std::wstring& s) {
    const wchar_t* blanks = L" \t\r\n\v\f";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::wstring::npos) return std::wstring();
    const size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

}  // namespace

CLogSave& CLogSave::GetInstance() {
    static CLogSave instance(CommonAppDataFolder());
    return instance;
}

std::wstring CLogSave::CommonAppDataFolder() {
    wchar_t buf[1024] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, buf, CSIDL_COMMON_APPDATA, FALSE)) return std::wstring();
    return buf;
}

bool CLogSave::PrintValueIsOn(const std::wstring& value) {
    return _wtoi(Trim(value).c_str()) == 1;
}

CLogSave::CLogSave(const std::wstring& baseFolder) {
    std::wstring base = baseFolder;
    if (!base.empty() && base.back() != L'\\') base += L'\\';

    m_strLogDir = base + kLogFolderName;
    // Any entry of that name counts as present, a plain file included.
    if (::GetFileAttributesW(m_strLogDir.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // Shared with the maker's tools that run without elevation: they may add their own files.
        wlog::CreateLogFolder(m_strLogDir);
    }
    m_strLogDir += L'\\';

    // The profile functions look in the Windows folder for a bare name, so pin relative
    // paths to the current directory.
    const std::wstring config = FullPathOf(base + kConfigName);
    wchar_t value[100] = {};
    ::GetPrivateProfileStringW(L"Log", L"print", L"-1", value, 100, config.c_str());
    m_bPrint = PrintValueIsOn(value);

    m_pLog.reset(new (std::nothrow) CLogSaveCloseFile(m_strLogDir));
}

// The writer writes what is still queued before it goes.
CLogSave::~CLogSave() { m_pLog.reset(); }

void CLogSave::Flush() {
    if (m_pLog) m_pLog->Flush();
}

void CLogSave::WriteLog(std::string message, std::string fileName, bool bForce) {
    if (!m_pLog) return;
    if (bForce || m_bPrint) m_pLog->WriteText(std::move(message), std::move(fileName));
}
