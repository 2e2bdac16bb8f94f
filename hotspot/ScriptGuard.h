// A file written, held so that nobody can change it while a reader uses it, read back, and
// only then given its name; and the removal of what a killed run left.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "framework/Handle.h"
#include "system/FileIdentity.h"

// What the removal of a leftover script found.
enum class LeftoverResult {
    kNone,       // nothing there
    kRemoved,    // a plain file, deleted
    kLeftAlone,  // a link, a folder or a file with another name elsewhere: not touched
    kFailed,     // a plain file that could not be opened or deleted (held by someone)
};

// A written script held open so that nobody can write, append, replace, move or delete it
// while PowerShell reads it: the one handle left shares reading only. When it goes, the handle
// is closed and the script and its draft are deleted where they are still this file.
class CScriptGuard {
public:
    CScriptGuard() = default;
    ~CScriptGuard() { Remove(); }
    CScriptGuard(const CScriptGuard&) = delete;
    CScriptGuard& operator=(const CScriptGuard&) = delete;

    // Writes bytes as a new file at draft, holds it, reads it back, and only then links it
    // to path (on a volume with one name per file: writes and holds path itself). A guard
    // that held another file removes it first. FALSE when it could not be written, held and
    // read back whole; nothing written is left then.
    BOOL Write(const std::wstring& path, const std::wstring& draft, const std::string& bytes);
    bool Held() const { return m_file.Valid(); }
    // Closes the handle, then deletes the script and its draft. TRUE when neither is left.
    BOOL Remove();
    // Closes the handle and deletes only the draft: the script stays, unguarded.
    void Release();

private:
    fw::UniqueFile m_file;
    FileIdentity m_id;
    std::wstring m_path;
    std::wstring m_draft;  // empty when the script was written in place
};

// Deletes what a killed run left at path and at draft: each only when it is a plain file with
// no other name (the script and its own draft count as one file). A link, a folder or a file
// with more names stays, and its name goes into *leftAlone when given. Checked and deleted
// through one handle.
LeftoverResult RemoveLeftovers(const std::wstring& path, const std::wstring& draft,
                               std::vector<std::wstring>* leftAlone);
