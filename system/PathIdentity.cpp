/*
 * Converts between the spellings of a path, asks the system for the names of open handles, and
 * opens or deletes files by handle. SplitPrefix reduces a path to its kind and its bare rest, from
 * which the converters build the form they need. FinalPathOf supplies the names that
 * CanonicalFolderPath returns and EndsAtItsOwnName compares. No state is kept between calls.
 */
#include "system/PathIdentity.h"

#include <vector>

#include "system/Text.h"

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.compare(0, wcslen(prefix), prefix) == 0; }

// A path without whatever stands before its drive or its server: "C:\a" or "server\share\a".
struct RootedPath {
    bool share;
    std::wstring rest;
};

// The longer prefixes must be tried first, since "\\?\UNC\" also begins with "\\?\" and with "\\".
// So "\\?\UNC\server\share\a" loses 8 characters and gives "server\share\a" as a share, while
// "\\?\C:\a" loses 4 and gives "C:\a".
RootedPath SplitPrefix(const std::wstring& path) {
    if (StartsWith(path, L"\\\\?\\UNC\\") || StartsWith(path, L"\\??\\UNC\\")) return {true, path.substr(8)};
    if (StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\??\\")) return {false, path.substr(4)};
    if (StartsWith(path, L"\\\\")) return {true, path.substr(2)};
    return {false, path};
}

// Opened only to be named: a link on the way is followed, as any later open by that path does.
fw::UniqueFile OpenToName(const std::wstring& path) {
    return fw::UniqueFile(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

std::wstring FullPathOf(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD n = ::GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
    // The first call counts the terminating null, a successful second one does not: "C:\a" needs 5
    // and returns 4. A result of needed or more means the full path grew between the calls.
    if (n == 0 || n >= needed) return path;
    full.resize(n);
    return full;
}

std::wstring WithoutLongPrefix(const std::wstring& path) {
    const RootedPath rooted = SplitPrefix(path);
    return rooted.share ? L"\\\\" + rooted.rest : rooted.rest;
}

std::wstring NativePathOf(const std::wstring& fullPath) {
    const RootedPath rooted = SplitPrefix(fullPath);
    return (rooted.share ? L"\\??\\UNC\\" : L"\\??\\") + rooted.rest;
}

// "C:\a\b" becomes "\a\b" and "\\server\share\a" becomes "\server\share\a"; a rest without a drive
// passes unchanged.
std::wstring VolumeRelative(const std::wstring& fullPath) {
    const RootedPath rooted = SplitPrefix(fullPath);
    if (rooted.share) return L"\\" + rooted.rest;
    if (rooted.rest.size() >= 2 && rooted.rest[1] == L':') return rooted.rest.substr(2);
    return rooted.rest;
}

std::wstring FinalPathOf(HANDLE handle) {
    std::vector<wchar_t> buf(MAX_PATH + 1);
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(handle, buf.data(), static_cast<DWORD>(buf.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return std::wstring();
        // On success n leaves out the null and is below the buffer size. Otherwise it is the size
        // required, and the loop asks again, as the name may have changed meanwhile.
        if (n < buf.size()) return WithoutLongPrefix(std::wstring(buf.data(), n));
        buf.resize(n + 1);
    }
}

std::wstring VolumePathOf(HANDLE handle) {
    std::vector<BYTE> buffer(sizeof(FILE_NAME_INFO) + 1024 * sizeof(wchar_t));
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
        if (::GetFileInformationByHandleEx(handle, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) {
            // FileNameLength counts bytes, so it is halved to characters; the name is not taken to
            // end in a null.
            return std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t));
        }
        if (::GetLastError() != ERROR_MORE_DATA) break;
        // The failed call has already stored the full length, so one larger retry normally
        // suffices. Resizing may move the buffer, which is why info is taken anew on each pass.
        buffer.resize(sizeof(FILE_NAME_INFO) + info->FileNameLength + sizeof(wchar_t));
    }
    return std::wstring();
}

std::wstring CanonicalFolderPath(const std::wstring& folder) {
    const std::wstring full = FullPathOf(folder);
    const fw::UniqueFile handle = OpenToName(full);
    std::wstring path = handle ? FinalPathOf(handle.Get()) : std::wstring();
    // The loop below stops at 3 characters to keep the backslash of "C:\", because "C:" alone
    // means the current folder of that drive.
    if (path.empty()) path = full;
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

fw::UniqueFile OpenAsItself(const std::wstring& path, DWORD access, DWORD share) {
    return fw::UniqueFile(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Links above the last part are accepted, because the parent is opened with links followed and
// then named by the system. If "C:\link" leads to "D:\real", the path "C:\link\a.txt" is expected
// to end at "D:\real\a.txt"; a handle that ended at "D:\other.txt" gives false. A path with a
// trailing backslash has no last name and also gives false.
bool EndsAtItsOwnName(HANDLE handle, const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash + 1 >= path.size()) return false;
    std::wstring parentPath = path.substr(0, slash);
    if (parentPath.size() == 2 && parentPath[1] == L':') parentPath += L'\\';
    const fw::UniqueFile parent = OpenToName(parentPath);
    if (!parent) return false;
    std::wstring expected = FinalPathOf(parent.Get());
    if (expected.empty()) return false;
    // A root is named with its backslash, other folders without, so one is added only where it is
    // lacking.
    if (expected.back() != L'\\') expected += L'\\';
    return SameName(FinalPathOf(handle), expected + path.substr(slash + 1));
}

bool DeleteThroughHandle(HANDLE file, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        FILE_BASIC_INFO basic = {};
        basic.FileAttributes = attributes & ~FILE_ATTRIBUTE_READONLY;
        // Zero in this field means "leave unchanged", so a file whose only attribute was read-only
        // would stay so. The zero times in the structure are likewise left as they are.
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (!::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof(basic))) return false;
    }
    FILE_DISPOSITION_INFO disposition = {};
    // This marks the file; it goes once the handles on it are closed.
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}
