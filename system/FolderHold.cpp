/*
 * Pins a folder by an open handle, and deletes single files inside such a folder. Both jobs open
 * first and judge afterwards, reading attributes from the new handle instead of the path, so the
 * answer concerns the very object that is then kept or deleted. The deletion derives its path from
 * the folder's handle, which the caller must keep open until the call returns.
 */
#include "system/FolderHold.h"

#include "system/PathIdentity.h"

namespace {

// Tested as one mask: a plain folder shows just the directory bit of the two, a plain file
// neither. A junction shows both and fails either test.
const DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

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
    const fw::UniqueFile file = OpenAsItself(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
    if (!file) {
        // Only a missing last name counts as kNone. A missing folder on the way gives
        // ERROR_PATH_NOT_FOUND, hence kLeft.
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? PlainFileResult::kNone : PlainFileResult::kLeft;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    // With a link count of 2 or more, deleting this name would leave the data reachable under
    // another.
    if (!::GetFileInformationByHandle(file.Get(), &info) || (info.dwFileAttributes & kNotPlain) != 0 ||
        info.nNumberOfLinks != 1) {
        return PlainFileResult::kLeft;
    }
    if (!EndsAtItsOwnName(file.Get(), path)) return PlainFileResult::kLeft;
    return DeleteThroughHandle(file.Get(), info.dwFileAttributes) ? PlainFileResult::kDeleted : PlainFileResult::kLeft;
}
