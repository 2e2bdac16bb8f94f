// Removal of the tool's own folder a few seconds after the program has ended. The folder goes
// only when it holds nothing but the tool's own files; a shared folder is left alone.
#pragma once
#include <string>
#include <vector>

#include "system/ExecCmd.h"

namespace folder_removal {

// One entry of a folder listing ("." and ".." excluded).
struct FolderEntry {
    std::wstring name;
    bool isDirectory = false;
};

// The environment variables that carry the folder path and the full paths of the files to
// delete (kFileVariablePrefix followed by 1, 2, ...) to the command interpreter, so no part
// of a path is read as a variable or an operator.
constexpr const wchar_t* kFolderVariable = L"WENDRICK_TOOL_DIR";
constexpr const wchar_t* kFileVariablePrefix = L"WENDRICK_TOOL_FILE";

// Whether `name` is one of the files the tool brings or makes in its folder: the executable
// (`exeName`), the feedback library and the hotspot script. Case-insensitive.
bool IsOwnFile(const std::wstring& name, const std::wstring& exeName);

// Whether `folder` may be removed: an absolute folder below a drive or share root whose
// listing holds only the tool's own files and no sub-folder, none of them named with % or !.
bool MayRemoveFolder(const std::wstring& folder, const std::vector<FolderEntry>& entries,
                     const std::wstring& exeName);

// The folder that holds `folder` (the interpreter's working directory); empty without one.
std::wstring ParentFolder(const std::wstring& folder);

// The interpreter's command: wait three seconds with the timeout program at timeoutPath,
// then delete the fileCount files named by the file variables, each only while it is still a
// file, then remove the folder named by kFolderVariable, which goes only when it is empty.
std::wstring RemovalCommand(const std::wstring& timeoutPath, size_t fileCount);

// The variables RemovalCommand reads: the folder and the full path of each of `files`.
EnvironmentOverrides RemovalVariables(const std::wstring& folder, const std::vector<FolderEntry>& files);

// Lists `folder`; FALSE when it cannot be read completely.
bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries);

// Starts the hidden removal of `folder` when MayRemoveFolder allows it: the files the check
// found and then the folder, if nothing else has come into it meanwhile. TRUE when started.
bool StartFolderRemoval(const std::wstring& folder, const std::wstring& exeName);

}  // namespace folder_removal
