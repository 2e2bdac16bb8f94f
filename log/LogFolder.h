// The log folder. ToolLog is shared by the maker's tools, some of them run without elevation:
// the folder made here lets every user add files of their own, an existing one is used as it
// is, and the log's files carry their own access list. What keeps the writer's records from
// reaching another file is checked on the folder's place and on every file (LogFile.h), not
// on who made them.
#pragma once
#include <windows.h>

#include <string>

#include "framework/Handle.h"
#include "system/AccessList.h"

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

}  // namespace wlog
