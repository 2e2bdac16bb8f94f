#include "log/LogFolder.h"

#include <aclapi.h>
#include <sddl.h>

#include <vector>

#include "framework/Wine.h"
#include "log/LogPath.h"

namespace wlog {

const wchar_t kLogFolderSddl[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FR;;;BU)";

namespace {

// The same list without the owner, for a token that may not name the Administrators owner.
const wchar_t kLogFolderSddlNoOwner[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FR;;;BU)";

bool CreateWithSddl(const std::wstring& path, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr)) return false;
    SECURITY_ATTRIBUTES sa = {sizeof(sa), sd, FALSE};
    const BOOL made = ::CreateDirectoryW(path.c_str(), &sa);
    const DWORD error = ::GetLastError();
    ::LocalFree(sd);
    ::SetLastError(error);
    return made != FALSE;
}

// Wine reports the Unix owner, that is the user, as the owner of every file and keeps no
// owner that is set; there the user stands for whoever made the folder.
bool FileOwnersAreMappedFromUnix() { return fw::RunsUnderWine(); }

std::vector<BYTE> TokenUser() {
    std::vector<BYTE> buffer;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return buffer;
    DWORD size = 0;
    ::GetTokenInformation(token, ::TokenUser, nullptr, 0, &size);
    buffer.resize(size);
    if (size == 0 || !::GetTokenInformation(token, ::TokenUser, buffer.data(), size, &size)) buffer.clear();
    ::CloseHandle(token);
    return buffer;
}

}  // namespace

bool CreateLogFolder(const std::wstring& path) {
    if (CreateWithSddl(path, kLogFolderSddl)) return true;
    return ::GetLastError() == ERROR_INVALID_OWNER && CreateWithSddl(path, kLogFolderSddlNoOwner);
}

bool IsTrustedOwner(PSID owner, PSID mappedUser) {
    if (!owner || !::IsValidSid(owner)) return false;
    if (::IsWellKnownSid(owner, WinLocalSystemSid) || ::IsWellKnownSid(owner, WinBuiltinAdministratorsSid)) {
        return true;
    }
    return mappedUser && ::EqualSid(owner, mappedUser);
}

bool IsTrustedOwner(PSID owner) {
    if (!FileOwnersAreMappedFromUnix()) return IsTrustedOwner(owner, nullptr);
    std::vector<BYTE> user = TokenUser();
    if (user.empty()) return IsTrustedOwner(owner, nullptr);
    return IsTrustedOwner(owner, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
}

std::wstring VolumePathOf(HANDLE file) {
    std::vector<BYTE> buffer(sizeof(FILE_NAME_INFO) + 1024 * sizeof(wchar_t));
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
        if (::GetFileInformationByHandleEx(file, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) {
            return std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t));
        }
        if (::GetLastError() != ERROR_MORE_DATA) break;
        buffer.resize(sizeof(FILE_NAME_INFO) + info->FileNameLength + sizeof(wchar_t));
    }
    return std::wstring();
}

std::wstring VolumeRelative(const std::wstring& fullPath) {
    if (fullPath.size() >= 2 && fullPath[1] == L':') return fullPath.substr(2);
    if (fullPath.compare(0, 2, L"\\\\") == 0) return fullPath.substr(1);
    return fullPath;
}

bool SameVolumePath(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

CheckedFolder::CheckedFolder(const std::wstring& path) { m_safe = Check(path); }

bool CheckedFolder::Check(const std::wstring& path) {
    // Wine shows a linked folder as a reparse point only by its path; Windows shows it by both.
    const DWORD pathAttributes = ::GetFileAttributesW(path.c_str());
    if (pathAttributes == INVALID_FILE_ATTRIBUTES || (pathAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    m_handle.Reset(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!m_handle) return false;

    FILE_BASIC_INFO basic = {};
    if (!::GetFileInformationByHandleEx(m_handle.Get(), FileBasicInfo, &basic, sizeof(basic))) return false;
    if (!(basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return false;
    }

    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetSecurityInfo(m_handle.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                          nullptr, &sd) != ERROR_SUCCESS) {
        return false;
    }
    const bool trusted = IsTrustedOwner(owner);
    ::LocalFree(sd);
    if (!trusted) return false;

    // A link the attributes do not show still leads elsewhere: the folder must be where it was named.
    m_volumePath = VolumePathOf(m_handle.Get());
    std::wstring named = FullPath(path);
    wchar_t longPath[MAX_PATH * 2] = {};
    const DWORD n = ::GetLongPathNameW(named.c_str(), longPath, MAX_PATH * 2);
    if (n > 0 && n < MAX_PATH * 2) named = longPath;
    while (named.size() > 3 && named.back() == L'\\') named.pop_back();
    return !m_volumePath.empty() && SameVolumePath(m_volumePath, VolumeRelative(named));
}

}  // namespace wlog
