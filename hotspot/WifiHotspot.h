// The hotspot engine: writes the script, runs it on a worker thread, reports the outcome to
// its window and logs failures. Also carries the Windows version gate.
#pragma once
#include <windows.h>

#include <string>

#include "framework/Handle.h"
#include "hotspot/Passphrase.h"
#include "system/ExecCmd.h"

class CLogSave;

// The thread's entry: param is the job StartCreateThread made, which it deletes.
DWORD WINAPI CreateHotspotThreadProc(LPVOID param);

// One creation as the user asked for it: the hotspot name and the password, both as typed.
struct CHotspotRequest {
    std::wstring m_strSsid;
    std::wstring m_strPassword;
};

// What the create command asks of the engine.
class IHotspotEngine {
public:
    virtual ~IHotspotEngine() = default;
    // Starts the job for `request` on its worker thread; FALSE when it did not start.
    virtual BOOL StartCreateThread(const CHotspotRequest& request) = 0;
    // The started job may now write its script and run its programs (its waiting window is on
    // the screen, or will not come). Until then it only waits.
    virtual void ReleaseJob() = 0;
};

class CWifiHotspot : public IHotspotEngine {
public:
    CWifiHotspot();
    // Waits for a job that still runs; meanwhile the messages it sends to windows of this
    // thread are handled, so a job blocked in SendMessage still ends.
    ~CWifiHotspot() override;
    CWifiHotspot(const CWifiHotspot&) = delete;
    CWifiHotspot& operator=(const CWifiHotspot&) = delete;

    // FALSE for a null handle (nothing stored).
    BOOL SetMsgWnd(HWND hWnd);
    BOOL IsSupportedSystem();
    // Starts CreateHotspot on a detached thread with its own copy of the request. FALSE (and
    // a log record) when no thread was created or a job still runs: at most one runs at a time.
    BOOL StartCreateThread(const CHotspotRequest& request) override;
    void ReleaseJob() override;
    // The job for this request; TRUE when the hotspot was reported started. Worker thread only.
    BOOL CreateHotspot(const CHotspotRequest& request);

    // Folder of the script; empty (the default) means the program's folder.
    void SetScriptDir(const std::wstring& dir) { m_strScriptDir = dir; }
    // Log facade to use; null (the default) means CLogSave::GetInstance().
    void SetLog(CLogSave* log) { m_pLog = log; }

    // The PowerShell command line for dir\fileName. A path that would not reach PowerShell as it
    // is (ReachesCmdAsIs: %, !, ...) never appears on the command line: the child starts in that
    // folder and gets the bare file name (on a network path, which cmd cannot start in, the path
    // goes in an environment variable of the child).
    static std::wstring BuildCommand(const std::wstring& dir, const std::wstring& fileName, ExecOptions* options);
    // At most the last kOutputTailChars of output, every trace of the secret masked or its
    // line left out (MaskSecret).
    static std::wstring MaskedOutputTail(const std::wstring& output, const CPassphrase& secret);
    // The record that follows a run that did not start: which step failed and its error code.
    static std::wstring RunFailureCause(const ExecFailure& failure);

    static constexpr size_t kOutputTailChars = 4000;
    // How long a new job waits for the previous one to write its last record.
    static constexpr DWORD kJobEndWaitMs = 500;
    // How long a job waits at most to be released before it goes on anyway.
    static constexpr DWORD kJobReleaseWaitMs = 2000;

    HWND m_hMsgWnd = nullptr;

private:
    std::wstring ScriptDir() const;
    void Log(const std::wstring& message);
    void Report(WPARAM result);
    BOOL Fail(const wchar_t* message, const std::wstring* output, const CPassphrase& passphrase);
    friend DWORD WINAPI CreateHotspotThreadProc(LPVOID param);

    std::wstring m_strScriptDir;
    CLogSave* m_pLog = nullptr;
    // Signalled while no job runs.
    fw::UniqueHandle m_jobIdle;
    // Signalled once the job may touch its files and run its programs.
    fw::UniqueHandle m_jobReleased;
};
