/*
 * Writes the script through a CScriptGuard and clears leftovers, always pairing the path with its
 * draft. Both write overloads end in the guarded one.
 */
#include "hotspot/HotspotScript.h"

#include "res/Texts.h"
#include "system/ExeDir.h"

std::wstring CHotspotScript::DraftPath(const std::wstring& path) {
    return DirectoryOf(path) + L"\\" + texts::kScriptDraftName;
}

LeftoverResult CHotspotScript::RemoveLeftovers(const std::wstring& path, std::vector<std::wstring>* leftAlone) {
    return ::RemoveLeftovers(path, DraftPath(path), leftAlone);
}

BOOL CHotspotScript::RemoveScriptFile(const std::wstring& path) {
    const LeftoverResult result = RemoveLeftovers(path);
    // A link, a folder or a failed deletion gives FALSE, as something remains there.
    return result == LeftoverResult::kNone || result == LeftoverResult::kRemoved;
}

BOOL CHotspotScript::WriteScriptFile(const std::wstring& path, const std::wstring& ssid,
                                     const CPassphrase& passphrase) {
    CScriptGuard guard;
    if (!WriteScriptFile(path, ssid, passphrase, &guard)) return FALSE;
    // Without this the guard's destructor would delete the script just written.
    guard.Release();
    return TRUE;
}

BOOL CHotspotScript::WriteScriptFile(const std::wstring& path, const std::wstring& ssid,
                                     const CPassphrase& passphrase, CScriptGuard* guard) {
    std::string bytes;
    if (!ScriptBytes(ssid, passphrase, &bytes)) {
        // Write, which drops the guard's earlier script, is not reached here, so that is done by
        // hand.
        guard->Remove();
        return FALSE;
    }
    return guard->Write(path, DraftPath(path), bytes);
}
