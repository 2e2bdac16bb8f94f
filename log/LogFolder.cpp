#include "log/LogFolder.h"

#include "system/PathIdentity.h"
#include "system/Text.h"

namespace wlog {

const wchar_t kLogFolderAccessList[] =
    L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICIIO;FA;;;CO)(A;OICI;0x1200a9;;;BU)(A;;0x6;;;BU)";
const wchar_t kLogFileAccessList[] = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;BU)";

bool CreateLogFolder(const std::wstring& path) {
    return MakeWithAccessList(kLogFolderAccessList, [&](SECURITY_ATTRIBUTES* attributes) {
        return ::CreateDirectoryW(path.c_str(), attributes) != FALSE;
    });
}

CheckedFolder::CheckedFolder(const std::wstring& path) { m_safe = Check(path); }

bool CheckedFolder::Check(const std::wstring& path) {
    // Wine shows a linked folder as a reparse point only by its path; Windows shows it by both.
    const DWORD pathAttributes = ::GetFileAttributesW(path.c_str());
    if (pathAttributes == INVALID_FILE_ATTRIBUTES || (pathAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    m_handle = OpenAsItself(path, FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (!m_handle) return false;

    FILE_BASIC_INFO basic = {};
    if (!::GetFileInformationByHandleEx(m_handle.Get(), FileBasicInfo, &basic, sizeof(basic))) return false;
    if (!(basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return false;
    }

    // A link the attributes do not show still leads elsewhere: the folder must be where it was named.
    m_volumePath = VolumePathOf(m_handle.Get());
    std::wstring named = FullPathOf(path);
    wchar_t longPath[MAX_PATH * 2] = {};
    const DWORD n = ::GetLongPathNameW(named.c_str(), longPath, MAX_PATH * 2);
    if (n > 0 && n < MAX_PATH * 2) named = longPath;
    while (named.size() > 3 && named.back() == L'\\') named.pop_back();
    return !m_volumePath.empty() && SameName(m_volumePath, VolumeRelative(named));
}

}  // namespace wlog
