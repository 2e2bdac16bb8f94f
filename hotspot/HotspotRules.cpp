#include "hotspot/HotspotRules.h"

#include "res/Texts.h"

namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The system refuses a name or passphrase that begins or ends with a blank.
bool HasEdgeSpace(const std::wstring& text) {
    return !text.empty() && (text.front() == L' ' || text.back() == L' ');
}

bool IsPrintableAscii(const std::wstring& text) {
    for (wchar_t c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

size_t Utf8Length(const std::wstring& text) {
    size_t bytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

HotspotTextFault FirstHotspotTextFault(const std::wstring& ssid, const std::wstring& password) {
    if (ssid.empty()) return HotspotTextFault::SsidEmpty;
    if (password.empty()) return HotspotTextFault::PasswordEmpty;
    // std::wstring holds UTF-16 code units, so a surrogate pair counts twice.
    if (password.size() < kMinPasswordLength) return HotspotTextFault::PasswordTooShort;
    if (Utf8Length(ssid) > kMaxSsidBytes) return HotspotTextFault::SsidTooLong;
    if (HasEdgeSpace(ssid)) return HotspotTextFault::SsidEdgeSpace;
    if (password.size() > kMaxPasswordLength) return HotspotTextFault::PasswordTooLong;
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
    case HotspotTextFault::SsidTooLong: return texts::kSsidTooLong;
    case HotspotTextFault::SsidEdgeSpace: return texts::kSsidEdgeSpace;
    case HotspotTextFault::PasswordTooLong: return texts::kPasswordTooLong;
    case HotspotTextFault::PasswordNotPrintableAscii: return texts::kPasswordNotAscii;
    case HotspotTextFault::PasswordEdgeSpace: return texts::kPasswordEdgeSpace;
    }
    return nullptr;
}
