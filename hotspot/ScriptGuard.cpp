#include "hotspot/ScriptGuard.h"

#include "system/AccessList.h"
#include "system/PathIdentity.h"

namespace {

// Only SYSTEM and the administrators may touch the script; the user's own processes, which
// run without elevation, may not write it (the folder still lets them delete names in it).
const wchar_t kScriptAccessList[] = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)";
// Someone (a virus scanner, say) may hold the script a moment after PowerShell has ended.
const int kDeleteTries = 20;
const DWORD kDeleteRetryMs = 50;

// One name of a leftover, opened for deleting it and described through that handle.
struct Leftover {
    fw::UniqueFile file;
    BY_HANDLE_FILE_INFORMATION info = {};
    bool missing = false;
    bool isFile = false;  // no folder and no link as far as the handle tells
    bool plain = false;   // and the handle ends at this very name: a file as itself

    explicit Leftover(const std::wstring& path)
        : file(OpenAsItself(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES)) {
        if (!file) {
            const DWORD error = ::GetLastError();
            missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
            return;
        }
        if (!::GetFileInformationByHandle(file.Get(), &info)) return;
        const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        isFile = (info.dwFileAttributes & notPlain) == 0;
        plain = isFile && EndsAtItsOwnName(file.Get(), path);
    }
    FileIdentity Id() const { return IdentityOf(info); }
};

LeftoverResult RemoveOne(const Leftover& leftover, bool pairedWithItsDraft) {
    if (leftover.missing) return LeftoverResult::kNone;
    if (!leftover.file) return LeftoverResult::kFailed;
    if (!leftover.plain) return LeftoverResult::kLeftAlone;
    if (leftover.info.nNumberOfLinks > 1 && !pairedWithItsDraft) return LeftoverResult::kLeftAlone;
    return DeleteThroughHandle(leftover.file.Get(), leftover.info.dwFileAttributes) ? LeftoverResult::kRemoved
                                                                                    : LeftoverResult::kFailed;
}

LeftoverResult Worse(LeftoverResult a, LeftoverResult b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// Deletes path when it still names the file id; TRUE when that file is no longer there.
bool RemoveIfStill(const std::wstring& path, const FileIdentity& id) {
    for (int attempt = 0;; ++attempt) {
        Leftover leftover(path);
        if (leftover.missing) return true;
        if (leftover.file) {
            // Our own file under this name (the identity is the check: a link has its own).
            if (!leftover.isFile || !(leftover.Id() == id)) return true;
            if (DeleteThroughHandle(leftover.file.Get(), leftover.info.dwFileAttributes)) return true;
        }
        if (attempt + 1 >= kDeleteTries) return false;
        ::Sleep(kDeleteRetryMs);
    }
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// The held file is the one written, under one name, and holds exactly bytes.
bool ReadsBack(HANDLE file, const FileIdentity& id, const std::string& bytes) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(file, &info) || !(IdentityOf(info) == id)) return false;
    if (info.nNumberOfLinks != 1 || info.nFileSizeHigh != 0 || info.nFileSizeLow != bytes.size()) return false;
    std::string got(bytes.size() + 1, '\0');
    DWORD read = 0;
    if (!::ReadFile(file, &got[0], static_cast<DWORD>(got.size()), &read, nullptr)) return false;
    got.resize(read);
    return got == bytes;
}

// Creates path with bytes and leaves it held by *held, open for reading and shared for reading
// only. The writer cannot stay open (PowerShell shares reading only, so it would refuse any
// handle with write access), so a reader that keeps deleting and renaming away is opened
// before the writer closes; what a writer could do between the writer's close and the guard's
// open is caught by reading the file back through the guard.
bool WriteHeld(const std::wstring& path, const std::string& bytes, fw::UniqueFile* held, FileIdentity* id) {
    NewObjectSecurity security(kScriptAccessList, false);
    fw::UniqueFile writer(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, security.Get(), CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!writer) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool written = ::GetFileInformationByHandle(writer.Get(), &info) && WriteAll(writer.Get(), bytes);
    *id = IdentityOf(info);
    fw::UniqueFile bridge(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    writer.Reset();
    fw::UniqueFile guard(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    bridge.Reset();
    if (!written || !guard || !ReadsBack(guard.Get(), *id, bytes)) {
        guard.Reset();
        // A cut or changed script is of no use and may hold part of the passphrase.
        RemoveIfStill(path, *id);
        return false;
    }
    *held = std::move(guard);
    return true;
}

// Errors of a volume that keeps one name per file (FAT, for one).
bool LinksUnsupported(DWORD error) {
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SAME_DEVICE;
}

}  // namespace

BOOL CScriptGuard::Write(const std::wstring& path, const std::wstring& draft, const std::string& bytes) {
    Remove();
    // Written from scratch, so no stale script runs with the new one.
    const LeftoverResult old = RemoveLeftovers(path, draft, nullptr);
    if (old != LeftoverResult::kNone && old != LeftoverResult::kRemoved) return FALSE;
    if (!WriteHeld(draft, bytes, &m_file, &m_id)) return FALSE;
    m_draft = draft;
    // The script's own name appears only now, on a file already held and read back.
    if (::CreateHardLinkW(path.c_str(), draft.c_str(), nullptr)) {
        m_path = path;
        return TRUE;
    }
    const DWORD error = ::GetLastError();
    Remove();
    if (!LinksUnsupported(error)) return FALSE;
    // One name per file: written in place, held the same way, without the draft.
    if (!WriteHeld(path, bytes, &m_file, &m_id)) return FALSE;
    m_path = path;
    return TRUE;
}

BOOL CScriptGuard::Remove() {
    m_file.Reset();
    bool gone = true;
    if (!m_path.empty()) gone = RemoveIfStill(m_path, m_id) && gone;
    if (!m_draft.empty()) gone = RemoveIfStill(m_draft, m_id) && gone;
    m_path.clear();
    m_draft.clear();
    return gone ? TRUE : FALSE;
}

void CScriptGuard::Release() {
    m_file.Reset();
    if (!m_draft.empty()) RemoveIfStill(m_draft, m_id);
    m_path.clear();
    m_draft.clear();
}

LeftoverResult RemoveLeftovers(const std::wstring& path, const std::wstring& draftPath,
                               std::vector<std::wstring>* leftAlone) {
    const Leftover script(path);
    const Leftover draft(draftPath);
    // A run killed while PowerShell worked leaves the script and its draft as one file.
    const bool pair = script.plain && draft.plain && script.Id() == draft.Id() && script.info.nNumberOfLinks == 2;
    const LeftoverResult scriptResult = RemoveOne(script, pair);
    const LeftoverResult draftResult = RemoveOne(draft, pair);
    if (leftAlone) {
        if (scriptResult == LeftoverResult::kLeftAlone) leftAlone->push_back(path);
        if (draftResult == LeftoverResult::kLeftAlone) leftAlone->push_back(draftPath);
    }
    return Worse(scriptResult, draftResult);
}

