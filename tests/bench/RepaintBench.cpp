// A full repaint of the main window at 96, 120, 144 and 192 DPI, against a window of the same
// size in another process whose repaint is one BitBlt; and, for the cause, each window's part.
#include <memory>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/bench/ToolDriver.h"
#include "tests/bench/ToolFigures.h"

namespace toolbench {

namespace {

double TimedRedraw(HWND wnd) {
    const double start = NowMs();
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return NowMs() - start;
}

int CountVisibleChildren(HWND wnd) {
    int n = 0;
    for (HWND c = ::GetWindow(wnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) n += ::IsWindowVisible(c) ? 1 : 0;
    return n;
}

// What each button adds to the full repaint: the full repaint with that one button hidden,
// against all shown, alternating (15 pairs each). A button's share of the whole can differ
// from its redraw alone: the whole repaint paints the windows one after another.
std::string WithoutEachButton(HWND main) {
    const int ids[] = {IDC_BTN_CREATE, IDC_BTN_MORE_TOOLS};
    std::string line = "full repaint with one button hidden:";
    for (int id : ids) {
        HWND button = ::GetDlgItem(main, id);
        if (!button || !::IsWindowVisible(button)) continue;
        std::vector<double> with, without;
        for (int i = 0; i < 15; ++i) {
            with.push_back(TimedRedraw(main));
            ::ShowWindow(button, SW_HIDE);
            without.push_back(TimedRedraw(main));
            ::ShowWindow(button, SW_SHOWNA);
        }
        TimedRedraw(main);
        const double saved = bench::Median(with) - bench::Median(without);
        line += " " + std::to_string(id) + " hidden " + bench::Ms(bench::Median(without)) + " (all shown " +
                bench::Ms(bench::Median(with)) + ", the button adds " + bench::Ms(saved) + ");";
    }
    return line;
}

}  // namespace

void RunRepaint(const Setup& s, DWORD dpi, int samples) {
    std::unique_ptr<bench::ScopedLogPixels> logPixels;
    if (dpi != 96) logPixels = std::make_unique<bench::ScopedLogPixels>(dpi);
    Child tool, baseline;
    HWND main = StartTool(s, &tool, nullptr);
    if (!main) {  // a shared machine can stall one start; one more try
        tool.Kill();
        main = StartTool(s, &tool, nullptr);
    }
    const std::string figure = "Full repaint of the main window at " + std::to_string(dpi) + " DPI";
    if (!main) {
        bench::PrintRow(figure, "tool did not start", "", "", "", "no");
        return;
    }
    ::Sleep(1500);  // past the update check
    bench::ParkCursor();
    RECT client = {};
    ::GetClientRect(main, &client);
    const int w = client.right, h = client.bottom;
    HWND blit = StartBaseline(s, s.baselineExe, L" blit " + std::to_wstring(w) + L" " + std::to_wstring(h), &baseline, nullptr);
    if (!blit) {
        bench::PrintRow(figure, "baseline did not start", "", "", "", "no");
        return;
    }
    RECT bc = {};
    ::GetClientRect(blit, &bc);
    std::vector<double> toolMs, blitMs;
    for (int i = -5; i < samples; ++i) {  // the first rounds warm up and are not counted
        const bool toolFirst = (i & 1) == 0;
        double t = 0, b = 0;
        if (toolFirst) {
            t = TimedRedraw(main);
            b = TimedRedraw(blit);
        } else {
            b = TimedRedraw(blit);
            t = TimedRedraw(main);
        }
        if (i >= 0) {
            toolMs.push_back(t);
            blitMs.push_back(b);
        }
    }
    // Where the time goes: the content alone, then each child alone.
    std::vector<double> own;
    for (int i = 0; i < 15; ++i) {
        const double start = NowMs();
        ::RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
        own.push_back(NowMs() - start);
    }
    std::string parts = "content alone " + bench::Ms(bench::Median(own));
    double sum = bench::Median(own);
    for (HWND c = ::GetWindow(main, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c)) continue;
        std::vector<double> one;
        for (int i = 0; i < 15; ++i) one.push_back(TimedRedraw(c));
        parts += ", " + std::to_string(::GetDlgCtrlID(c)) + " " + bench::Ms(bench::Median(one));
        sum += bench::Median(one);
    }
    bench::Note("repaint at " + std::to_string(dpi) + " DPI by window: " + parts + "; sum " + bench::Ms(sum));
    bench::Note("repaint at " + std::to_string(dpi) + " DPI: " + WithoutEachButton(main));
    // The repaint really ran: nothing is left to paint.
    const bool painted = bench::IsShownAndPainted(main);
    const double t = bench::Median(toolMs), b = bench::Median(blitMs);
    bench::Note("repaint at " + std::to_string(dpi) + " DPI: client " + std::to_string(w) + "x" + std::to_string(h) +
                ", " + std::to_string(CountVisibleChildren(main)) + " child windows; baseline client " +
                std::to_string(bc.right) + "x" + std::to_string(bc.bottom));
    bench::PrintRow(figure + " (" + std::to_string(w) + "x" + std::to_string(h) + " client, median of " +
                        std::to_string(samples) + ")",
                    MedianAndP90(toolMs), MedianAndP90(blitMs) + " (one BitBlt)", bench::Fixed(b > 0 ? t / b : 0, 1) + "x",
                    "median <= 16.7 ms, p90 <= 20 ms",
                    !painted ? "no (not repainted)" : t <= kFrameMs && bench::Percentile(toolMs, 0.9) <= 20.0 ? "yes" : "no");
}

}  // namespace toolbench
