#include "system/FolderHold.h"

#include "system/ExeDir.h"
#include "system/Text.h"

namespace {

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

// Some systems (Wine, for one) follow a link even when asked not to and show the target as a
// plain folder: the name the handle ends at is then another than the one opened.
bool EndsAtItsOwnName(HANDLE handle, const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash + 1 >= path.size()) return false;
    std::wstring parentPath = path.substr(0, slash);
    if (parentPath.size() == 2 && parentPath[1] == L':') parentPath += L'\\';
    fw::UniqueFile parent(::CreateFileW(parentPath.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!parent) return false;
    std::wstring expected = FinalPathOf(parent.Get());
    if (expected.empty()) return false;
    if (expected.back() != L'\\') expected += L'\\';
    return SameName(FinalPathOf(handle), expected + path.substr(slash + 1));
}

}  // namespace

fw::UniqueFile HoldFolder(const std::wstring& path, bool asItself) {
    // Listing is reading: a handle without it would take no part in the share check, and
    // without delete sharing every later open for renaming or deleting the folder fails.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (asItself ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    fw::UniqueFile folder(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!folder) return folder;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool isFolder = ::GetFileInformationByHandle(folder.Get(), &info) &&
                          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!isFolder || (asItself && (!IsPlainFolder(folder.Get()) || !EndsAtItsOwnName(folder.Get(), path)))) {
        folder.Reset();
    }
    return folder;
}

bool IsPlainFolder(HANDLE folder) {
    BY_HANDLE_FILE_INFORMATION info = {};
    return ::GetFileInformationByHandle(folder, &info) && (info.dwFileAttributes & kNotPlain) == FILE_ATTRIBUTE_DIRECTORY;
}

PlainFileResult DeletePlainFileIn(HANDLE folder, const std::wstring& name) {
    const std::wstring folderPath = FinalPathOf(folder);
    if (folderPath.empty()) return PlainFileResult::kLeft;
    const std::wstring path = folderPath + L"\\" + name;
    fw::UniqueFile file(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll,
                                      nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? PlainFileResult::kNone : PlainFileResult::kLeft;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(file.Get(), &info) || (info.dwFileAttributes & kNotPlain) != 0 ||
        info.nNumberOfLinks != 1) {
        return PlainFileResult::kLeft;
    }
    // Some systems (Wine, for one) follow a link to a file even when asked not to: the handle
    // then ends at another name.
    if (!SameName(FinalPathOf(file.Get()), path)) return PlainFileResult::kLeft;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        FILE_BASIC_INFO basic = {};
        basic.FileAttributes = info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY;
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (!::SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof(basic))) return PlainFileResult::kLeft;
    }
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof(disposition))
               ? PlainFileResult::kDeleted
               : PlainFileResult::kLeft;
}
