/*
 * Drives another process from outside, as a user would, and watches the result. Process owns one
 * child at a time, the window helpers find and read its windows by process id, and the input
 * helpers go through SendInput to the real cursor and keyboard. Waits poll with Sleep and dispatch
 * no messages themselves. ScopedRegistryValue alters a current-user value for its own lifetime, so
 * it has to be in place before the process that reads it starts.
 */
#include "tests/support/Desktop.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/TestSupport.h"

namespace desktop {

// ---- Time -----------------------------------------------------------------------------------

double NowMs() {
    // The counter's frequency is fixed while the system runs, so it is asked for once. At
    // 10,000,000 ticks a second this is 10,000 ticks per millisecond.
    static const double perMs = [] {
        LARGE_INTEGER f = {};
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now = {};
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMs;
}

// The condition is tested before the clock, so it runs at least once even with a timeout of 0, and
// once more after the last sleep. The wait can overrun by a step plus the time the condition
// takes.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (NowMs() >= end) return false;
        ::Sleep(stepMs);
    }
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.*f", decimals, value);
    return buf;
}

// Small values keep more digits: 9.5 gives "9.50 ms" and 12.34 gives "12.3 ms".
std::string Ms(double value) { return Fixed(value, value < 10 ? 2 : 1) + " ms"; }

// ---- Paths ----------------------------------------------------------------------------------

std::wstring WinePath(const char* unixPath) {
    // Wine maps the Unix root to drive Z: by default, so /tmp/a becomes Z:\tmp\a. A null path
    // counts as empty and gives just the drive.
    std::wstring path = testsupport::FromUtf8(unixPath ? unixPath : "");
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return L"Z:" + path;
}

// ---- Child processes ------------------------------------------------------------------------

bool Process::Start(const std::wstring& commandLine, const EnvironmentOverrides& env, const std::wstring& cwd) {
    // An earlier child is ended first, so after a failed start the object holds no process at all.
    Kill();
    std::vector<wchar_t> block = testsupport::InheritedEnvironmentBlock(env);
    // CreateProcessW may write into its command line, so it gets a modifiable copy with its own
    // terminator.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                          cwd.empty() ? nullptr : cwd.c_str(), &si, &pi)) {
        return false;
    }
    fw::UniqueHandle thread(pi.hThread);
    m_process.Reset(pi.hProcess);
    m_pid = pi.dwProcessId;
    return true;
}

bool Process::Running() const { return m_process && ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT; }

// False means either no process or one still running at the timeout, and exitCode is then left
// unwritten. The handle is kept after an exit, so the call can be repeated.
bool Process::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
    if (!m_process) return false;
    if (::WaitForSingleObject(m_process.Get(), timeoutMs) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    ::GetExitCodeProcess(m_process.Get(), &code);
    if (exitCode) *exitCode = code;
    return true;
}

void Process::Kill() {
    if (!m_process) return;
    // TerminateProcess only starts the ending, so the wait keeps the handle until the process is
    // really gone, for at most ten seconds.
    if (Running()) {
        ::TerminateProcess(m_process.Get(), 99);
        ::WaitForSingleObject(m_process.Get(), 10000);
    }
    m_process.Reset();
    m_pid = 0;
}

namespace {

// A missing process or a failed query gives all zeros, so a reading of 0 can mean "not known".
PROCESS_MEMORY_COUNTERS_EX MemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX c = {};
    c.cb = sizeof(c);
    if (!process || !::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&c), sizeof(c))) {
        c = PROCESS_MEMORY_COUNTERS_EX{};
    }
    return c;
}

}  // namespace

size_t Process::WorkingSet() const { return MemoryOf(m_process.Get()).WorkingSetSize; }
size_t Process::PrivateUsage() const { return MemoryOf(m_process.Get()).PrivateUsage; }
size_t Process::PagefileUsage() const { return MemoryOf(m_process.Get()).PagefileUsage; }

// ---- Windows of another process -------------------------------------------------------------

namespace {

struct Collect {
    DWORD pid;
    std::vector<HWND>* windows;
};

BOOL CALLBACK CollectVisible(HWND wnd, LPARAM param) {
    auto* data = reinterpret_cast<Collect*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(wnd, &pid);
    if (pid == data->pid && ::IsWindowVisible(wnd)) data->windows->push_back(wnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> VisibleTopWindows(DWORD pid) {
    std::vector<HWND> windows;
    // EnumWindows returns only after the last callback, so passing the address of a local is fine.
    Collect data{pid, &windows};
    ::EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&data));
    return windows;
}

// GetDlgItem looks at direct children only, so a control nested deeper does not count. The first
// match in enumeration order wins.
HWND FindTopWith(DWORD pid, int controlId) {
    for (HWND wnd : VisibleTopWindows(pid)) {
        if (::GetDlgItem(wnd, controlId)) return wnd;
    }
    return nullptr;
}

std::wstring WindowText(HWND wnd) {
    // Zeroed, so a window that does not answer in time yields an empty text. Longer texts are cut
    // to 4095 characters.
    wchar_t buf[4096] = {};
    // GetWindowText would not ask another process.
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(wnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, &ignored);
    return buf;
}

POINT CentreOf(HWND wnd) {
    RECT rc = {};
    ::GetWindowRect(wnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

AtCentre WhatIsAtCentre(HWND control, HWND* found) {
    HWND hit = ::WindowFromPoint(CentreOf(control));
    if (found) *found = hit;
    if (hit == control) return AtCentre::kControl;
    HWND dialog = ::GetParent(control);
    // The parent and the owner may be null, and so may the hit; without the test on hit, two nulls
    // would compare as equal.
    if (hit && hit == dialog) return AtCentre::kItsDialog;
    if (hit && hit == ::GetWindow(dialog, GW_OWNER)) return AtCentre::kItsFrame;
    return AtCentre::kAnother;
}

// ---- The real cursor and keyboard -----------------------------------------------------------

namespace {

void SendMouse(DWORD flags, LONG dx, LONG dy) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

// Normalised absolute coordinates that land exactly on the pixel (x = dx * width / 65536).
LONG Normalised(LONG value, int extent) {
    // Rounds up, because the system rounds down on the way back. Pixel 100 on a width of 1920
    // gives 3414, which maps back to 100; 3413 would land on 99. The product is 64-bit since value
    // * 65536 leaves 32 bits from 32768 on.
    return static_cast<LONG>((static_cast<long long>(value) * 65536 + extent - 1) / extent);
}

bool CursorAt(POINT screen) {
    POINT now = {};
    return ::GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
}

}  // namespace

void SendMouseButton(DWORD flags) { SendMouse(flags, 0, 0); }

void SendMouseButtonAt(DWORD flags, POINT screen) {
    // Move and button travel in one input event, so no other movement can come between them.
    // Absolute coordinates span the primary screen, hence its metrics.
    SendMouse(flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, Normalised(screen.x, ::GetSystemMetrics(SM_CXSCREEN)),
              Normalised(screen.y, ::GetSystemMetrics(SM_CYSCREEN)));
}

void SendAbsoluteMove(POINT screen) { SendMouseButtonAt(0, screen); }

void MoveCursorTo(POINT screen) {
    // SetCursorPos alone sends no mouse move, and would fight the window system's own move
    // loop while a window is dragged; it is only the fallback.
    SendAbsoluteMove(screen);
    if (!WaitUntil([&] { return CursorAt(screen); }, 300, 1)) ::SetCursorPos(screen.x, screen.y);
}

void ParkCursor() { MoveCursorTo(POINT{2, ::GetSystemMetrics(SM_CYSCREEN) - 3}); }

double ClickAt(POINT screen, ClickPace pace) {
    MoveCursorTo(screen);
    ::Sleep(pace.restMs);
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    ::Sleep(pace.holdMs);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    // SendInput only queues the release, so this is the moment it was sent, not when the target
    // handled it.
    return NowMs();
}

void SendKey(WORD vk, WORD scan, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

void TypeText(const std::wstring& text, DWORD pauseMs) {
    for (wchar_t c : text) {
        // With KEYEVENTF_UNICODE the scan field carries the character itself and the key code must
        // be 0, so the text does not depend on the keyboard layout.
        SendKey(0, c, KEYEVENTF_UNICODE);
        SendKey(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
        ::Sleep(pauseMs);
    }
}

// ---- Registry values that Wine reads when a process starts ----------------------------------

ScopedRegistryValue::ScopedRegistryValue(const std::wstring& key, const std::wstring& name, const std::wstring& value)
    : m_key(key), m_name(name) {
    // The registry counts bytes and the terminator belongs to the data: "ab" is stored as 6 bytes.
    Set(REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

ScopedRegistryValue::ScopedRegistryValue(const std::wstring& key, const std::wstring& name, DWORD value)
    : m_key(key), m_name(name) {
    Set(REG_DWORD, &value, sizeof(value));
}

// Tells three earlier states apart for the destructor: no key, a key without this value, and a
// value with its type and bytes. The first query only fetches the size.
void ScopedRegistryValue::Save() {
    HKEY key = nullptr;
    m_keyExisted = ::RegOpenKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (!m_keyExisted) return;
    DWORD size = 0;
    if (::RegQueryValueExW(key, m_name.c_str(), nullptr, &m_type, nullptr, &size) == ERROR_SUCCESS) {
        m_old.resize(size);
        m_had = ::RegQueryValueExW(key, m_name.c_str(), nullptr, &m_type, m_old.data(), &size) == ERROR_SUCCESS;
    }
    ::RegCloseKey(key);
}

void ScopedRegistryValue::Set(DWORD type, const void* data, DWORD size) {
    // Must come before RegCreateKeyExW, which creates a missing key; saved afterwards, the key
    // would seem to have been there all along.
    Save();
    HKEY h = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    m_ok = ::RegSetValueExW(h, m_name.c_str(), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    ::RegCloseKey(h);
}

ScopedRegistryValue::~ScopedRegistryValue() {
    // A key that was absent before is removed whole, together with the value set in it.
    if (!m_keyExisted) {
        ::RegDeleteKeyW(HKEY_CURRENT_USER, m_key.c_str());
        return;
    }
    HKEY h = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, KEY_WRITE, &h) != ERROR_SUCCESS) return;
    if (m_had) {
        ::RegSetValueExW(h, m_name.c_str(), 0, m_type, m_old.data(), static_cast<DWORD>(m_old.size()));
    } else {
        ::RegDeleteValueW(h, m_name.c_str());
    }
    ::RegCloseKey(h);
}

}  // namespace desktop
