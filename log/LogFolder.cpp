#include "log/LogFolder.h"

#include <sddl.h>

#include <vector>

#include "log/LogPath.h"

namespace wlog {

const wchar_t kLogFolderAccessList[] =
    L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICIIO;FA;;;CO)(A;OICI;0x1200a9;;;BU)(A;;0x6;;;BU)";
const wchar_t kLogFileAccessList[] = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;BU)";

NewObjectSecurity::NewObjectSecurity(const wchar_t* accessList, bool administratorsOwn) {
    const std::wstring sddl = std::wstring(administratorsOwn ? L"O:BA" : L"") + accessList;
    if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                               reinterpret_cast<PSECURITY_DESCRIPTOR*>(m_sd.Put()),
                                                               nullptr)) {
        m_attributes.lpSecurityDescriptor = m_sd.Get();
    }
}

bool CreateLogFolder(const std::wstring& path) {
    return MakeWithAccessList(kLogFolderAccessList, [&](SECURITY_ATTRIBUTES* attributes) {
        return ::CreateDirectoryW(path.c_str(), attributes) != FALSE;
    });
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
    m_handle.Reset(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!m_handle) return false;

    FILE_BASIC_INFO basic = {};
    if (!::GetFileInformationByHandleEx(m_handle.Get(), FileBasicInfo, &basic, sizeof(basic))) return false;
    if (!(basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return false;
    }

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
