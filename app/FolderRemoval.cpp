#include "app/FolderRemoval.h"

#include <windows.h>

#include "res/Texts.h"
#include "system/SystemPrograms.h"
#include "system/Text.h"

namespace folder_removal {

namespace {

const wchar_t* const kOwnFiles[] = {
    texts::kFeedbackDllName,
    texts::kScriptFileName,
    texts::kScriptDraftName,
};

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Length of the root part ("C:\" or "\\server\share\"), 0 when the path is not absolute.
size_t RootLength(const std::wstring& path) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && path[2] == L'\\') return 3;
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        // \\?\ and \\.\ device forms are not expected from GetModuleFileName here.
        if (path.size() >= 3 && (path[2] == L'?' || path[2] == L'.')) return 0;
        size_t server = path.find(L'\\', 2);
        if (server == std::wstring::npos || server == 2) return 0;
        size_t share = path.find(L'\\', server + 1);
        if (share == std::wstring::npos) return 0;  // "\\server\share" is itself a root
        if (share == server + 1) return 0;
        return share + 1;
    }
    return 0;
}

}  // namespace

bool IsOwnFile(const std::wstring& name, const std::wstring& exeName) {
    if (!exeName.empty() && SameName(name, exeName)) return true;
    for (const wchar_t* own : kOwnFiles)
        if (SameName(name, own)) return true;
    return false;
}

bool MayRemoveFolder(const std::wstring& folder, const std::vector<FolderEntry>& entries,
                     const std::wstring& exeName) {
    const size_t root = RootLength(folder);
    // A root itself, or a path that ends in a separator, is never removed.
    if (root == 0 || folder.size() <= root || folder.back() == L'\\') return false;
    if (folder.find_first_of(L"\"/") != std::wstring::npos) return false;
    // Some command interpreters (Wine's) expand a variable's value once more, so a %NAME% or
    // !NAME! in the path could send rmdir to another folder: such a folder is left standing.
    if (folder.find_first_of(L"%!") != std::wstring::npos) return false;
    for (const FolderEntry& e : entries) {
        if (e.isDirectory || !IsOwnFile(e.name, exeName)) return false;
        // The file's full path reaches the interpreter like the folder's.
        if (e.name.find_first_of(L"%!") != std::wstring::npos) return false;
    }
    return true;
}

std::wstring ParentFolder(const std::wstring& folder) {
    const size_t root = RootLength(folder);
    if (root == 0 || folder.size() <= root) return L"";
    size_t slash = folder.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash + 1 < root) return L"";
    if (slash + 1 == root) return folder.substr(0, root);
    return folder.substr(0, slash);
}

std::wstring RemovalCommand(const std::wstring& timeoutPath, size_t fileCount) {
    // The whole command is quoted once more: cmd /C drops the first and the last quotation mark.
    std::wstring command = L"\"\"" + timeoutPath + L"\" /t 3 /nobreak";
    for (size_t i = 1; i <= fileCount; ++i) {
        const std::wstring file = std::wstring(L"%") + kFileVariablePrefix + std::to_wstring(i) + L"%";
        // del given a folder deletes what that folder holds; one put in a file's place stays whole.
        command += L" & (if not exist \"" + file + L"\\*\" del /f /q /a \"" + file + L"\")";
    }
    command += std::wstring(L" & rmdir \"%") + kFolderVariable + L"%\"\"";
    return command;
}

EnvironmentOverrides RemovalVariables(const std::wstring& folder, const std::vector<FolderEntry>& files) {
    EnvironmentOverrides variables;
    variables.emplace_back(kFolderVariable, folder);
    for (size_t i = 0; i < files.size(); ++i) {
        variables.emplace_back(kFileVariablePrefix + std::to_wstring(i + 1), folder + L"\\" + files[i].name);
    }
    return variables;
}

bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries) {
    entries->clear();
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        // Links to folders count as folders: rmdir /s would walk into nothing of ours.
        const bool dir = (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0;
        entries->push_back(FolderEntry{name, dir});
    } while (::FindNextFileW(find, &data));
    const DWORD error = ::GetLastError();
    ::FindClose(find);
    return error == ERROR_NO_MORE_FILES;
}

bool StartFolderRemoval(const std::wstring& folder, const std::wstring& exeName) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, &entries) || !MayRemoveFolder(folder, entries, exeName)) return false;
    const std::wstring parent = ParentFolder(folder);
    const std::wstring timeout = TimeoutPath();
    if (parent.empty() || timeout.empty()) return false;
    ExecOptions options;
    // The parent as current folder: no handle of the interpreter keeps the folder busy.
    options.currentDir = parent;
    // The paths go in the child's own environment, never on its command line.
    options.env = RemovalVariables(folder, entries);
    return StartCmdDetached(RemovalCommand(timeout, entries.size()), options) != FALSE;
}

}  // namespace folder_removal
