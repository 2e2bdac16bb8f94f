// Small pieces the benchmarks need to drive real programs under Wine: a clock, medians,
// child processes with their own environment, finding and waiting for windows, the real
// cursor and keyboard (the tool's own clicks are tests/support/ToolUnderTest's), and the table
// rows every benchmark prints.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "system/ExecCmd.h"
#include "tests/support/Desktop.h"
#include "tests/support/ToolUnderTest.h"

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
using tool::IsShownAndPainted;
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs = 1) {
    return desktop::WaitUntil(condition, timeoutMs, stepMs);
}
using tool::ReadyForClick;

// ---- Input ------------------------------------------------------------------------------

using desktop::MoveCursorTo;
using desktop::ParkCursor;
// Moves there, presses and releases the left button; returns the clock at the release.
inline double ClickAt(POINT screen) { return tool::ClickAt(screen, tool::kQuick); }
inline double ClickControl(HWND dlg, int id) { return tool::ClickControl(dlg, id, tool::kQuick); }
// tool::ClickWhenReady, saying in the run's log why a click was slow or lost.
double ClickWhenReady(HWND dlg, int id, DWORD timeoutMs);
using tool::ClickButton;
using tool::MoveBeforeEveryPress;
using tool::PressWhereTheCursorRests;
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
using desktop::Fixed;
using desktop::Ms;  // "12.3 ms"
std::string MiB(double bytes);  // "1.23 MiB"
void Note(const std::string& text);  // a line for the log of the run, on standard error

}  // namespace bench
