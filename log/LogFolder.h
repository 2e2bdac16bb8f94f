// The log folder: made with an access list of its own, and checked before every run of
// records, so that a folder planted by someone else (a link, or one owned by a user) gets no
// record.
#pragma once
#include <windows.h>

#include <string>

#include "framework/Handle.h"

namespace wlog {

// "O:BAD:P(...)": SYSTEM and Administrators full control, Users read; not inheriting.
extern const wchar_t kLogFolderSddl[];

// Makes the folder with that access list. False if it could not be made.
bool CreateLogFolder(const std::wstring& path);

// Only SYSTEM and the Administrators may own a folder we write into; where the file system
// reports one user as the owner of every file (mappedUser, null elsewhere), that user too.
bool IsTrustedOwner(PSID owner, PSID mappedUser);
// The same rule for this system.
bool IsTrustedOwner(PSID owner);

// The folder as the writer holds it while it writes a run of records: opened without
// following a link, held without delete sharing so that it cannot be renamed or replaced
// meanwhile, and safe only when it is a plain folder of a trusted owner at the named place.
class CheckedFolder {
public:
    explicit CheckedFolder(const std::wstring& path);
    bool IsSafe() const { return m_safe; }
    // Where the folder lies on its volume ("\ProgramData\ToolLog"), as the system names it.
    const std::wstring& VolumePath() const { return m_volumePath; }

private:
    bool Check(const std::wstring& path);

    fw::UniqueFile m_handle;
    std::wstring m_volumePath;
    bool m_safe = false;
};

// The path of an open file on its volume, as the system resolved it; empty if unknown.
std::wstring VolumePathOf(HANDLE file);
// path without its drive ("C:") or with one backslash of a share's two: the form of
// VolumePathOf.
std::wstring VolumeRelative(const std::wstring& fullPath);
// Names compare without case, as the file system does.
bool SameVolumePath(const std::wstring& a, const std::wstring& b);

}  // namespace wlog
