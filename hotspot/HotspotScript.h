// The PowerShell script that configures and starts the Mobile Hotspot: its text, and its file
// written and held through a CScriptGuard.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "hotspot/Passphrase.h"
#include "hotspot/ScriptGuard.h"

class CHotspotScript {
public:
    // Writes the script from scratch: UTF-8 with byte-order mark, ending in CR LF. A plain file
    // already there goes first; a link or folder there makes it fail. FALSE when a text is not
    // valid UTF-16 (a lone surrogate), or the file could not be written and read back whole.
    // The script stays on disk, unguarded.
    BOOL WriteScriptFile(const std::wstring& path, const std::wstring& ssid, const CPassphrase& passphrase);
    // The same, but the script stays held by *guard until it is removed: it is written as
    // DraftPath(path), held, read back, and only then given its own name.
    BOOL WriteScriptFile(const std::wstring& path, const std::wstring& ssid, const CPassphrase& passphrase,
                         CScriptGuard* guard);

    // RemoveLeftovers (ScriptGuard.h) of path and its draft.
    static LeftoverResult RemoveLeftovers(const std::wstring& path, std::vector<std::wstring>* leftAlone = nullptr);
    // RemoveLeftovers; TRUE when no file is left there.
    static BOOL RemoveScriptFile(const std::wstring& path);

    // Where the script is written before it gets its name: beside it, as kScriptDraftName.
    static std::wstring DraftPath(const std::wstring& path);

    // The script text without the byte-order mark and without the final CR LF: the lines that
    // keep modules from loading by themselves, then the hotspot's own lines.
    static std::wstring BuildScriptText(const std::wstring& ssid, const CPassphrase& passphrase);
    // The file's bytes: the text as UTF-8 after a byte-order mark, then CR LF. False when a
    // text holds a lone surrogate.
    static bool ScriptBytes(const std::wstring& ssid, const CPassphrase& passphrase, std::string* bytes);

    // A PowerShell verbatim literal: in single quotes, every single quotation mark doubled.
    static std::wstring QuoteLiteral(const std::wstring& value);
};
