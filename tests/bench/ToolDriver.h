// Driving the tool's windows for the tool benchmarks: clicks made when a window is ready, the
// log of a step that failed, waits for a skinned pair to be shown, and the scales.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/bench/BenchDriver.h"
#include "tests/bench/ToolUnderTest.h"

namespace toolbench {

using bench::Child;
using bench::NowMs;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kPauseMs = 500.0;  // the command runner's pause after each read piece

std::wstring Quoted(const std::wstring& path);
// "12.3 ms (p90 14.1 ms)"
std::string MedianAndP90(const std::vector<double>& values);

float ScaleOf(DWORD dpi);
SIZE FrameSizeAt(DWORD dpi, int w, int h);
std::string SizeText(SIZE sz);
std::string RectText(const RECT& r);
bool Overlap(const RECT& a, const RECT& b);

// The fake run straight through cmd /C as the tool runs it (native interpreter, output on a
// pipe), read without pauses; returns the time and the number of read pieces.
double RunFakeDirectly(const Setup& s, const std::wstring& script, int* pieces);

HWND WaitPromptWith(DWORD pid, const std::wstring& text, DWORD timeoutMs);
// Where a click stood when it was made, for the log of a step that failed.
std::string ClickState(HWND dlg, int id);
// The process's visible top-level windows, for the log of a step that failed.
std::string WindowsOf(DWORD pid);

// How the driver clicks: when the window is ready for it (the bench), or as soon as the
// window is shown and painted (the former driver, kept to show what that loses).
enum class Clicks { WhenReady, AsSoonAsShown };

struct Driver {
    const Child& tool;
    Clicks mode;
    std::vector<std::string> lost;  // one line per failed step

    double Click(HWND dlg, int id, std::string* stateAtClick);
    void Lose(const std::string& step, const std::string& stateAtClick);
    // Clicks the prompt's first button and waits until the pair is gone (AsSoonAsShown: hidden).
    bool ClosePrompt(HWND prompt, const std::string& what);
    // Clicks the create button and waits for the prompt with `text`.
    HWND CreateClickShows(HWND main, const std::wstring& text, const std::string& what, double* clickedAt = nullptr);
};

bool TypeInto(HWND main, int id, const std::wstring& text);
void SetFieldText(HWND main, int id, const wchar_t* text);

// Which of the conditions of being shown and painted hold, for the log of a wait that failed.
std::string PaintState(HWND wnd);
// A skinned pair shown and painted: the content, and the frame that owns it.
bool PairShownAndPainted(HWND content);
// The window of the tool holding control `id` (and, when given, that text in it), once it and
// its frame are shown and painted; null after the timeout. *seenAt: the clock when it was
// first seen visible.
HWND WaitAppeared(DWORD pid, int id, const std::wstring& text, DWORD timeoutMs, double* seenAt = nullptr);
bool BringToFront(HWND wnd);
// A click on control `id` of the tool's window `wnd` once it is ready, the window put in front.
double ClickInFront(HWND wnd, int id, std::string* state);
// The tool's thread has run what was queued before.
void WaitToolRanItsQueue(HWND wnd);

}  // namespace toolbench
