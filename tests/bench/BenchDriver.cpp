#include "tests/bench/BenchDriver.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/TestSupport.h"

namespace bench {

// ---- Time and statistics ----------------------------------------------------------------

double NowMs() {
    static const double perMs = [] {
        LARGE_INTEGER f = {};
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now = {};
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMs;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// ---- Paths ------------------------------------------------------------------------------

std::wstring WinePath(const char* unixPath) {
    std::wstring path = testsupport::FromUtf8(unixPath ? unixPath : "");
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return L"Z:" + path;
}

std::wstring TempFolder(const std::wstring& name) {
    wchar_t buf[MAX_PATH] = {};
    const DWORD n = ::GetTempPathW(MAX_PATH, buf);
    std::wstring root(buf, n);
    if (!root.empty() && root.back() == L'\\') root.pop_back();
    root += L"\\wendrick-bench";
    ::CreateDirectoryW(root.c_str(), nullptr);
    const std::wstring path = root + L"\\" + name;
    testsupport::RemoveTree(path);
    ::CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

// ---- Child processes --------------------------------------------------------------------

bool Child::Start(const std::wstring& commandLine, const EnvironmentOverrides& env, const std::wstring& cwd) {
    Kill();
    std::vector<wchar_t> block = execcmd::BuildEnvironmentBlock(env);
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                          cwd.empty() ? nullptr : cwd.c_str(), &si, &pi)) {
        return false;
    }
    ::CloseHandle(pi.hThread);
    m_process = pi.hProcess;
    m_pid = pi.dwProcessId;
    return true;
}

bool Child::Running() const { return m_process && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }

void Child::Kill() {
    if (!m_process) return;
    if (Running()) ::TerminateProcess(m_process, 99);
    ::WaitForSingleObject(m_process, 10000);
    ::CloseHandle(m_process);
    m_process = nullptr;
    m_pid = 0;
}

size_t Child::WorkingSet() const {
    PROCESS_MEMORY_COUNTERS c = {};
    c.cb = sizeof(c);
    if (!m_process || !::GetProcessMemoryInfo(m_process, &c, sizeof(c))) return 0;
    return c.WorkingSetSize;
}

size_t Child::PrivateBytes() const {
    PROCESS_MEMORY_COUNTERS_EX c = {};
    c.cb = sizeof(c);
    if (!m_process || !::GetProcessMemoryInfo(m_process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&c), sizeof(c))) {
        return 0;
    }
    return c.PrivateUsage;
}

// ---- Windows ----------------------------------------------------------------------------

namespace {

struct FindData {
    DWORD pid;
    int controlId;
    HWND found;
};

BOOL CALLBACK FindProc(HWND wnd, LPARAM param) {
    auto* data = reinterpret_cast<FindData*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(wnd, &pid);
    if (pid == data->pid && ::IsWindowVisible(wnd) && ::GetDlgItem(wnd, data->controlId)) {
        data->found = wnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK ChildHasUpdate(HWND child, LPARAM param) {
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(param) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindTopWith(DWORD pid, int controlId) {
    FindData data{pid, controlId, nullptr};
    ::EnumWindows(FindProc, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

std::wstring TextOf(HWND wnd) {
    wchar_t buf[1024] = {};
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(wnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, &ignored);
    return buf;
}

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

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (NowMs() >= end) return false;
        ::Sleep(stepMs);
    }
}

// ---- Input ------------------------------------------------------------------------------

namespace {

void SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

}  // namespace

void MoveCursorTo(POINT p) {
    const int w = ::GetSystemMetrics(SM_CXSCREEN);
    const int h = ::GetSystemMetrics(SM_CYSCREEN);
    ::SetCursorPos(p.x, p.y);
    // An absolute move too, so the window under the cursor gets its mouse move.
    const LONG dx = static_cast<LONG>((static_cast<long long>(p.x) * 65535 + (w - 1) / 2) / (w - 1));
    const LONG dy = static_cast<LONG>((static_cast<long long>(p.y) * 65535 + (h - 1) / 2) / (h - 1));
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, dx, dy);
    ::SetCursorPos(p.x, p.y);
}

void ParkCursor() { MoveCursorTo(POINT{2, ::GetSystemMetrics(SM_CYSCREEN) - 3}); }

double ClickAt(POINT p) {
    MoveCursorTo(p);
    ::Sleep(25);  // the buttons show their hover look after resting 10 ms
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    ::Sleep(20);
    SendMouse(MOUSEEVENTF_LEFTUP);
    return NowMs();
}

double ClickControl(HWND dlg, int id) {
    RECT rc = {};
    ::GetWindowRect(::GetDlgItem(dlg, id), &rc);
    return ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

void TypeText(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wScan = in[1].ki.wScan = c;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
        ::Sleep(5);
    }
}

// ---- Registry ---------------------------------------------------------------------------

namespace {
const wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
}

ScopedLogPixels::ScopedLogPixels(DWORD dpi) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    m_ok = ::RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi)) ==
           ERROR_SUCCESS;
    ::RegCloseKey(key);
}

ScopedLogPixels::~ScopedLogPixels() { RemoveLogPixels(); }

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
