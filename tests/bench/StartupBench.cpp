// Start-up: process start until the main window's first full frame is on the screen, against
// three baselines with the tool's manifest, the order rotating each round: the one-dialog
// program, the one that first starts the tool's libraries, and the one that also decodes and
// draws the 7 pictures of the tool's first paint through GDI+ (which decides). Each window is
// timed by its pixels, as every window of the benchmarks.
#include <string>
#include <vector>

#include "tests/bench/ScreenLook.h"
#include "tests/bench/ToolDriver.h"
#include "tests/bench/ToolFigures.h"
#include "tests/support/ToolUnderTest.h"

namespace toolbench {

namespace {

// What one hide and show of the main content costs (the re-show that keeps it above its frame
// runs twice at start-up): the two calls, and the two calls until everything is painted again.
void ReportReshow(const Setup& s) {
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    if (!main) return;
    bench::ParkCursor();
    std::vector<double> calls, painted;
    for (int i = -2; i < 15; ++i) {
        const double start = NowMs();
        ::ShowWindow(main, SW_HIDE);
        ::ShowWindow(main, SW_SHOWNA);
        const double shown = NowMs();
        bench::WaitUntil([&] { return bench::IsShownAndPainted(main); }, 5000);
        if (i >= 0) {
            calls.push_back(shown - start);
            painted.push_back(NowMs() - start);
        }
    }
    tool.Kill();
    bench::PrintRow("(Start-up, for the cause: one hide and show of the main content from another process, as the "
                    "re-show above the frame does once at start-up; median of 15)",
                    MedianAndP90(calls) + " the two calls", MedianAndP90(painted) + " until painted again", "", "report", "");
}

struct Program {
    const char* name;
    ScreenLook look;
    std::vector<double> pixels, state;  // until the first full frame; until shown and painted
    int failed = 0;
};

bool Launch(const Setup& s, int which, Child* child) {
    if (which == 0) return tool::Start(child, s.toolExe, s.env, s.work);
    const std::wstring exe = which == 1 ? s.baselineExe : s.baselineLibsExe;
    return child->Start(Quoted(exe) + (which == 3 ? L" pictures" : L""), s.env, s.work);
}

HWND ShownWindow(int which, const Child& child) {
    HWND wnd = which == 0 ? FindMainWindow(child.Id()) : bench::FindTopWith(child.Id(), kBaselineTextId);
    return bench::IsShownAndPainted(wnd) ? wnd : nullptr;
}

// The tool's main window stands in its frame, which holds the content.
RECT AreaOf(HWND wnd) {
    HWND frame = ::GetWindow(wnd, GW_OWNER);
    RECT rc = {};
    ::GetWindowRect(frame && ::IsWindowVisible(frame) ? frame : wnd, &rc);
    return rc;
}

// One start of program `which`: its first full frame by pixels (once its look is learned) and
// its window shown and painted; false when either did not come.
bool TimedStart(const Setup& s, int which, Program* p, bool learn) {
    if (!learn) WipeArea(p->look.area);
    const std::vector<uint32_t> before = learn ? std::vector<uint32_t>() : CaptureStill(p->look.area, 1000);
    Child child;
    const double start = NowMs();
    if (!Launch(s, which, &child)) return false;
    const double onScreen = learn ? 0 : WaitForLook(p->look, before, 30000);
    HWND wnd = nullptr;
    const bool shown = bench::WaitUntil([&] { return !child.Running() || (wnd = ShownWindow(which, child)) != nullptr; },
                                        30000) && wnd;
    const double state = NowMs() - start;
    if (learn && shown) {
        ::Sleep(1500);  // past the tool's update check
        p->look.Learn(AreaOf(wnd));
    }
    child.Kill();
    if (learn) return shown && p->look.Known();
    if (!shown || onScreen < 0) {
        bench::Note(std::string("start-up: ") + p->name + (shown ? " never showed its look on the screen" : " not shown"));
        return false;
    }
    p->pixels.push_back(onScreen - start);
    p->state.push_back(state);
    return true;
}

}  // namespace

void RunStartup(const Setup& s, int rounds) {
    constexpr int kPrograms = 4;
    Program programs[kPrograms] = {{"the tool"}, {"the one-dialog program"}, {"the libraries dialog"},
                                   {"the pictures dialog"}};
    for (int k = 0; k < kPrograms; ++k)  // learns each look; warms the caches
        if (!TimedStart(s, k, &programs[k], true)) {
            bench::PrintRow("Start-up", std::string(programs[k].name) + " did not start", "", "", "", "no");
            return;
        }
    for (int i = 0; i < rounds; ++i)
        for (int k = 0; k < kPrograms; ++k) {
            const int which = (i + k) % kPrograms;
            if (!TimedStart(s, which, &programs[which], false)) ++programs[which].failed;
        }
    const Program &tool = programs[0], &pictures = programs[3];
    const double t = bench::Median(tool.pixels), p = bench::Median(pictures.pixels);
    const double ratio = p > 0 ? t / p : 0;
    const int failures = tool.failed + pictures.failed;
    bench::Note("start-up: " + std::to_string(tool.pixels.size()) + " tool runs, " + std::to_string(tool.failed) +
                " failed; shown and painted by the window's state after " + MedianAndP90(tool.state));
    bench::PrintRow("Start-up: process start until the main window's first full frame on the screen (median of " +
                        std::to_string(tool.pixels.size()) + ")",
                    MedianAndP90(tool.pixels),
                    MedianAndP90(pictures.pixels) + " (one dialog that first starts the tool's libraries and decodes and "
                                                    "draws the 7 first-paint pictures through GDI+; the tool's manifest)",
                    bench::Fixed(ratio, 2) + "x", "<= 1.20x",
                    failures ? "no (" + std::to_string(failures) + " runs failed)" : ratio <= 1.2 ? "yes" : "no");
    for (int k : {2, 1}) {
        const double b = bench::Median(programs[k].pixels);
        bench::PrintRow(std::string("(Start-up, for the cause: against ") + programs[k].name +
                            (k == 2 ? ", no pictures)" : ", without the tool's libraries)"),
                        bench::Ms(t), MedianAndP90(programs[k].pixels), bench::Fixed(b > 0 ? t / b : 0, 2) + "x", "report",
                        "");
    }
    bench::PrintRow("(Start-up, for the cause: until shown and painted by the window's state, the tool against the "
                    "pictures dialog)",
                    MedianAndP90(tool.state), MedianAndP90(pictures.state),
                    bench::Fixed(bench::Median(pictures.state) > 0 ? bench::Median(tool.state) / bench::Median(pictures.state) : 0, 2) + "x",
                    "report", "");
    ReportReshow(s);
}

}  // namespace toolbench
