// The log folder. ToolLog is shared by the maker's tools, some of them run without elevation:
// the folder made here lets every user add files of their own, an existing one is used as it
// is, and the log's files carry their own access list. What keeps the writer's records from
// reaching another file is checked on the folder's place and on every file (LogFile.h), not
// on who made them.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

#include "framework/Handle.h"

namespace wlog {

// Both lists name no owner: the Administrators own what the tool makes where its token may
// name them (an elevated one does), else the token's default owner does.
// The folder: SYSTEM and Administrators full control; Users read and traverse it and may add
// files and folders to it (to this folder only), and CREATOR OWNER gives whoever adds one full
// control of it; not inheriting.
extern const wchar_t kLogFolderAccessList[];
// The tool's log and its backup: SYSTEM and Administrators full control, Users read; not
// inheriting from the folder.
extern const wchar_t kLogFileAccessList[];

// Security attributes holding a list, with the Administrators as owner when asked.
class NewObjectSecurity {
public:
    NewObjectSecurity(const wchar_t* accessList, bool administratorsOwn);
    NewObjectSecurity(const NewObjectSecurity&) = delete;
    NewObjectSecurity& operator=(const NewObjectSecurity&) = delete;
    // Null when the list could not be built.
    SECURITY_ATTRIBUTES* Get() { return m_sd ? &m_attributes : nullptr; }

private:
    fw::UniqueLocal m_sd;
    SECURITY_ATTRIBUTES m_attributes = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

// make(attributes) with the list and the Administrators as owner, again with the list alone
// where the token may not name that owner; the last error is make's. A list that cannot be
// built makes nothing: nothing is made with another.
template <class Make>
auto MakeWithAccessList(const wchar_t* accessList, Make make) -> decltype(make(nullptr)) {
    decltype(make(nullptr)) made{};
    for (const bool administratorsOwn : {true, false}) {
        DWORD error = ERROR_NOT_ENOUGH_MEMORY;
        {
            NewObjectSecurity security(accessList, administratorsOwn);
            if (security.Get()) {
                made = make(security.Get());
                error = ::GetLastError();
            }
        }
        ::SetLastError(error);
        if (made || error != ERROR_INVALID_OWNER) break;
    }
    return made;
}

// Makes the folder with its list. False if it could not be made.
bool CreateLogFolder(const std::wstring& path);

// The folder as the writer holds it while it writes a run of records: opened without
// following a link, held without delete sharing so that it cannot be renamed or replaced
// meanwhile, and safe only when it is a plain folder at the named place, whoever made it.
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
