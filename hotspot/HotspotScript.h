// Writes the PowerShell script that configures and starts the Mobile Hotspot.
#pragma once
#include <windows.h>

#include <string>

class CHotspotScript {
public:
    // Writes the script from scratch: UTF-8 with byte-order mark, ending in CR LF.
    // FALSE when the file could not be opened or fully written (a partial file is removed).
    BOOL WriteScriptFile(std::wstring path, std::wstring ssid, std::wstring password);

    // The script text without the byte-order mark and without the final CR LF.
    static std::wstring BuildScriptText(const std::wstring& ssid, const std::wstring& password);

    // A PowerShell verbatim literal: in single quotes, every single quotation mark doubled.
    static std::wstring QuoteLiteral(const std::wstring& value);
};
