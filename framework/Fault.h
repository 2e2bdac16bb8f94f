// An exception that reaches a window procedure must never unwind through the window system's
// frames: the procedures catch it, report it here and let the message take its default course,
// so the window stays alive. The framework writes no log itself; the application installs the
// reporter that does.
#pragma once
#include <windows.h>

namespace fw {

// Told the window and the message whose handler threw.
using FaultReporter = void (*)(HWND window, UINT msg);

// Installs the reporter (null: none) and returns the one it replaces.
FaultReporter SetFaultReporter(FaultReporter reporter);

// Called from the procedures' catch blocks; never throws.
void ReportFault(HWND window, UINT msg) noexcept;

}  // namespace fw
