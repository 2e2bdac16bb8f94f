// Writes the PowerShell script that configures and starts the Mobile Hotspot.
#pragma once
#include <windows.h>

#include <string>

class CHotspotScript {
public:
    // Writes the script from scratch: UTF-8 with byte-order mark, ending in CR LF. A file
    // already there goes first, whatever its attributes. FALSE when a text is not valid
    // UTF-16 (a lone surrogate), or the file could not be opened or fully written (a partial
    // file is removed).
    BOOL WriteScriptFile(std::wstring path, std::wstring ssid, std::wstring password);

    // Deletes the script file at path, also when it is read-only, hidden or system; a folder
    // of that name stays. TRUE when no file is left there.
    static BOOL RemoveScriptFile(const std::wstring& path);

    // The script text without the byte-order mark and without the final CR LF.
    static std::wstring BuildScriptText(const std::wstring& ssid, const std::wstring& password);

    // A PowerShell verbatim literal: in single quotes, every single quotation mark doubled.
    static std::wstring QuoteLiteral(const std::wstring& value);
};
