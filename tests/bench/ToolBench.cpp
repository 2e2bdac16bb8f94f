// Benchmarks of the real TovrinWendrick.exe under Wine, each against a baseline measured in
// the same run, the two alternating; one file per figure:
//   startup     StartupBench.cpp     process start until the first full frame on the screen
//   repaint     RepaintBench.cpp     a full repaint of the main window at four scales
//   appearance  AppearanceBench.cpp  each window from its click until its look is on the screen,
//                                    against the pair floor; the first prompt of a fresh process;
//                                    the feedback answer until the process ends
//   flash       FlashBench.cpp       the main window's top strip while a prompt opens and closes
//   session     SessionBench.cpp     memory, every step, the creation's own latency
// The modes that found causes are ToolCauses.cpp's. Prints rows of the benchmark table on
// standard output, progress on standard error.
#include <windows.h>

#include <string>

#include "tests/bench/BenchDriver.h"
#include "tests/bench/ToolFigures.h"
#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
    using namespace toolbench;
    ::SetProcessDPIAware();
    bench::RemoveLogPixels();
    Setup setup;
    if (!Prepare(&setup)) {
        bench::Note("could not lay out the tool folder");
        return 1;
    }
    constexpr DWORD kScales[] = {96, 120, 144, 192};
    for (int i = 1; i < argc; ++i) {
        const std::string what = argv[i];
        if (what == "startup") RunStartup(setup, 15);
        else if (what == "repaint") {
            for (DWORD dpi : kScales) RunRepaint(setup, dpi, dpi == 96 ? 100 : 40);
        } else if (what == "session") RunSession(setup, 1000, 100);
        else if (what == "appearance") {
            RunFirstPrompt(setup, 96, 7);
            RunAppearance(setup, true, true);
        } else if (what == "appearance-prompts") RunAppearance(setup, true, false);
        else if (what == "appearance-feedback") RunAppearance(setup, false, true);
        else if (what == "first-prompt") RunFirstPrompt(setup, 96, 7);
        else if (what == "flash") {
            for (DWORD dpi : kScales) RunFlash(setup, dpi, 10);
        } else bench::Note("unknown benchmark " + what);
    }
    testsupport::RemoveTree(setup.toolDir);
    testsupport::RemoveTree(setup.work);
    return 0;
}
