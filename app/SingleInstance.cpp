#include "app/SingleInstance.h"

#include <cwchar>
#include <vector>

#include "log/ToolLog.h"
#include "res/Texts.h"
#include "system/ExeDir.h"
#include "system/FileIdentity.h"
#include "system/PathIdentity.h"
#include "system/Text.h"

namespace single_instance {

namespace {

// Local: a copy in another session runs with its own desktop and is no concern of ours.
const wchar_t kGuardPrefix[] = L"Local\\WendrickFolder-";
const wchar_t kDialogClass[] = L"#32770";
const DWORD kSearchStepMs = 100;
// How long a second copy looks for the first one's window while that may still be starting.
const DWORD kFirstCopyWaitMs = 5000;

std::wstring ProcessImagePath(HANDLE process) {
    std::vector<wchar_t> buf(MAX_PATH + 1);
    for (;;) {
        DWORD size = static_cast<DWORD>(buf.size());
        if (::QueryFullProcessImageNameW(process, 0, buf.data(), &size)) return std::wstring(buf.data(), size);
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || buf.size() >= 32768) return std::wstring();
        buf.resize(buf.size() * 2);
    }
}

bool IsElevated(HANDLE process) {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &raw)) return false;
    fw::UniqueHandle token(raw);
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    return ::GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof(elevation), &size) &&
           elevation.TokenIsElevated != 0;
}

std::wstring ClassOf(HWND wnd) {
    wchar_t name[64] = {};
    const int n = ::GetClassNameW(wnd, name, 64);
    return n > 0 ? std::wstring(name, static_cast<size_t>(n)) : std::wstring();
}

std::wstring TitleOf(HWND wnd) {
    wchar_t title[64] = {};
    // Another process's title is read without a message to it, so a hung copy cannot hold us.
    const int n = ::GetWindowTextW(wnd, title, 64);
    return n > 0 ? std::wstring(title, static_cast<size_t>(n)) : std::wstring();
}

// The tool's outer frame: an unowned dialog titled like ours, of another process.
bool LooksLikeMainFrame(HWND wnd, DWORD* pid) {
    if (::GetWindow(wnd, GW_OWNER) != nullptr) return false;
    if (ClassOf(wnd) != kDialogClass || TitleOf(wnd) != texts::kWindowTitle) return false;
    ::GetWindowThreadProcessId(wnd, pid);
    return *pid != ::GetCurrentProcessId();
}

struct Search {
    std::wstring key;
    FileIdentity ourImage;
    HWND found;
};

// Anything of the user can show a dialog titled like ours, from a program beside our exe; the
// user may type the passphrase into what we put in front. Only our own exe, run elevated as
// only the tool runs, is a copy of the tool.
bool IsCopyOfTheTool(HANDLE process, const Search& search) {
    const std::wstring image = ProcessImagePath(process);
    // The same title in another folder is another copy, which we must leave alone.
    if (image.empty() || FolderKey(DirectoryOf(image)) != search.key) return false;
    FileIdentity theirs;
    return IdentityOfPath(image, &theirs) && theirs == search.ourImage && IsElevated(process);
}

BOOL CALLBACK VisitTopWindow(HWND wnd, LPARAM param) {
    Search* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    if (!LooksLikeMainFrame(wnd, &pid)) return TRUE;
    fw::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process || !IsCopyOfTheTool(process.Get(), *search)) return TRUE;
    search->found = wnd;
    return FALSE;
}

void BringToFront(HWND frame) {
    // Posted, as the task bar does: a busy or hung first copy must not hold this one.
    if (::IsIconic(frame)) ::PostMessageW(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    // A prompt or the waiting window, when one is open over the frame.
    HWND active = ::GetLastActivePopup(frame);
    ::SetForegroundWindow(active ? active : frame);
}

}  // namespace

std::wstring FolderKey(const std::wstring& folder) { return UpperCaseInvariant(CanonicalFolderPath(folder)); }

std::wstring GuardName(const std::wstring& folder) {
    wchar_t hash[17];
    std::swprintf(hash, 17, L"%016llX", Fnv1a64(FolderKey(folder)));
    return std::wstring(kGuardPrefix) + hash;
}

CFolderGuard::CFolderGuard(const std::wstring& folder) : m_folder(folder) {
    m_mutex.Reset(::CreateMutexW(nullptr, FALSE, GuardName(folder).c_str()));
    // Never waited on. A name held by another object or closed to us counts as taken: the
    // worst a squatter can do is keep the tool from starting.
    m_first = m_mutex && ::GetLastError() != ERROR_ALREADY_EXISTS;
    if (!m_first) m_mutex.Reset();
}

void CFolderGuard::HandOverToFirstCopy() const {
    if (BringFirstCopyToFront(m_folder, kFirstCopyWaitMs)) return;
    WriteToolLog(texts::kLogFirstCopyNotFound);
}

HWND FindFirstCopyFrame(const std::wstring& folder) {
    Search search{FolderKey(folder), FileIdentity(), nullptr};
    // Without our own identity nothing can be told to be ours.
    if (!IdentityOfPath(ModuleFilePath(nullptr), &search.ourImage)) return nullptr;
    ::EnumWindows(&VisitTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool BringFirstCopyToFront(const std::wstring& folder, DWORD waitMs) {
    for (DWORD waited = 0;; waited += kSearchStepMs) {
        if (HWND frame = FindFirstCopyFrame(folder)) {
            BringToFront(frame);
            return true;
        }
        if (waited >= waitMs) return false;
        ::Sleep(kSearchStepMs);
    }
}

}  // namespace single_instance
