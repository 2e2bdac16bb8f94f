// The figures of the tool benchmarks, one file each; every one prints its rows of the table.
#pragma once
#include <windows.h>

#include "tests/bench/ToolUnderTest.h"

namespace toolbench {

// Process start until the main window's first full frame on the screen, against the
// baseline dialogs (the one with the tool's libraries that decodes and draws its pictures
// decides); and, for the cause, one hide and show of the main content.
void RunStartup(const Setup& s, int rounds);
// A full repaint of the main window at one scale, against one BitBlt of a window that size.
void RunRepaint(const Setup& s, DWORD dpi, int samples);
// Each window from the click until its look is on the screen, against the pair floor (and
// the plain window), interleaved, at four scales; the feedback answer until the process ends.
void RunAppearance(const Setup& s, bool prompts, bool feedback);
// The first prompt of a fresh process against the pair floor's first pair in a fresh process.
void RunFirstPrompt(const Setup& s, DWORD dpi, int rounds);
// The main window's top strip on the screen while a prompt opens and closes.
void RunFlash(const Setup& s, DWORD dpi, int rounds);
// Memory over many prompts and creations, every step, and the creation's own latency.
void RunSession(const Setup& s, int prompts, int creations);

}  // namespace toolbench
