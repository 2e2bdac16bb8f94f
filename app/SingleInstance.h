// One copy of the tool per folder. Two copies in one folder share the script file and the
// folder removal at exit, so they would run, delete and remove each other's files; a second
// start brings the first copy's window to the front instead and ends.
#pragma once
#include <windows.h>

#include <string>

#include "framework/Handle.h"

namespace single_instance {

// The folder as the file system names it (short names, "..", case and links resolved where
// the folder can be opened), upper-cased: one text for every spelling of one folder.
std::wstring FolderKey(const std::wstring& folder);

// The guard's name: in the session's own namespace, fixed length, free of backslashes.
std::wstring GuardName(const std::wstring& folder);

// Claims the folder for this process without ever waiting on the guard: a name that exists
// already, whoever made it, means another copy may run there.
class CFolderGuard {
public:
    explicit CFolderGuard(const std::wstring& folder);
    bool IsFirst() const { return m_first; }
    // For a copy that is not the first: brings the first copy's window to the front; when none
    // shows up (or only windows of something else), the log says why this start ended without
    // a window.
    void HandOverToFirstCopy() const;
    // The claim then lasts until the process has ended, past the log's last records and the
    // exit code: the system lets the name go, not this object.
    void KeepUntilProcessEnds() { m_mutex.Release(); }

private:
    std::wstring m_folder;
    fw::UniqueHandle m_mutex;
    bool m_first = false;
};

// The main frame of another running copy whose executable lies in folder; null when none. A
// copy is a process of this very exe file (the same file identity), running elevated; a window
// of anything else, however like ours, is never one.
HWND FindFirstCopyFrame(const std::wstring& folder);

// Restores that frame if it is minimised and puts it, or the dialog it shows, in the
// foreground. Looks for it for up to waitMs while the first copy may still be starting.
bool BringFirstCopyToFront(const std::wstring& folder, DWORD waitMs);

}  // namespace single_instance
