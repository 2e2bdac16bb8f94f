// The tool under test as the tool benchmarks lay it out: its folder with the test build's exe
// and feedback library, the stand-ins' settings, and starting it or a baseline program.
#pragma once
#include <windows.h>

#include <string>

#include "system/ExecCmd.h"
#include "tests/bench/BenchDriver.h"

namespace toolbench {

constexpr int kBaselineTextId = 1001;  // the baseline dialog's static text

struct Setup {
    std::wstring work;       // fake PowerShell output and records, feedback record
    std::wstring toolDir;    // the test build's exe and feedback library
    std::wstring toolExe;
    std::wstring baselineExe;
    std::wstring baselineLibsExe;
    std::wstring pairExe;    // the pair floor
    EnvironmentOverrides env;
};

bool Prepare(Setup* s);

// The main window: the content with the create button, its frame shown too.
HWND FindMainWindow(DWORD pid);
// Starts the tool and waits until its main window is shown and painted; returns it.
HWND StartTool(const Setup& s, bench::Child* tool, double* elapsedMs);
// Starts a baseline program and waits until its window (holding kBaselineTextId) is shown
// and painted; returns it.
HWND StartBaseline(const Setup& s, const std::wstring& exe, const std::wstring& args, bench::Child* child,
                   double* elapsedMs);

}  // namespace toolbench
