#include "tests/support/ToolUnderTest.h"

#include <cstdio>
#include <cstdlib>

namespace tool {

// ---- The builds -----------------------------------------------------------------------------

std::wstring BuiltExe(Build build) {
    return desktop::WinePath(build == Build::kTest ? WENDRICK_UNDER_TEST_EXE : WENDRICK_UNDER_TEST_PRODUCT_EXE);
}

std::wstring BuiltFeedbackDll(Build build) {
    return desktop::WinePath(build == Build::kTest ? WENDRICK_UNDER_TEST_FEEDBACK_DLL
                                                   : WENDRICK_UNDER_TEST_PRODUCT_FEEDBACK_DLL);
}

// ---- Its folder -----------------------------------------------------------------------------

namespace {

bool CopyInto(const std::wstring& from, const std::wstring& to) {
    return ::CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
}

}  // namespace

bool LayOutFolder(const std::wstring& path, Build build) {
    testsupport::RemoveTree(path);
    return ::CreateDirectoryW(path.c_str(), nullptr) && CopyInto(BuiltExe(build), path + L"\\" + kExeName) &&
           CopyInto(BuiltFeedbackDll(build), path + L"\\" + kFeedbackDllName);
}

Folder::Folder(const std::wstring& path, Build build) : m_path(path), m_ok(LayOutFolder(path, build)) {}

Folder::~Folder() { Remove(); }

void Folder::Remove() {
    if (m_path.empty() || !testsupport::Exists(m_path)) return;
    // A read-only folder, as a test may leave it, must not stay (the tree's files are cleared).
    ::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
    testsupport::RemoveTree(m_path);
}

bool Folder::RemoveFeedbackDll() { return ::DeleteFileW(FeedbackDll().c_str()) != FALSE; }

bool Folder::Replace(const std::wstring& exe, const std::wstring& feedbackDll) {
    return CopyInto(feedbackDll, FeedbackDll()) && CopyInto(exe, Exe());
}

// ---- What a run records beside it -----------------------------------------------------------

bool WriteFeedbackSettings(const FeedbackSettings& s, const std::wstring& path) {
    std::wstring ini = L"\xFEFF[Test]\r\n";
    ini += L"FailInit=" + std::wstring(s.failInit ? L"1" : L"0") + L"\r\n";
    ini += L"NewVersion=" + std::wstring(s.newVersion ? L"1" : L"0") + L"\r\n";
    ini += L"NoBrowser=" + std::wstring(s.noBrowser ? L"1" : L"0") + L"\r\n";
    if (!s.recordFile.empty()) ini += L"RecordFile=" + s.recordFile + L"\r\n";
    ini += s.extra;
    const std::string bytes(reinterpret_cast<const char*>(ini.data()), ini.size() * sizeof(wchar_t));
    return testsupport::WriteBytes(path, bytes);
}

bool PrepareStandIns(const WorkFiles& work, testsupport::FakeSettings* fakes) {
    const std::wstring psDir = work.PowerShellDir();
    if (!::CreateDirectoryW(psDir.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    fakes->Set(L"PowerShellDir", psDir);
    fakes->Set(L"PowerShellOutput", work.PowerShellOutput());
    return fakes->Ok() && testsupport::WriteBytes(work.PowerShellOutput(), testsupport::kOutputSuccess);
}

void NameFeedbackSettings(EnvironmentOverrides* env, const std::wstring& settingsFile) {
    for (auto& var : *env) {
        if (var.first == kFeedbackSettingsVariable) {
            var.second = settingsFile;
            return;
        }
    }
    env->emplace_back(kFeedbackSettingsVariable, settingsFile);
}

// ---- Its process ----------------------------------------------------------------------------

bool Start(desktop::Process* process, const std::wstring& exe, const EnvironmentOverrides& env,
           const std::wstring& cwd) {
    std::wstring folder = cwd;
    if (folder.empty()) {
        const size_t slash = exe.rfind(L'\\');
        const std::wstring dir = slash == std::wstring::npos ? std::wstring() : exe.substr(0, slash);
        const size_t parentSlash = dir.rfind(L'\\');
        folder = parentSlash == std::wstring::npos ? dir : dir.substr(0, parentSlash);
    }
    return process->Start(L"\"" + exe + L"\"", env, folder);
}

// ---- Its windows ----------------------------------------------------------------------------

HWND FindMainFrame(DWORD pid) {
    HWND content = FindMainContent(pid);
    if (!content) return nullptr;
    HWND owner = ::GetWindow(content, GW_OWNER);
    return owner && desktop::WindowText(owner) == L"Wendrick" ? owner : nullptr;
}

std::wstring ControlText(HWND dlg, int id) {
    HWND control = ::GetDlgItem(dlg, id);
    return control ? desktop::WindowText(control) : std::wstring();
}

namespace {

BOOL CALLBACK ChildHasUpdate(HWND child, LPARAM param) {
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(param) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool IsShownAndPainted(HWND wnd) {
    if (!wnd || !::IsWindowVisible(wnd)) return false;
    // A sent message is handled only once the thread is back in its message loop, so the
    // showing has finished and its invalidation is in the update regions checked next.
    DWORD_PTR ignored = 0;
    if (!::SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored)) return false;
    if (::GetUpdateRect(wnd, nullptr, FALSE)) return false;
    bool pending = false;
    ::EnumChildWindows(wnd, ChildHasUpdate, reinterpret_cast<LPARAM>(&pending));
    return !pending;
}

// ---- Clicks ---------------------------------------------------------------------------------

double ClickAt(POINT screen, const ClickStyle& style) {
    // Two clicks on one spot within the double-click time would make the second a double
    // click; a user who means two clicks leaves a pause between them.
    static ULONGLONG lastTick = 0;
    static POINT lastPoint = {-1000, -1000};
    if (style.apartFromTheLast) {
        const ULONGLONG wait = ::GetDoubleClickTime() + 80;
        if (std::labs(screen.x - lastPoint.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
            std::labs(screen.y - lastPoint.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) &&
            ::GetTickCount64() - lastTick < wait) {
            ::Sleep(static_cast<DWORD>(wait - (::GetTickCount64() - lastTick)));
        }
    }
    const double released = desktop::ClickAt(screen, style.pace);
    lastTick = ::GetTickCount64();
    lastPoint = screen;
    if (style.pauseAfterMs) ::Sleep(style.pauseAfterMs);
    return released;
}

double ClickControl(HWND dlg, int id, const ClickStyle& style) {
    return ClickAt(desktop::CentreOf(::GetDlgItem(dlg, id)), style);
}

std::string WhatIsHit(HWND control) {
    HWND hit = nullptr;
    const desktop::AtCentre at = desktop::WhatIsAtCentre(control, &hit);
    // WindowFromPoint passes over a disabled control to its dialog.
    if (at == desktop::AtCentre::kControl || (at == desktop::AtCentre::kItsDialog && !::IsWindowEnabled(control))) {
        return "the control itself is under the cursor";
    }
    if (at == desktop::AtCentre::kItsFrame) return "the pair's layered frame covers its content at that point";
    char text[128];
    snprintf(text, sizeof(text), "another window (%p) lies over the control", static_cast<void*>(hit));
    return text;
}

bool IsHitItself(const std::string& hit) { return hit.compare(0, 11, "the control") == 0; }

// Right after a prompt closes, a pair's frame stands over its content until the content's
// re-show, posted at the frame's activation, has run (under Wine); a loaded machine makes that
// moment long enough for a click to land in it.
std::string WaitClickable(HWND control) {
    std::string hit;
    desktop::WaitUntil([&] { return IsHitItself(hit = WhatIsHit(control)); }, 2000, 10);
    return hit;
}

namespace {

bool EnabledAndPainted(HWND wnd) { return ::IsWindowEnabled(wnd) && IsShownAndPainted(wnd); }

// The control holds the mouse capture and shows itself pushed: it has taken the button-down.
bool TookPress(HWND control) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(control, nullptr), &info) || info.hwndCapture != control) {
        return false;
    }
    DWORD_PTR state = 0;
    return ::SendMessageTimeoutW(control, BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, 2000, &state) && (state & BST_PUSHED);
}

// The cursor rests on `control`, where the system sees it.
bool CursorOn(HWND control) {
    POINT now = {};
    return ::GetCursorPos(&now) && ::WindowFromPoint(now) == control;
}

// Puts the cursor on control at p, moving it there again while it is not.
bool BringCursorTo(HWND control, POINT p, DWORD timeoutMs) {
    return desktop::WaitUntil(
        [&] {
            if (CursorOn(control)) return true;
            desktop::MoveCursorTo(p);
            return desktop::WaitUntil([&] { return CursorOn(control); }, 200, 1);
        },
        timeoutMs, 1);
}

// Watches a window on a thread of its own while a click is made: how often it was seen hidden.
class HiddenWatch {
public:
    explicit HiddenWatch(HWND wnd) : m_wnd(wnd) { m_thread = ::CreateThread(nullptr, 0, Run, this, 0, nullptr); }
    ~HiddenWatch() { Stop(); }
    HiddenWatch(const HiddenWatch&) = delete;
    HiddenWatch& operator=(const HiddenWatch&) = delete;
    long Stop() {
        if (m_thread) {
            ::InterlockedExchange(&m_stop, 1);
            ::WaitForSingleObject(m_thread, INFINITE);
            ::CloseHandle(m_thread);
            m_thread = nullptr;
        }
        return m_hidden;
    }

private:
    static DWORD WINAPI Run(LPVOID p) {
        auto* self = static_cast<HiddenWatch*>(p);
        while (!::InterlockedCompareExchange(&self->m_stop, 0, 0)) {
            if (::IsWindow(self->m_wnd) && !::IsWindowVisible(self->m_wnd)) ++self->m_hidden;
            ::Sleep(0);
        }
        return 0;
    }
    HWND m_wnd;
    HANDLE m_thread = nullptr;
    volatile LONG m_stop = 0;
    long m_hidden = 0;
};

bool g_moveBeforePress = false;
bool g_barePress = false;

// A move within the control: a quarter of its width to the right of p, then back to p.
void MoveWithin(HWND control, POINT p) {
    RECT rc = {};
    ::GetWindowRect(control, &rc);
    desktop::MoveCursorTo(POINT{p.x + (rc.right - rc.left) / 4, p.y});
    desktop::WaitUntil([&] { return CursorOn(control); }, 200, 1);
    desktop::MoveCursorTo(p);
}

void SendButton(DWORD flags, POINT p) {
    if (g_barePress) desktop::SendMouseButton(flags);
    else desktop::SendMouseButtonAt(flags, p);
}

}  // namespace

void MoveBeforeEveryPress(bool move) { g_moveBeforePress = move; }
void PressWhereTheCursorRests(bool bare) { g_barePress = bare; }

bool ReadyForClick(HWND dlg, int id) {
    HWND control = ::GetDlgItem(dlg, id);
    if (!control || !::IsWindowVisible(control) || !::IsWindowEnabled(control) || !EnabledAndPainted(dlg)) return false;
    HWND owner = ::GetWindow(dlg, GW_OWNER);
    if (owner && !EnabledAndPainted(owner)) return false;
    HWND front = ::GetForegroundWindow();
    if (front != dlg && front != owner) return false;
    return desktop::WhatIsAtCentre(control) == desktop::AtCentre::kControl;
}

double ClickWhenReady(HWND dlg, int id, DWORD timeoutMs, const Notes& note) {
    const double start = desktop::NowMs();
    if (!desktop::WaitUntil([&] { return ReadyForClick(dlg, id); }, timeoutMs, 1)) return -1.0;
    const double ready = desktop::NowMs();
    HiddenWatch watch(dlg);
    // Each input once the one before has shown its effect: the cursor on the control, then the
    // control pushed and holding the capture, so the release cannot land elsewhere.
    HWND control = ::GetDlgItem(dlg, id);
    const POINT p = desktop::CentreOf(control);
    if (!BringCursorTo(control, p, timeoutMs)) {
        if (note) note("the cursor did not reach the control in " + desktop::Ms(desktop::NowMs() - ready));
        return -1.0;
    }
    if (g_moveBeforePress) {
        MoveWithin(control, p);
        desktop::WaitUntil([&] { return CursorOn(control); }, timeoutMs, 1);
    }
    // The press and the release carry their point. Under Wine the tool's thread may still hold
    // a pointer event from before our move (a window of it mapped under the resting cursor);
    // when it handles that one it sets the cursor back to where it was then, and a bare
    // button-down would land there, beside the control.
    SendButton(MOUSEEVENTF_LEFTDOWN, p);
    const double pressed = desktop::NowMs();
    const bool took = desktop::WaitUntil([&] { return TookPress(control); }, timeoutMs, 1);
    const double taken = desktop::NowMs();
    const long hidden = watch.Stop();
    if (!CursorOn(control)) desktop::MoveCursorTo(p);
    SendButton(MOUSEEVENTF_LEFTUP, p);
    const double end = desktop::NowMs();
    if (note && (!took || end - start > 1000)) {
        note("a click took " + desktop::Ms(end - start) + ": ready after " + desktop::Ms(ready - start) +
             ", press " + (took ? "taken after " : "not taken in ") + desktop::Ms(taken - pressed) +
             "; the window was seen hidden " + std::to_string(hidden) + " times between ready and press");
    }
    return took ? end : -1.0;
}

double ClickButton(HWND button, DWORD timeoutMs) {
    const POINT p = desktop::CentreOf(button);
    if (!BringCursorTo(button, p, timeoutMs)) return -1.0;
    // A bare button-down could land where another process's thread last saw the cursor.
    desktop::SendMouseButtonAt(MOUSEEVENTF_LEFTDOWN, p);
    const bool took = desktop::WaitUntil([&] { return TookPress(button); }, timeoutMs, 1);
    desktop::SendMouseButtonAt(MOUSEEVENTF_LEFTUP, p);
    return took ? desktop::NowMs() : -1.0;
}

}  // namespace tool
