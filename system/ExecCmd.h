// Runs a command line through the command interpreter with a hidden window and collects
// what it prints on standard output and standard error. The interpreter is always the one
// in the system's native folder, named by its full path.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "system/ChildEnvironment.h"
#include "system/Wow64.h"

// How the child is started besides its command line. Its environment is always built afresh
// (system/ChildEnvironment.h), never passed on from ours.
struct ExecOptions {
    EnvironmentOverrides env;   // added to the child's environment only
    std::wstring currentDir;    // empty: the program's current folder
    // StartCmdDetached only: the child's standard input and output, the only handles of ours
    // it inherits (none when both are null).
    HANDLE standardInput = nullptr;
    HANDLE standardOutput = nullptr;
};

// Longest full command line ("cmd /D /C " + command) that is run; a longer one is refused
// rather than cut.
constexpr size_t kMaxCommandLineChars = 2047;

// Appends the decoded output to *output. TRUE: the interpreter started and ended (any exit
// code). FALSE: nothing was run and *output is unchanged. Every child gets the environment of
// BuildChildEnvironment with the options' overrides.
BOOL ExecCmdWithOutput(std::wstring command, std::wstring* output);
BOOL ExecCmdWithOutput(std::wstring command, std::wstring* output, const ExecOptions& options);

// Starts "cmd /D /C " + command with a hidden window and returns at once, without waiting for
// it; the child inherits none of our handles but the options' standard ones. TRUE when it started;
// *process (when given) then gets the child's process handle, to be closed by the caller.
BOOL StartCmdDetached(const std::wstring& command, const ExecOptions& options, HANDLE* process = nullptr);

// The step at which the calling thread's latest ExecCmdWithOutput (or RunCaptured) gave FALSE,
// and the system's error code there; kNone after a run that started.
enum class ExecStep { kNone, kCommandLine, kEnvironment, kRedirection, kPipe, kStart };
struct ExecFailure {
    ExecStep step = ExecStep::kNone;
    DWORD error = 0;
};
ExecFailure LastExecFailure();

namespace execcmd {

// Runs the program at the full path `program` with commandLine as given (no interpreter
// prefix); the step ExecCmdWithOutput builds on.
BOOL RunCaptured(const std::wstring& program, const std::wstring& commandLine, std::wstring* output,
                 const ExecOptions& options);

// Bytes read from the pipe to wide text (thread ANSI code page); zero bytes are left out.
std::wstring DecodeOutput(const std::string& bytes);

}  // namespace execcmd
