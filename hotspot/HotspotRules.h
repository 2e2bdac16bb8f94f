// What the system's hotspot takes as a name and a passphrase, checked before anything is
// written: a refused text never reaches the script, PowerShell or the log.
#pragma once
#include <string>

// The shortest password the system accepts, in UTF-16 code units.
constexpr size_t kMinPasswordLength = 8;
// The longest passphrase: 63 printable ASCII characters.
constexpr size_t kMaxPasswordLength = 63;
// The longest name: an SSID is at most 32 bytes on the air, and the system sends the name in
// its ANSI code page, so the name's bytes in that code page count.
constexpr size_t kMaxSsidBytes = 32;

// The first rule the two texts break, in the order they are checked.
enum class HotspotTextFault {
    None,
    SsidEmpty,
    PasswordEmpty,
    PasswordTooShort,
    SsidNotInCodePage,
    SsidTooLong,
    SsidEdgeSpace,
    PasswordTooLong,
    PasswordNotPrintableAscii,
    PasswordEdgeSpace,
};

// codePage: the system's ANSI code page (GetACP), in which the name reaches the air. A name with
// a character that has no exact form there would arrive as something else.
HotspotTextFault FirstHotspotTextFault(const std::wstring& ssid, const std::wstring& password, unsigned int codePage);

// The prompt that tells the user which rule was broken; null for None.
const wchar_t* HotspotTextFaultPrompt(HotspotTextFault fault);
