#include "system/ExecCmd.h"

#include <algorithm>

#include "framework/Handle.h"
#include "system/SystemPrograms.h"
#include "system/Wow64.h"

namespace {

// Switches the calling thread's file-system redirection off for its lifetime.
class RedirectionOff {
public:
    RedirectionOff() {
        m_wow64 = IsWow64() != FALSE;
        if (m_wow64) m_active = ::Wow64DisableWow64FsRedirection(&m_old) == TRUE;
    }
    ~RedirectionOff() {
        if (m_wow64 && m_active) ::Wow64RevertWow64FsRedirection(m_old);
    }
    RedirectionOff(const RedirectionOff&) = delete;
    RedirectionOff& operator=(const RedirectionOff&) = delete;
    bool Ok() const { return !m_wow64 || m_active; }

private:
    bool m_wow64 = false;
    bool m_active = false;
    PVOID m_old = nullptr;
};

// /D: no AutoRun command of the user's registry runs in our elevated interpreter.
const wchar_t kCmdPrefix[] = L"cmd /D /C ";

thread_local ExecFailure t_lastFailure;

// Notes the failed step with the thread's last error; FALSE for the caller to return.
BOOL FailAt(ExecStep step) {
    t_lastFailure = ExecFailure{step, ::GetLastError()};
    return FALSE;
}

// Starts program (a full path, so nothing is looked up in our folder or the current one) with
// a hidden window, the environment block and the options' folder. The caller switches
// redirection off.
bool StartHidden(const std::wstring& program, const std::wstring& commandLine, std::vector<wchar_t>* envBlock,
                 const ExecOptions& options, STARTUPINFOW* si, BOOL inheritHandles, DWORD flags,
                 PROCESS_INFORMATION* pi) {
    // A cut command line could run something else than asked for.
    if (program.empty() || commandLine.size() > kMaxCommandLineChars) return false;
    si->wShowWindow = SW_HIDE;
    si->dwFlags |= STARTF_USESHOWWINDOW;

    std::vector<wchar_t> buffer(kMaxCommandLineChars + 1, L'\0');
    std::copy(commandLine.begin(), commandLine.end(), buffer.begin());
    return ::CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, inheritHandles,
                            flags | CREATE_UNICODE_ENVIRONMENT, envBlock->data(),
                            options.currentDir.empty() ? nullptr : options.currentDir.c_str(), si, pi) != FALSE;
}

}  // namespace

ExecFailure LastExecFailure() { return t_lastFailure; }

BOOL ExecCmdWithOutput(std::wstring command, std::wstring* output) {
    return ExecCmdWithOutput(std::move(command), output, ExecOptions());
}

BOOL ExecCmdWithOutput(std::wstring command, std::wstring* output, const ExecOptions& options) {
    return execcmd::RunCaptured(CommandInterpreterPath(), kCmdPrefix + command, output, options);
}

namespace {

// StartHidden with the options' standard handles, which the child alone gets (inheritable
// copies named in its handle list): every other handle of ours, inheritable or not, stays out.
bool StartWithStandardHandles(const std::wstring& commandLine, std::vector<wchar_t>* envBlock, const ExecOptions& options,
                              PROCESS_INFORMATION* pi) {
    const HANDLE given[2] = {options.standardInput, options.standardOutput};
    HANDLE copies[2] = {};
    fw::UniqueHandle owners[2];
    HANDLE list[2] = {};
    DWORD count = 0;
    for (int i = 0; i < 2; ++i) {
        if (!given[i]) continue;
        if (!::DuplicateHandle(::GetCurrentProcess(), given[i], ::GetCurrentProcess(), &copies[i], 0, TRUE,
                               DUPLICATE_SAME_ACCESS)) {
            return false;
        }
        owners[i].Reset(copies[i]);
        list[count++] = copies[i];
    }
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<BYTE> buffer(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer.data());
    if (size == 0 || !::InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return false;
    STARTUPINFOEXW si = {};
    si.StartupInfo.cb = sizeof(si);
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = copies[0];
    si.StartupInfo.hStdOutput = copies[1];
    si.lpAttributeList = attributes;
    const bool started =
        ::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, list, count * sizeof(HANDLE),
                                    nullptr, nullptr) &&
        StartHidden(CommandInterpreterPath(), commandLine, envBlock, options, &si.StartupInfo, TRUE,
                    CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, pi);
    ::DeleteProcThreadAttributeList(attributes);
    return started;
}

}  // namespace

BOOL StartCmdDetached(const std::wstring& command, const ExecOptions& options, HANDLE* process) {
    // Built while redirection is still on: it loads a 32-bit library of the system folder.
    std::vector<wchar_t> envBlock;
    if (!BuildChildEnvironment(options.env, &envBlock)) return FALSE;
    RedirectionOff redirection;
    if (!redirection.Ok()) return FALSE;
    PROCESS_INFORMATION pi = {};
    if (options.standardInput || options.standardOutput) {
        if (!StartWithStandardHandles(kCmdPrefix + command, &envBlock, options, &pi)) return FALSE;
    } else {
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        if (!StartHidden(CommandInterpreterPath(), kCmdPrefix + command, &envBlock, options, &si, FALSE, CREATE_NO_WINDOW,
                         &pi)) {
            return FALSE;
        }
    }
    // Detached: nothing of ours waits for it.
    fw::UniqueHandle child(pi.hProcess);
    fw::UniqueHandle thread(pi.hThread);
    if (process) *process = child.Release();
    return TRUE;
}

namespace execcmd {

std::wstring DecodeOutput(const std::string& bytes) {
    std::string kept;
    kept.reserve(bytes.size());
    for (char c : bytes) {
        if (c != '\0') kept += c;
    }
    if (kept.empty()) return std::wstring();
    const int len = static_cast<int>(kept.size());
    const int chars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, kept.data(), len, nullptr, 0);
    if (chars <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(chars), L'\0');
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, kept.data(), len, &text[0], chars);
    return text;
}

BOOL RunCaptured(const std::wstring& program, const std::wstring& commandLine, std::wstring* output,
                 const ExecOptions& options) {
    t_lastFailure = ExecFailure{};
    if (!output) return FALSE;
    if (program.empty() || commandLine.size() > kMaxCommandLineChars) {
        ::SetLastError(program.empty() ? ERROR_PATH_NOT_FOUND : ERROR_FILENAME_EXCED_RANGE);
        return FailAt(ExecStep::kCommandLine);
    }
    // Built while redirection is still on: it loads a 32-bit library of the system folder.
    std::vector<wchar_t> envBlock;
    if (!BuildChildEnvironment(options.env, &envBlock)) return FailAt(ExecStep::kEnvironment);

    RedirectionOff redirection;
    if (!redirection.Ok()) return FailAt(ExecStep::kRedirection);

    SECURITY_ATTRIBUTES sa = {};
    sa.nLength = sizeof(sa);
    sa.bInheritHandle = TRUE;
    fw::UniqueHandle readEnd;
    fw::UniqueHandle writeEnd;
    {
        HANDLE r = nullptr;
        HANDLE w = nullptr;
        if (!::CreatePipe(&r, &w, &sa, 0)) return FailAt(ExecStep::kPipe);
        readEnd.Reset(r);
        writeEnd.Reset(w);
    }
    // Only the write end goes to the child.
    ::SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    ::GetStartupInfoW(&si);
    si.cb = sizeof(si);
    // The run-time library's inherited-descriptor table of our own start would override the
    // pipe in a child built on the same library.
    si.cbReserved2 = 0;
    si.lpReserved2 = nullptr;
    si.hStdOutput = writeEnd.Get();
    si.hStdError = writeEnd.Get();
    si.dwFlags = STARTF_USESTDHANDLES;

    PROCESS_INFORMATION pi = {};
    if (!StartHidden(program, commandLine, &envBlock, options, &si, TRUE, 0, &pi)) return FailAt(ExecStep::kStart);
    fw::UniqueHandle process(pi.hProcess);
    fw::UniqueHandle thread(pi.hThread);
    writeEnd.Reset();

    // Decoded once at the end, so a character split between two reads stays whole.
    std::string bytes;
    std::vector<char> chunk(4096);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(readEnd.Get(), chunk.data(), 4095, &got, nullptr)) break;
        bytes.append(chunk.data(), got);
        ::Sleep(500);
    }
    readEnd.Reset();

    ::WaitForSingleObject(process.Get(), INFINITE);
    output->append(DecodeOutput(bytes));
    return TRUE;
}

}  // namespace execcmd
