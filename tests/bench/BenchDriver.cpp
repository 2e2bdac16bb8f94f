#include "tests/bench/BenchDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>

#include "tests/support/TestSupport.h"

namespace bench {

// ---- Time and statistics ----------------------------------------------------------------

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    if (rank < 1) rank = 1;
    return values[std::min(rank, values.size()) - 1];
}

// ---- Paths ------------------------------------------------------------------------------

std::wstring TempFolder(const std::wstring& name) {
    const std::wstring root = testsupport::SystemTempFolder() + L"\\wendrick-bench";
    ::CreateDirectoryW(root.c_str(), nullptr);
    const std::wstring path = root + L"\\" + name;
    testsupport::RemoveTree(path);
    ::CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

// ---- Child processes --------------------------------------------------------------------

namespace {

// "Name:   1234 kB" from /proc/<pid>/status, in bytes.
size_t StatusKb(const std::string& status, const char* name) {
    const size_t at = status.find(name);
    return at == std::string::npos ? 0 : static_cast<size_t>(std::strtoull(status.c_str() + at + std::strlen(name), nullptr, 10)) * 1024;
}

}  // namespace

size_t HostPrivateResident(const std::wstring& exePath) {
    wchar_t prefix[1024] = {};
    if (!::GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024)) return 0;
    const std::string ourPrefix = "WINEPREFIX=" + testsupport::ToUtf8(prefix);
    const std::string exe = testsupport::ToUtf8(exePath);
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW(L"Z:\\proc\\*", &fd);
    if (find == INVALID_HANDLE_VALUE) return 0;
    size_t found = 0;
    int matches = 0;
    do {
        if (fd.cFileName[0] < L'0' || fd.cFileName[0] > L'9') continue;
        const std::wstring dir = std::wstring(L"Z:\\proc\\") + fd.cFileName;
        const std::string cmdline = testsupport::ReadBytes(dir + L"\\cmdline");
        if (cmdline.compare(0, exe.size(), exe) != 0) continue;
        const std::string env = testsupport::ReadBytes(dir + L"\\environ");
        if (env.find(ourPrefix + '\0') == std::string::npos) continue;
        found = StatusKb(testsupport::ReadBytes(dir + L"\\status"), "RssAnon:");
        ++matches;
    } while (::FindNextFileW(find, &fd));
    ::FindClose(find);
    return matches == 1 ? found : 0;
}

// ---- Windows ----------------------------------------------------------------------------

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

namespace {

bool EnabledAndPainted(HWND wnd) { return ::IsWindowEnabled(wnd) && IsShownAndPainted(wnd); }

}  // namespace

bool ReadyForClick(HWND dlg, int id) {
    HWND control = ::GetDlgItem(dlg, id);
    if (!control || !::IsWindowVisible(control) || !::IsWindowEnabled(control) || !EnabledAndPainted(dlg)) return false;
    HWND owner = ::GetWindow(dlg, GW_OWNER);
    if (owner && !EnabledAndPainted(owner)) return false;
    HWND front = ::GetForegroundWindow();
    if (front != dlg && front != owner) return false;
    return ::WindowFromPoint(desktop::CentreOf(control)) == control;
}

// ---- Input ------------------------------------------------------------------------------

double ClickAt(POINT p) {
    // The buttons show their hover look after resting 10 ms.
    return desktop::ClickAt(p, desktop::ClickPace{25, 20});
}

double ClickControl(HWND dlg, int id) { return ClickAt(desktop::CentreOf(::GetDlgItem(dlg, id))); }

namespace {

// The control holds the mouse capture and shows itself pushed: it has taken the button-down.
bool TookPress(HWND control) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(control, nullptr), &info) || info.hwndCapture != control) return false;
    DWORD_PTR state = 0;
    return ::SendMessageTimeoutW(control, BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, 2000, &state) && (state & BST_PUSHED);
}

}  // namespace

// The cursor rests on `control`, where the system sees it.
bool CursorOn(HWND control) {
    POINT now = {};
    return ::GetCursorPos(&now) && ::WindowFromPoint(now) == control;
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

static bool g_moveBeforePress = false;
static bool g_barePress = false;

void MoveBeforeEveryPress(bool move) { g_moveBeforePress = move; }
void PressWhereTheCursorRests(bool bare) { g_barePress = bare; }

// A move within the control: a quarter of its width to the right of p, then back to p.
static void MoveWithin(HWND control, POINT p) {
    RECT rc = {};
    ::GetWindowRect(control, &rc);
    MoveCursorTo(POINT{p.x + (rc.right - rc.left) / 4, p.y});
    WaitUntil([&] { return CursorOn(control); }, 200);
    MoveCursorTo(p);
}

double ClickWhenReady(HWND dlg, int id, DWORD timeoutMs) {
    const double start = NowMs();
    if (!WaitUntil([&] { return ReadyForClick(dlg, id); }, timeoutMs)) return -1.0;
    const double ready = NowMs();
    HiddenWatch watch(dlg);
    // Each input once the one before has shown its effect: the cursor on the control (moved
    // there again while it is not), then the control pushed and holding the capture, so the
    // release cannot land elsewhere.
    HWND control = ::GetDlgItem(dlg, id);
    const POINT p = desktop::CentreOf(control);
    const bool there = WaitUntil(
        [&] {
            if (CursorOn(control)) return true;
            MoveCursorTo(p);
            return WaitUntil([&] { return CursorOn(control); }, 200);
        },
        timeoutMs);
    if (!there) {
        Note("the cursor did not reach the control in " + Ms(NowMs() - ready));
        return -1.0;
    }
    if (g_moveBeforePress) {
        MoveWithin(control, p);
        WaitUntil([&] { return CursorOn(control); }, timeoutMs);
    }
    // The press and the release carry their point. Under Wine the tool's thread may still hold
    // a pointer event from before our move (a window of it mapped under the resting cursor);
    // when it handles that one it sets the cursor back to where it was then, and a bare
    // button-down would land there, beside the control.
    if (g_barePress) desktop::SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    else desktop::SendMouseButtonAt(MOUSEEVENTF_LEFTDOWN, p);
    const double pressed = NowMs();
    const bool took = WaitUntil([&] { return TookPress(control); }, timeoutMs);
    const double taken = NowMs();
    const long hidden = watch.Stop();
    if (!CursorOn(control)) MoveCursorTo(p);
    if (g_barePress) desktop::SendMouseButton(MOUSEEVENTF_LEFTUP);
    else desktop::SendMouseButtonAt(MOUSEEVENTF_LEFTUP, p);
    const double end = NowMs();
    if (!took || end - start > 1000) {
        Note("a click took " + Ms(end - start) + ": ready after " + Ms(ready - start) + ", press " +
             (took ? "taken after " : "not taken in ") + Ms(taken - pressed) + "; the window was seen hidden " +
             std::to_string(hidden) + " times between ready and press");
    }
    return took ? end : -1.0;
}

double ClickButton(HWND button, DWORD timeoutMs) {
    const POINT p = desktop::CentreOf(button);
    const bool there = WaitUntil(
        [&] {
            if (CursorOn(button)) return true;
            MoveCursorTo(p);
            return WaitUntil([&] { return CursorOn(button); }, 200);
        },
        timeoutMs);
    if (!there) return -1.0;
    // A bare button-down could land where another process's thread last saw the cursor.
    desktop::SendMouseButtonAt(MOUSEEVENTF_LEFTDOWN, p);
    const bool took = WaitUntil([&] { return TookPress(button); }, timeoutMs);
    desktop::SendMouseButtonAt(MOUSEEVENTF_LEFTUP, p);
    return took ? NowMs() : -1.0;
}

void TypeText(const std::wstring& text) { desktop::TypeText(text, 5); }

// ---- Registry ---------------------------------------------------------------------------

void RemoveLogPixels() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    ::RegDeleteValueW(key, L"LogPixels");
    ::RegCloseKey(key);
}

// ---- Output -----------------------------------------------------------------------------

void PrintRow(const std::string& figure, const std::string& measured, const std::string& baseline,
              const std::string& ratio, const std::string& target, const std::string& met) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", figure.c_str(), measured.c_str(), baseline.c_str(),
                ratio.c_str(), target.c_str(), met.c_str());
    std::fflush(stdout);
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.*f", decimals, value);
    return buf;
}

std::string Ms(double value) { return Fixed(value, value < 10 ? 2 : 1) + " ms"; }

std::string MiB(double bytes) { return Fixed(bytes / (1024.0 * 1024.0), 2) + " MiB"; }

void Note(const std::string& text) {
    std::fprintf(stderr, "bench: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace bench
