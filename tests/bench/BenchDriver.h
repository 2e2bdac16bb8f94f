// Small pieces the benchmarks need to drive real programs under Wine: a clock, medians,
// child processes with their own environment, finding and waiting for windows, the real
// cursor and keyboard, and the table rows every benchmark prints.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "system/ExecCmd.h"
#include "tests/support/Desktop.h"

namespace bench {

// ---- Time and statistics ----------------------------------------------------------------

using desktop::NowMs;  // a monotonic clock in milliseconds
double Median(std::vector<double> values);
// The value below which a share p (0..1) of the values lie (nearest rank); 0 when empty.
double Percentile(std::vector<double> values, double p);

// ---- Paths ------------------------------------------------------------------------------

using desktop::WinePath;  // "/a/b" -> "Z:\a\b"
std::wstring TempFolder(const std::wstring& name);  // %TEMP%\wendrick-bench\<name>, made empty

// ---- Child processes --------------------------------------------------------------------

using Child = desktop::Process;

// Resident anonymous memory (the heap and other private pages, RssAnon) of the one process of
// our Wine prefix whose command line starts with `exePath`, read from the host's /proc; 0 when
// there is not exactly one. Wine reports no private bytes for another process.
size_t HostPrivateResident(const std::wstring& exePath);

// ---- Windows ----------------------------------------------------------------------------

using desktop::FindTopWith;  // a visible top-level window of pid holding a control of that id
using desktop::WindowText;   // WM_GETTEXT, also across processes
// Shown and painted: visible, its thread has handled a message after showing it, and neither
// the window nor any of its children has anything left to paint.
bool IsShownAndPainted(HWND wnd);
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs = 1) {
    return desktop::WaitUntil(condition, timeoutMs, stepMs);
}
// Ready to take a click on control `id` of dlg: dlg and the window owning it (a skinned pair's
// frame) shown, painted and enabled, one of them in the foreground, and the control itself
// the window under its centre.
bool ReadyForClick(HWND dlg, int id);

// ---- Input ------------------------------------------------------------------------------

using desktop::MoveCursorTo;
using desktop::ParkCursor;
// Moves there, presses and releases the left button; returns the clock at the release.
double ClickAt(POINT screen);
double ClickControl(HWND dlg, int id);
// Waits until the push button `id` of dlg is ready for a click, then clicks it, each input
// once the one before has taken effect (cursor there; button pushed and holding the capture);
// returns the clock at the release, or a negative value if it never became ready or never
// took the press.
double ClickWhenReady(HWND dlg, int id, DWORD timeoutMs);
// The same click on a push button of a window that does not take the foreground (a baseline's):
// the cursor there, the press and the release carrying the button's centre, the release once
// the button is pushed and holds the capture; the clock at the release, or negative.
double ClickButton(HWND button, DWORD timeoutMs);
// With TRUE, ClickWhenReady moves the cursor within the control before every press even when
// it already rests there (for the cause of presses the outcome prompt did not take).
void MoveBeforeEveryPress(bool move);
// With TRUE, ClickWhenReady sends a bare button-down and -up where the cursor rests, as it
// did before; by default both carry the control's centre (for the cause of presses lost).
void PressWhereTheCursorRests(bool bare);
void TypeText(const std::wstring& text);

// ---- Registry ---------------------------------------------------------------------------

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// HKCU\Control Panel\Desktop LogPixels for processes started from now on; the earlier state
// (after RemoveLogPixels, none: Wine's default, 96) comes back on destruction.
class ScopedLogPixels : public desktop::ScopedRegistryValue {
public:
    explicit ScopedLogPixels(DWORD dpi) : ScopedRegistryValue(kDesktopKey, L"LogPixels", dpi) {}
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
