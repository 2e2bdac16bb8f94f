#include "system/FileIdentity.h"

#include "framework/Handle.h"
#include "system/PathIdentity.h"

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

bool IdentityOfHandle(HANDLE file, FileIdentity* id) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(file, &info)) return false;
    *id = IdentityOf(info);
    return true;
}

bool IdentityOfPath(const std::wstring& path, FileIdentity* id) {
    const fw::UniqueFile file = OpenAsItself(path, FILE_READ_ATTRIBUTES);
    return file && IdentityOfHandle(file.Get(), id);
}

bool IsHeldFile(HANDLE held, const std::wstring& path) {
    // Only the attributes are asked for, and every sharing allowed, so the open never clashes
    // with the held handle or with the loader's own.
    fw::UniqueFile other(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    FileIdentity heldId;
    FileIdentity otherId;
    return other && IdentityOfHandle(held, &heldId) && IdentityOfHandle(other.Get(), &otherId) && heldId == otherId;
}
