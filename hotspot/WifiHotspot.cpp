#include "hotspot/WifiHotspot.h"

#include <cwchar>

#include "hotspot/HotspotMessages.h"
#include "hotspot/HotspotScript.h"
#include "log/Gbk.h"
#include "log/LogSave.h"
#include "res/Texts.h"
#include "system/ExeDir.h"
#include "system/SystemPrograms.h"
#include "system/VersionGate.h"

namespace {

const wchar_t kScriptPathVariable[] = L"WENDRICK_SCRIPT";
const wchar_t kMask[] = L"********";

// Characters cmd may act on even inside double quotes (%, !) or that would end the quotes.
bool IsPlainForCmd(const std::wstring& path) {
    for (wchar_t c : path) {
        if (c < 0x20 || wcschr(L"%!^&()<>|\"", c)) return false;
    }
    return true;
}

void ReplaceAll(std::wstring* text, const std::wstring& what, const std::wstring& with) {
    if (what.empty()) return;
    for (size_t pos = text->find(what); pos != std::wstring::npos; pos = text->find(what, pos + with.size())) {
        text->replace(pos, what.size(), with);
    }
}

}  // namespace

BOOL CWifiHotspot::SetMsgWnd(HWND hWnd) {
    if (!hWnd) return FALSE;
    m_hMsgWnd = hWnd;
    return TRUE;
}

BOOL CWifiHotspot::IsSupportedSystem() {
    DWORD major = 0;
    DWORD minor = 0;
    ReadOsVersion(&major, &minor);
    return IsSupportedVersion(major, minor, [](const std::wstring& command, std::wstring* output) {
        return ExecCmdWithOutput(command, output);
    });
}

DWORD WINAPI CreateHotspotThreadProc(LPVOID param) {
    static_cast<CWifiHotspot*>(param)->CreateHotspot();
    return 1;
}

BOOL CWifiHotspot::StartCreateThread() {
    HANDLE thread = ::CreateThread(nullptr, 0, CreateHotspotThreadProc, this, 0, nullptr);
    if (!thread) {
        Log(texts::kLogThreadFailed);
        return FALSE;
    }
    ::CloseHandle(thread);
    return TRUE;
}

std::wstring CWifiHotspot::BuildCommand(const std::wstring& dir, const std::wstring& fileName, ExecOptions* options) {
    // cmd /C drops the first and the last quotation mark of a command that starts with one, so
    // the whole command is quoted once more around the quoted program and script.
    const std::wstring prefix = L"\"\"" + PowerShellPath() + L"\" -executionpolicy bypass -file ";
    const std::wstring path = dir + L"\\" + fileName;
    // Inside double quotes cmd still expands %NAME% (and !NAME! when delayed expansion is on).
    if (IsPlainForCmd(path)) return prefix + L"\"" + path + L"\"\"";
    if (dir.compare(0, 2, L"\\\\") != 0) {
        options->currentDir = dir;
        return prefix + L"\".\\" + fileName + L"\"\"";
    }
    options->env.emplace_back(kScriptPathVariable, path);
    return prefix + L"\"%" + kScriptPathVariable + L"%\"\"";
}

std::wstring CWifiHotspot::MaskedOutputTail(const std::wstring& output, const std::wstring& secret) {
    std::wstring text = output;
    const std::wstring quoted = CHotspotScript::QuoteLiteral(secret);
    // The form inside the script's literal, every single quotation mark doubled.
    ReplaceAll(&text, quoted.substr(1, quoted.size() - 2), kMask);
    ReplaceAll(&text, secret, kMask);
    if (text.size() > kOutputTailChars) text.erase(0, text.size() - kOutputTailChars);
    return text;
}

std::wstring CWifiHotspot::ScriptDir() const {
    return m_strScriptDir.empty() ? GetExeDir() : m_strScriptDir;
}

void CWifiHotspot::Log(const std::wstring& message) {
    CLogSave& log = m_pLog ? *m_pLog : CLogSave::GetInstance();
    log.WriteLog(ToGbk(message), texts::kLogFileName, true);
}

void CWifiHotspot::Report(WPARAM result) {
    ::SendMessageW(m_hMsgWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
    ::SendMessageW(m_hMsgWnd, WM_CREATE_HOTSPOT_RESULT, result, 0);
}

BOOL CWifiHotspot::Fail(const wchar_t* message, const std::wstring* output) {
    Report(kHotspotFailed);
    Log(message);
    if (output) Log(texts::kLogScriptOutput + MaskedOutputTail(*output, m_strPassword));
    return FALSE;
}

BOOL CWifiHotspot::CreateHotspot() {
    const std::wstring dir = ScriptDir();
    const std::wstring scriptPath = dir + L"\\" + texts::kScriptFileName;

    CHotspotScript script;
    if (!script.WriteScriptFile(scriptPath, m_strSsid, m_strPassword)) {
        return Fail(texts::kLogWriteScriptFailed, nullptr);
    }

    ExecOptions options;
    const std::wstring command = BuildCommand(dir, texts::kScriptFileName, &options);
    std::wstring output;
    const BOOL ran = ExecCmdWithOutput(command, &output, options);
    // The script holds the passphrase: it never stays on disk, whatever the outcome.
    ::DeleteFileW(scriptPath.c_str());
    if (!ran) return Fail(texts::kLogRunScriptFailed, nullptr);

    const size_t status = output.find(L"Status");
    if (status == std::wstring::npos) return Fail(texts::kLogNoStatus, &output);
    if (output.find(L"Success", status) == std::wstring::npos) return Fail(texts::kLogNoSuccess, &output);

    Report(kHotspotCreated);
    return TRUE;
}
