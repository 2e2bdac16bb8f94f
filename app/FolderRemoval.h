// Removal of the tool's own folder once the program has ended. The folder goes only when it
// holds nothing but the tool's own files; a shared folder is left alone. Everything is checked
// on a folder held open from the start of the run (system/FolderHold.h), so it cannot be
// renamed and replaced by a link meanwhile: the files but the exe go through handles before the
// end, and a helper removes the exe and the folder once the process has ended.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "framework/Handle.h"
#include "system/ExecCmd.h"

namespace folder_removal {

// One entry of a folder listing ("." and ".." excluded).
struct FolderEntry {
    std::wstring name;
    bool isDirectory = false;
};

// The environment variables that carry the folder, the exe's full path as del takes it
// (ExePattern) and the ping program to the command interpreter, so no part of a path is read
// as an operator.
constexpr const wchar_t* kFolderVariable = L"WENDRICK_TOOL_DIR";
constexpr const wchar_t* kExeVariable = L"WENDRICK_TOOL_EXE";
constexpr const wchar_t* kPingVariable = L"WENDRICK_PING";
// How often the helpers try, a second apart: the exe's image may stay mapped a moment after the
// process has let its handles go, and the folder stay busy a moment after the first has ended.
constexpr int kExeTries = 10;
constexpr int kFolderTries = 5;

// Whether `name` is one of the files the tool brings or makes in its folder: the executable
// (`exeName`), the feedback library and the hotspot script. Case-insensitive.
bool IsOwnFile(const std::wstring& name, const std::wstring& exeName);

// Whether `folder` may be removed: an absolute folder below a drive root whose listing holds
// only the tool's own files and no sub-folder, none of them named with % or !.
bool MayRemoveFolder(const std::wstring& folder, const std::vector<FolderEntry>& entries,
                     const std::wstring& exeName);

// The folder that holds `folder` (the second helper's current folder); empty without one.
std::wstring ParentFolder(const std::wstring& folder);

// The exe's name with its last character a wildcard: del given a wildcard deletes only files
// that match, never what a folder or a link to one put under that name holds.
std::wstring ExePattern(const std::wstring& exeName);

// The first helper's command, run in the folder itself (its current folder holds the folder
// until it ends): wait until its input ends, then delete the exe through ExePattern, up to
// kExeTries times, ping pausing a second between.
std::wstring ExeCommand();

// The second helper's command, run in the parent: wait until its input ends (the first has
// ended), then rmdir the folder, up to kFolderTries times; rmdir takes only an empty folder,
// and a link in its place goes as a link, never what it points to.
std::wstring FolderCommand();

// The variables the commands read.
EnvironmentOverrides RemovalVariables(const std::wstring& folder, const std::wstring& exeName,
                                      const std::wstring& pingPath);

// Lists `folder`; FALSE when it cannot be read completely.
bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries);

// For the held folder (HoldFolder as itself) when MayRemoveFolder allows it: deletes every own
// file but the exe through a checked handle, and when nothing but the exe is left starts the
// helpers, whose work begins when *endOfRun closes. The caller keeps that handle to its end
// (the tool never closes it: the system does when the process has ended). TRUE when started;
// *helper (when given) then owns the process handle of the helper that ends last.
bool StartFolderRemoval(HANDLE heldFolder, const std::wstring& exeName, fw::UniqueHandle* endOfRun,
                        fw::UniqueHandle* helper = nullptr);

// The tool's own folder, held from the first call (made at start-up) until the process ends.
HANDLE ToolFolder();

}  // namespace folder_removal
