// The hotspot engine: writes the script, runs it on a worker thread, reports the outcome to
// its window and logs failures. Also carries the Windows version gate.
#pragma once
#include <windows.h>

#include <string>

#include "system/ExecCmd.h"

class CLogSave;

class CWifiHotspot {
public:
    CWifiHotspot() = default;
    CWifiHotspot(const CWifiHotspot&) = delete;
    CWifiHotspot& operator=(const CWifiHotspot&) = delete;

    // FALSE for a null handle (nothing stored).
    BOOL SetMsgWnd(HWND hWnd);
    BOOL IsSupportedSystem();
    // Starts CreateHotspot on a detached thread; FALSE (and a log record) when none was created.
    BOOL StartCreateThread();
    // The job; TRUE when the hotspot was reported started. Worker thread only.
    BOOL CreateHotspot();

    // Folder of the script; empty (the default) means the program's folder.
    void SetScriptDir(const std::wstring& dir) { m_strScriptDir = dir; }
    // Log facade to use; null (the default) means CLogSave::GetInstance().
    void SetLog(CLogSave* log) { m_pLog = log; }

    // The PowerShell command line for dir\fileName. A folder that cmd could misread (%, !, ^,
    // &, parentheses, ...) never appears on the command line: the child starts in that folder
    // and gets the bare file name (on a network path, which cmd cannot start in, the path goes
    // in an environment variable of the child).
    static std::wstring BuildCommand(const std::wstring& dir, const std::wstring& fileName, ExecOptions* options);
    // At most the last kOutputTailChars of output, the secret and its quoted form masked.
    static std::wstring MaskedOutputTail(const std::wstring& output, const std::wstring& secret);

    static constexpr size_t kOutputTailChars = 4000;

    HWND m_hMsgWnd = nullptr;
    std::wstring m_strSsid;
    std::wstring m_strPassword;

private:
    std::wstring ScriptDir() const;
    void Log(const std::wstring& message);
    void Report(WPARAM result);
    BOOL Fail(const wchar_t* message, const std::wstring* output);

    std::wstring m_strScriptDir;
    CLogSave* m_pLog = nullptr;
};

DWORD WINAPI CreateHotspotThreadProc(LPVOID param);
