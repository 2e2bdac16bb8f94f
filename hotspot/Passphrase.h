// The hotspot's passphrase as typed. Its characters are read by the script's text and by the
// mask of what PowerShell printed, and by nothing else: whatever logs can hold one, never
// write it.
#pragma once
#include <string>
#include <utility>

class CPassphrase;
class CHotspotScript;
std::wstring MaskSecret(const std::wstring& output, const CPassphrase& secret);

class CPassphrase {
public:
    CPassphrase(std::wstring text) : m_text(std::move(text)) {}
    CPassphrase(const wchar_t* text) : m_text(text) {}

private:
    friend class CHotspotScript;
    friend std::wstring MaskSecret(const std::wstring& output, const CPassphrase& secret);
    std::wstring m_text;
};
