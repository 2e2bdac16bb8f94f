#include "hotspot/WifiHotspot.h"

#include <cwchar>
#include <memory>

#include "hotspot/HotspotMessages.h"
#include "hotspot/HotspotScript.h"
#include "hotspot/SecretMask.h"
#include "log/LogSave.h"
#include "log/ToolLog.h"
#include "res/Texts.h"
#include "system/CmdText.h"
#include "system/ExeDir.h"
#include "system/FolderHold.h"
#include "system/SystemPrograms.h"
#include "system/VersionGate.h"

namespace {

const wchar_t kScriptPathVariable[] = L"WENDRICK_SCRIPT";

// What one job works on: its own copy of the request.
struct CreateJob {
    CWifiHotspot* hotspot;
    CHotspotRequest request;
};

}  // namespace

CWifiHotspot::CWifiHotspot()
    : m_jobIdle(::CreateEventW(nullptr, TRUE, TRUE, nullptr)), m_jobReleased(::CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

CWifiHotspot::~CWifiHotspot() {
    ReleaseJob();
    if (!m_jobIdle) return;
    HANDLE idle = m_jobIdle.Get();
    // Only sent messages are taken: a job waiting in SendMessage for a window of this thread
    // is answered (at once when that window is gone), and nothing posted is lost.
    while (::MsgWaitForMultipleObjects(1, &idle, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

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
    std::unique_ptr<CreateJob> job(static_cast<CreateJob*>(param));
    job->hotspot->CreateHotspot(job->request);
    // The last touch of the engine: from here on it may be destroyed.
    ::SetEvent(job->hotspot->m_jobIdle.Get());
    return 1;
}

BOOL CWifiHotspot::StartCreateThread(const CHotspotRequest& request) {
    // A job that has reported may still be writing its record; one that has not, blocks.
    if (!m_jobIdle || ::WaitForSingleObject(m_jobIdle.Get(), kJobEndWaitMs) != WAIT_OBJECT_0) {
        Log(texts::kLogJobRunning);
        return FALSE;
    }
    std::unique_ptr<CreateJob> job(new CreateJob{this, request});
    ::ResetEvent(m_jobIdle.Get());
    if (m_jobReleased) ::ResetEvent(m_jobReleased.Get());
    // The job runs detached: its handle is closed as soon as it runs.
    fw::UniqueHandle thread(::CreateThread(nullptr, 0, CreateHotspotThreadProc, job.get(), 0, nullptr));
    if (!thread) {
        ReleaseJob();
        ::SetEvent(m_jobIdle.Get());
        Log(texts::kLogThreadFailed);
        return FALSE;
    }
    job.release();
    return TRUE;
}

void CWifiHotspot::ReleaseJob() {
    if (m_jobReleased) ::SetEvent(m_jobReleased.Get());
}

std::wstring CWifiHotspot::BuildCommand(const std::wstring& dir, const std::wstring& fileName, ExecOptions* options) {
    // -NoProfile: none of the user's profile scripts runs elevated with the policy bypassed.
    const std::wstring prefix =
        L"\"" + PowerShellPath() + L"\" -NoProfile -NonInteractive -executionpolicy bypass -file ";
    const std::wstring path = dir + L"\\" + fileName;
    if (ReachesCmdAsIs(path)) return QuotedForCmdC(prefix + L"\"" + path + L"\"");
    if (dir.compare(0, 2, L"\\\\") != 0) {
        options->currentDir = dir;
        return QuotedForCmdC(prefix + L"\".\\" + fileName + L"\"");
    }
    options->env.emplace_back(kScriptPathVariable, path);
    return QuotedForCmdC(prefix + L"\"%" + kScriptPathVariable + L"%\"");
}

std::wstring CWifiHotspot::MaskedOutputTail(const std::wstring& output, const CPassphrase& secret) {
    // Masked with some margin before the cut, so a trace at the cut is still seen whole.
    const size_t keep = 2 * kOutputTailChars;
    std::wstring text = MaskSecret(output.size() > keep ? output.substr(output.size() - keep) : output, secret);
    if (text.size() > kOutputTailChars) text.erase(0, text.size() - kOutputTailChars);
    return text;
}

std::wstring CWifiHotspot::RunFailureCause(const ExecFailure& failure) {
    const wchar_t* step = texts::kLogRunStepStart;
    switch (failure.step) {
    case ExecStep::kCommandLine: step = texts::kLogRunStepCommandLine; break;
    case ExecStep::kEnvironment: step = texts::kLogRunStepEnvironment; break;
    case ExecStep::kRedirection: step = texts::kLogRunStepRedirection; break;
    case ExecStep::kPipe:        step = texts::kLogRunStepPipe; break;
    default:                     break;
    }
    return std::wstring(texts::kLogRunCause) + step + texts::kLogRunErrorCode + std::to_wstring(failure.error);
}

std::wstring CWifiHotspot::ScriptDir() const {
    return m_strScriptDir.empty() ? GetExeDir() : m_strScriptDir;
}

void CWifiHotspot::Log(const std::wstring& message) {
    WriteToolLog(m_pLog ? *m_pLog : CLogSave::GetInstance(), message);
}

void CWifiHotspot::Report(WPARAM result) {
    ::SendMessageW(m_hMsgWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
    ::SendMessageW(m_hMsgWnd, WM_CREATE_HOTSPOT_RESULT, result, 0);
}

BOOL CWifiHotspot::Fail(const wchar_t* message, const std::wstring* output, const CPassphrase& passphrase) {
    Report(kHotspotFailed);
    Log(message);
    if (output) Log(texts::kLogScriptOutput + MaskedOutputTail(*output, passphrase));
    return FALSE;
}

BOOL CWifiHotspot::CreateHotspot(const CHotspotRequest& request) {
    const std::wstring& ssid = request.m_strSsid;
    const CPassphrase password(request.m_strPassword);
    const std::wstring dir = ScriptDir();
    const std::wstring scriptPath = dir + L"\\" + texts::kScriptFileName;
    // The job's files and process, made while the waiting window is being built, would delay its show.
    if (m_jobReleased) ::WaitForSingleObject(m_jobReleased.Get(), kJobReleaseWaitMs);

    std::vector<std::wstring> leftAlone;
    CHotspotScript::RemoveLeftovers(scriptPath, &leftAlone);
    for (const std::wstring& name : leftAlone) Log(texts::kLogLeftoverLeftAlone + name);
    // The folder too, from the draft until PowerShell has ended: renamed away, another folder
    // could take its name and PowerShell would read what lies there.
    fw::UniqueFile folder = HoldFolder(dir, false);
    if (!folder) return Fail(texts::kLogWriteScriptFailed, nullptr, password);
    // Held from its first byte until PowerShell has ended: nobody changes what it runs.
    CScriptGuard guard;
    CHotspotScript script;
    if (!script.WriteScriptFile(scriptPath, ssid, password, &guard)) {
        return Fail(texts::kLogWriteScriptFailed, nullptr, password);
    }

    ExecOptions options;
    const std::wstring command = BuildCommand(dir, texts::kScriptFileName, &options);
    std::wstring output;
    const BOOL ran = ExecCmdWithOutput(command, &output, options);
    // The script holds the passphrase: it never stays on disk, whatever the outcome.
    guard.Remove();
    folder.Reset();
    if (!ran) {
        const ExecFailure failure = LastExecFailure();
        Fail(texts::kLogRunScriptFailed, nullptr, password);
        Log(RunFailureCause(failure));
        return FALSE;
    }

    const size_t status = output.find(L"Status");
    if (status == std::wstring::npos) return Fail(texts::kLogNoStatus, &output, password);
    if (output.find(L"Success", status) == std::wstring::npos) return Fail(texts::kLogNoSuccess, &output, password);

    Report(kHotspotCreated);
    return TRUE;
}
