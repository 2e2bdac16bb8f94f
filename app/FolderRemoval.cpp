#include "app/FolderRemoval.h"

#include "res/Texts.h"
#include "system/ExeDir.h"
#include "system/CmdText.h"
#include "system/FolderHold.h"
#include "system/PathIdentity.h"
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

// Length of the root part ("C:\"), 0 when the path is not absolute below a drive. A share
// cannot be the interpreter's current folder, so nothing would hold the folder once we end.
size_t RootLength(const std::wstring& path) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && path[2] == L'\\') return 3;
    return 0;
}

bool MakePipe(fw::UniqueHandle* readEnd, fw::UniqueHandle* writeEnd) {
    HANDLE r = nullptr;
    HANDLE w = nullptr;
    if (!::CreatePipe(&r, &w, nullptr, 0)) return false;
    readEnd->Reset(r);
    writeEnd->Reset(w);
    return true;
}

bool OnlyTheExe(const std::vector<FolderEntry>& entries, const std::wstring& exeName) {
    for (const FolderEntry& e : entries)
        if (e.isDirectory || !SameName(e.name, exeName)) return false;
    return true;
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
    if (folder.find(L'/') != std::wstring::npos) return false;
    // A %NAME% or !NAME! in the path could send rmdir to another folder: such a folder is left
    // standing.
    if (!ReachesCmdAsIs(folder)) return false;
    for (const FolderEntry& e : entries) {
        if (e.isDirectory || !IsOwnFile(e.name, exeName)) return false;
        // The exe's name reaches the interpreter like the folder's.
        if (!ReachesCmdAsIs(e.name)) return false;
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

std::wstring ExePattern(const std::wstring& exeName) {
    if (exeName.empty()) return exeName;
    std::wstring pattern = exeName;
    pattern.back() = L'?';
    return pattern;
}

namespace {

// A command that waits until its input ends, then runs `attempt` up to `tries` times while
// `target` exists, pausing a second (ping) after each that leaves it there. Written out rather
// than a for loop: cmd would read a loop variable's % as a variable's.
std::wstring AfterInputEnds(const std::wstring& attempt, const std::wstring& target, int tries) {
    const std::wstring ping = std::wstring(L"\"%") + kPingVariable + L"%\"";
    // The prompt (the blank before &) goes nowhere: the first helper's output is the second's input.
    std::wstring command = L"set /p WENDRICK_END=>nul";
    for (int i = 0; i < tries; ++i) {
        command += L" & if exist " + target + L" (" + attempt + L" >nul 2>nul & if exist " + target + L" " + ping +
                   L" -n 2 127.0.0.1 >nul)";
    }
    return QuotedForCmdC(command);
}

std::wstring Quoted(const wchar_t* variable) { return std::wstring(L"\"%") + variable + L"%\""; }

}  // namespace

std::wstring ExeCommand() {
    const std::wstring exe = Quoted(kExeVariable);
    return AfterInputEnds(L"del /f /q /a " + exe, exe, kExeTries);
}

std::wstring FolderCommand() {
    const std::wstring folder = Quoted(kFolderVariable);
    return AfterInputEnds(L"rmdir " + folder, folder, kFolderTries);
}

EnvironmentOverrides RemovalVariables(const std::wstring& folder, const std::wstring& exeName,
                                      const std::wstring& pingPath) {
    return EnvironmentOverrides{{kFolderVariable, folder},
                                {kExeVariable, folder + L"\\" + ExePattern(exeName)},
                                {kPingVariable, pingPath}};
}

bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries) {
    entries->clear();
    WIN32_FIND_DATAW data{};
    const fw::UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return false;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        // Links to folders count as folders: nothing of ours is one.
        const bool dir = (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0;
        entries->push_back(FolderEntry{name, dir});
    } while (::FindNextFileW(find.Get(), &data));
    return ::GetLastError() == ERROR_NO_MORE_FILES;
}

bool StartFolderRemoval(HANDLE heldFolder, const std::wstring& exeName, fw::UniqueHandle* endOfRun,
                        fw::UniqueHandle* helper) {
    if (!heldFolder || heldFolder == INVALID_HANDLE_VALUE || !IsPlainFolder(heldFolder) || exeName.empty()) {
        return false;
    }
    // The held folder's own path: nobody can rename it while we hold it.
    const std::wstring folder = FinalPathOf(heldFolder);
    std::vector<FolderEntry> entries;
    if (folder.empty() || !ListFolder(folder, &entries) || !MayRemoveFolder(folder, entries, exeName)) return false;
    for (const FolderEntry& e : entries) {
        if (SameName(e.name, exeName)) continue;
        if (DeletePlainFileIn(heldFolder, e.name) == PlainFileResult::kLeft) return false;
    }
    // Whatever came meanwhile keeps the folder.
    if (!ListFolder(folder, &entries) || !OnlyTheExe(entries, exeName)) return false;
    const std::wstring ping = PingPath();
    if (ping.empty()) return false;

    // Two helpers: the first sits in the folder, holding it, until it has deleted the exe
    // after our end; the second, in the parent, removes the folder after the first has ended.
    fw::UniqueHandle endIn, end, firstIn, firstEnd;
    if (!MakePipe(&endIn, &end) || !MakePipe(&firstIn, &firstEnd)) return false;
    const EnvironmentOverrides variables = RemovalVariables(folder, exeName, ping);
    ExecOptions second;
    second.currentDir = ParentFolder(folder);
    second.env = variables;
    second.standardInput = firstIn.Get();
    HANDLE process = nullptr;
    if (second.currentDir.empty() || !StartCmdDetached(FolderCommand(), second, helper ? &process : nullptr)) {
        return false;
    }
    fw::UniqueHandle secondHelper(process);
    ExecOptions first;
    // It holds the folder from the moment it is started until it ends: a copy of our hold, and
    // then its current folder too. The current folder alone is opened only once the child has
    // started, and our hold ends with our process, which on a loaded machine can come first.
    first.alsoInherited = heldFolder;
    first.currentDir = folder;
    // The paths go in the children's own environment, never on a command line.
    first.env = variables;
    first.standardInput = endIn.Get();
    first.standardOutput = firstEnd.Get();
    // Without the first, the second's input ends now and it finds the folder still full.
    if (!StartCmdDetached(ExeCommand(), first)) return false;
    if (helper) *helper = std::move(secondHelper);
    *endOfRun = std::move(end);
    return true;
}

HANDLE ToolFolder() {
    // Never closed: the system closes it when the process has ended.
    static const HANDLE folder = HoldFolder(GetExeDir(), true).Release();
    return folder;
}

}  // namespace folder_removal
