// Small pieces the benchmarks need to drive real programs under Wine: a clock, medians,
// child processes with their own environment, finding and waiting for windows, the real
// cursor and keyboard, and the table rows every benchmark prints.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "system/ExecCmd.h"

namespace bench {

// ---- Time and statistics ----------------------------------------------------------------

double NowMs();  // a monotonic clock in milliseconds
double Median(std::vector<double> values);
// The value below which a share p (0..1) of the values lie (nearest rank); 0 when empty.
double Percentile(std::vector<double> values, double p);

// ---- Paths ------------------------------------------------------------------------------

std::wstring WinePath(const char* unixPath);  // "/a/b" -> "Z:\a\b"
std::wstring TempFolder(const std::wstring& name);  // %TEMP%\wendrick-bench\<name>, made empty

// ---- Child processes --------------------------------------------------------------------

class Child {
public:
    Child() = default;
    ~Child() { Kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // commandLine as CreateProcessW takes it; env is applied over our own environment.
    bool Start(const std::wstring& commandLine, const EnvironmentOverrides& env, const std::wstring& cwd);
    DWORD Id() const { return m_pid; }
    bool Running() const;
    void Kill();
    size_t WorkingSet() const;    // bytes, 0 when unknown
    size_t PrivateBytes() const;  // bytes, 0 when unknown

private:
    HANDLE m_process = nullptr;
    DWORD m_pid = 0;
};

// Resident anonymous memory (the heap and other private pages, RssAnon) of the one process of
// our Wine prefix whose command line starts with `exePath`, read from the host's /proc; 0 when
// there is not exactly one. Wine reports no private bytes for another process.
size_t HostPrivateResident(const std::wstring& exePath);

// ---- Windows ----------------------------------------------------------------------------

// A visible top-level window of pid that holds a child control with this id.
HWND FindTopWith(DWORD pid, int controlId);
std::wstring TextOf(HWND wnd);  // WM_GETTEXT, also across processes
// Shown and painted: visible, its thread has handled a message after showing it, and neither
// the window nor any of its children has anything left to paint.
bool IsShownAndPainted(HWND wnd);
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs = 1);
// Ready to take a click on control `id` of dlg: dlg and the window owning it (a skinned pair's
// frame) shown, painted and enabled, one of them in the foreground, and the control itself
// the window under its centre.
bool ReadyForClick(HWND dlg, int id);

// ---- Input ------------------------------------------------------------------------------

void MoveCursorTo(POINT screen);
void ParkCursor();
// Moves there, presses and releases the left button; returns the clock at the release.
double ClickAt(POINT screen);
double ClickControl(HWND dlg, int id);
// Waits until the push button `id` of dlg is ready for a click, then clicks it, each input
// once the one before has taken effect (cursor there; button pushed and holding the capture);
// returns the clock at the release, or a negative value if it never became ready or never
// took the press.
double ClickWhenReady(HWND dlg, int id, DWORD timeoutMs);
// With TRUE, ClickWhenReady moves the cursor within the control before every press even when
// it already rests there (for the cause of presses the outcome prompt did not take).
void MoveBeforeEveryPress(bool move);
// With TRUE, ClickWhenReady sends a bare button-down and -up where the cursor rests, as it
// did before; by default both carry the control's centre (for the cause of presses lost).
void PressWhereTheCursorRests(bool bare);
void TypeText(const std::wstring& text);

// ---- Registry ---------------------------------------------------------------------------

// HKCU\Control Panel\Desktop LogPixels for processes started from now on; the value is
// removed again (Wine's default, 96) on destruction.
class ScopedLogPixels {
public:
    explicit ScopedLogPixels(DWORD dpi);
    ~ScopedLogPixels();
    ScopedLogPixels(const ScopedLogPixels&) = delete;
    ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
};
void RemoveLogPixels();

// ---- Output -----------------------------------------------------------------------------

// One row of the table: | figure | measured | baseline | ratio | target | met |
void PrintRow(const std::string& figure, const std::string& measured, const std::string& baseline,
              const std::string& ratio, const std::string& target, const std::string& met);
std::string Fixed(double value, int decimals);
std::string Ms(double value);   // "12.3 ms"
std::string MiB(double bytes);  // "1.23 MiB"
void Note(const std::string& text);  // a line for the log of the run, on standard error

}  // namespace bench
