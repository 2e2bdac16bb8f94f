// Writes the PowerShell script that configures and starts the Mobile Hotspot.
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

    bool Held() const { return m_file.Valid(); }
    // Closes the handle, then deletes the script and its draft. TRUE when neither is left.
    BOOL Remove();
    // Closes the handle and deletes only the draft: the script stays, unguarded.
    void Release();

private:
    friend class CHotspotScript;
    fw::UniqueFile m_file;
    FileIdentity m_id;
    std::wstring m_path;
    std::wstring m_draft;  // empty when the script was written in place
};

class CHotspotScript {
public:
    // Writes the script from scratch: UTF-8 with byte-order mark, ending in CR LF. A plain file
    // already there goes first; a link or folder there makes it fail. FALSE when a text is not
    // valid UTF-16 (a lone surrogate), or the file could not be written and read back whole.
    // The script stays on disk, unguarded.
    BOOL WriteScriptFile(std::wstring path, std::wstring ssid, std::wstring password);
    // The same, but the script stays held by *guard until it is removed: it is written as
    // DraftPath(path), held, read back, and only then given its own name.
    BOOL WriteScriptFile(std::wstring path, std::wstring ssid, std::wstring password, CScriptGuard* guard);

    // Deletes what a killed run left at path and at its draft: each only when it is a plain
    // file with no other name (the script and its own draft count as one file). A link, a
    // folder or a file with more names stays, and its name goes into *leftAlone when given.
    // Checked and deleted through one handle.
    static LeftoverResult RemoveLeftovers(const std::wstring& path, std::vector<std::wstring>* leftAlone = nullptr);
    // RemoveLeftovers; TRUE when no file is left there.
    static BOOL RemoveScriptFile(const std::wstring& path);

    // Where the script is written before it gets its name: beside it, as kScriptDraftName.
    static std::wstring DraftPath(const std::wstring& path);

    // The script text without the byte-order mark and without the final CR LF: the lines that
    // keep modules from loading by themselves, then the hotspot's own lines.
    static std::wstring BuildScriptText(const std::wstring& ssid, const std::wstring& password);

    // A PowerShell verbatim literal: in single quotes, every single quotation mark doubled.
    static std::wstring QuoteLiteral(const std::wstring& value);
};
