// Driving real programs on the desktop as a user would, for the end-to-end tests and the
// benchmarks alike: a clock, paths of the host's files, child processes, the windows of
// another process, and the real cursor and keyboard (SendInput, so every message a user's
// input causes arrives).
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Handle.h"
#include "system/ExecCmd.h"

namespace desktop {

// ---- Time -----------------------------------------------------------------------------------

double NowMs();  // a monotonic clock in milliseconds
// Checks `condition` every stepMs until it holds (true) or timeoutMs have passed (false).
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs);
std::string Fixed(double value, int decimals);
std::string Ms(double value);  // "12.3 ms", "4.56 ms" below ten

// ---- Paths ----------------------------------------------------------------------------------

std::wstring WinePath(const char* unixPath);  // "/a/b" -> "Z:\a\b"

// ---- Child processes ------------------------------------------------------------------------

class Process {
public:
    Process() = default;
    ~Process() { Kill(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // commandLine as CreateProcessW takes it; env is applied over our own environment; cwd ""
    // for our own current folder.
    bool Start(const std::wstring& commandLine, const EnvironmentOverrides& env, const std::wstring& cwd);
    DWORD Id() const { return m_pid; }
    HANDLE Handle() const { return m_process.Get(); }
    bool Running() const;
    // True when the process ended within timeoutMs; *exitCode gets its exit status.
    bool WaitExit(DWORD timeoutMs, DWORD* exitCode);
    void Kill();
    // The process's memory now, in bytes (0 when unknown). Wine reports no private usage for
    // another process; its page-file usage is the private (data) size there.
    size_t WorkingSet() const;
    size_t PrivateUsage() const;
    size_t PagefileUsage() const;

private:
    fw::UniqueHandle m_process;
    DWORD m_pid = 0;
};

// ---- Windows of another process -------------------------------------------------------------

std::vector<HWND> VisibleTopWindows(DWORD pid);
// A visible top-level window of pid that holds a child control with this id.
HWND FindTopWith(DWORD pid, int controlId);
std::wstring WindowText(HWND wnd);  // WM_GETTEXT, which is carried across processes
POINT CentreOf(HWND wnd);           // of its window rectangle, on the screen
// Which window the system finds at the centre of `control`: the control, its dialog, the
// dialog's owner (a pair's frame), or another window (`found`, when asked for).
enum class AtCentre { kControl, kItsDialog, kItsFrame, kAnother };
AtCentre WhatIsAtCentre(HWND control, HWND* found = nullptr);

// ---- The real cursor and keyboard -----------------------------------------------------------

// A real mouse move (the window under the cursor gets its WM_MOUSEMOVE); returns once the
// system reports the cursor there, putting it there itself if the move does not arrive.
void MoveCursorTo(POINT screen);
void ParkCursor();  // a corner of the screen where no window of the tool stands

// How long a click rests on its spot before the press, and holds the button down.
struct ClickPace {
    DWORD restMs;
    DWORD holdMs;
};
// Moves there, presses and releases the left button; returns the clock at the release.
double ClickAt(POINT screen, ClickPace pace);
void SendMouseButton(DWORD flags);          // MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP
void SendAbsoluteMove(POINT screen);        // one move event only, without waiting
// A button event and an absolute move to `screen` in one input, so the event lands there even
// when the window system puts the cursor back where it rested a moment ago.
void SendMouseButtonAt(DWORD flags, POINT screen);
void SendKey(WORD vk, WORD scan, DWORD flags);
// Unicode key events to the focused window, one character every pauseMs.
void TypeText(const std::wstring& text, DWORD pauseMs);

// ---- Registry values that Wine reads when a process starts ----------------------------------

// Sets a string or DWORD value under HKEY_CURRENT_USER and puts the old state back on destruction.
class ScopedRegistryValue {
public:
    ScopedRegistryValue(const std::wstring& key, const std::wstring& name, const std::wstring& value);
    ScopedRegistryValue(const std::wstring& key, const std::wstring& name, DWORD value);
    ~ScopedRegistryValue();
    ScopedRegistryValue(const ScopedRegistryValue&) = delete;
    ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;
    bool Ok() const { return m_ok; }

private:
    void Save();
    void Set(DWORD type, const void* data, DWORD size);
    std::wstring m_key;
    std::wstring m_name;
    bool m_ok = false;
    bool m_had = false;
    bool m_keyExisted = false;
    DWORD m_type = 0;
    std::vector<BYTE> m_old;
};

}  // namespace desktop
