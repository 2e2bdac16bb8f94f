// Which file a name or handle stands for, whatever name it is reached by.
#pragma once
#include <windows.h>

#include <string>

// The volume and the file's index on it: the same pair means the same file under any of its names.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity& o) const {
        return volume == o.volume && indexHigh == o.indexHigh && indexLow == o.indexLow;
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

// The identity in what GetFileInformationByHandle told.
FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info);

// The identity of the file a handle is open on; false when the system does not tell.
bool IdentityOfHandle(HANDLE file, FileIdentity* id);

// The identity of what lies at path itself: a link there is opened as itself, not followed.
// False when nothing can be opened there.
bool IdentityOfPath(const std::wstring& path, FileIdentity* id);

// Whether path names the file held open by `held`, a link at path followed as the loader
// follows it (false when either cannot be read).
bool IsHeldFile(HANDLE held, const std::wstring& path);
