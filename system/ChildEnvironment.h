// The environment every program the tool starts gets. The tool runs elevated, and Windows puts
// the user's own variables (HKCU\Environment, writable without elevation) into its environment:
// a profiler for the .NET runtime, a module path, a Path folder of the user's, another ComSpec.
// So a child gets the machine's variables only, the ones that say where the system's programs,
// modules and temporary files are set to the system's own folders, and then the caller's.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Variables added to (or replacing in) the child's environment only.
using EnvironmentOverrides = std::vector<std::pair<std::wstring, std::wstring>>;

namespace childenv {

// The folders the fixed variables name.
struct SystemFolders {
    std::wstring windows;       // the Windows folder (GetSystemWindowsDirectory)
    std::wstring nativeSystem;  // the native system folder the children run from
};

// SystemRoot, windir, Path, TEMP, TMP, PSModulePath and ComSpec as the children must see them;
// empty when a folder is unknown.
EnvironmentOverrides SystemVariables(const SystemFolders& folders);

// A CreateProcessW block (sorted, two zeros at its end) of entries ("NAME=value") with every
// override in place of the variables of its name, names compared without case.
std::vector<wchar_t> ComposeBlock(std::vector<std::wstring> entries, const EnvironmentOverrides& overrides);

// The child's block: the machine's entries, the system variables, then the caller's overrides.
// FALSE, and *block untouched, without the machine's entries (null) or a system folder.
bool ComposeChildBlock(const std::vector<std::wstring>* machine, const SystemFolders& folders,
                       const EnvironmentOverrides& overrides, std::vector<wchar_t>* block);

// The machine's variables as Windows builds them for no user (no token, nothing inherited).
// FALSE, with the thread's last error, when Windows does not give them.
bool MachineVariables(std::vector<std::wstring>* entries);

}  // namespace childenv

// The block every child is started with. FALSE, with the thread's last error, when it cannot be
// built: then nothing may be started. Call it with the thread's file-system redirection on, as
// it loads a library of the system's.
bool BuildChildEnvironment(const EnvironmentOverrides& overrides, std::vector<wchar_t>* block);
