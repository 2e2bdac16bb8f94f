/*
 * Checks a hotspot name and passphrase without keeping any state, and turns the first broken rule
 * into its prompt. The order of the checks decides which prompt the user sees when several rules
 * are broken.
 */
#include "hotspot/HotspotRules.h"

#include "res/Texts.h"
#include "system/Text.h"

namespace {

// The system refuses a name or passphrase that begins or ends with a blank.
bool HasEdgeSpace(const std::wstring& text) {
    // The empty test must come first, since front() and back() are undefined on an empty string.
    return !text.empty() && (text.front() == L' ' || text.back() == L' ');
}

bool IsPrintableAscii(const std::wstring& text) {
    for (wchar_t c : text) {
        // A tab (0x09) falls below the range and é (0xE9) above it; surrogates fail too, while a
        // blank (0x20) passes.
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

HotspotTextFault FirstHotspotTextFault(const std::wstring& ssid, const std::wstring& password, unsigned int codePage) {
    if (ssid.empty()) return HotspotTextFault::SsidEmpty;
    if (password.empty()) return HotspotTextFault::PasswordEmpty;
    // std::wstring holds UTF-16 code units, so a surrogate pair counts twice.
    if (password.size() < kMinPasswordLength) return HotspotTextFault::PasswordTooShort;
    std::string ssidBytes;
    // Conversion precedes the length check because the limit counts bytes: 17 two-byte characters
    // make 34, over 32.
    if (!ToCodePageExact(ssid, codePage, &ssidBytes)) return HotspotTextFault::SsidNotInCodePage;
    if (ssidBytes.size() > kMaxSsidBytes) return HotspotTextFault::SsidTooLong;
    if (HasEdgeSpace(ssid)) return HotspotTextFault::SsidEdgeSpace;
    if (password.size() > kMaxPasswordLength) return HotspotTextFault::PasswordTooLong;
    // Runs after the length check, so 64 accented letters are reported as too long.
    if (!IsPrintableAscii(password)) return HotspotTextFault::PasswordNotPrintableAscii;
    if (HasEdgeSpace(password)) return HotspotTextFault::PasswordEdgeSpace;
    return HotspotTextFault::None;
}

const wchar_t* HotspotTextFaultPrompt(HotspotTextFault fault) {
    switch (fault) {
    case HotspotTextFault::None: return nullptr;
    case HotspotTextFault::SsidEmpty: return texts::kEnterSsid;
    case HotspotTextFault::PasswordEmpty: return texts::kEnterPassword;
    case HotspotTextFault::PasswordTooShort: return texts::kPasswordTooShort;
    case HotspotTextFault::SsidNotInCodePage: return texts::kSsidNotInCodePage;
    case HotspotTextFault::SsidTooLong: return texts::kSsidTooLong;
    case HotspotTextFault::SsidEdgeSpace: return texts::kSsidEdgeSpace;
    case HotspotTextFault::PasswordTooLong: return texts::kPasswordTooLong;
    case HotspotTextFault::PasswordNotPrintableAscii: return texts::kPasswordNotAscii;
    case HotspotTextFault::PasswordEdgeSpace: return texts::kPasswordEdgeSpace;
    }
    // Reached only by a value outside the enumerators, as the switch covers each one.
    return nullptr;
}
