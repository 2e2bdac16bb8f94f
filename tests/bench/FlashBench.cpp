// The main window's top strip (which no prompt covers) on the screen while a prompt opens and
// closes: a flash of the main window shows as pixels away from its settled look.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "res/Texts.h"
#include "res/resource.h"
#include "tests/bench/ScreenLook.h"
#include "tests/bench/ToolDriver.h"
#include "tests/bench/ToolFigures.h"

namespace toolbench {

namespace {

// Watches the strip from another thread: the lowest share of its settled pixels, and how long
// it stood below 97% of them (the frame's picture where the content should stand still matches
// about 90% of the content's strip: the threshold must sit above that).
constexpr double kSettledShare = 0.97;

struct StripWatch {
    RECT strip;
    std::vector<uint32_t> settled;
    volatile bool stop = false;
    double lowest = 1.0, belowMs = 0, latest = 0;
    volatile LONG captures = 0;
    HANDLE thread = nullptr;

    static DWORD WINAPI Run(LPVOID p) {
        auto* w = static_cast<StripWatch*>(p);
        double belowSince = -1;
        while (!w->stop) {
            const double match = AlikeShare(w->settled, CaptureArea(w->strip));
            const double now = NowMs();
            w->lowest = std::min(w->lowest, match);
            w->latest = match;
            if (match < kSettledShare && belowSince < 0) belowSince = now;
            if (match >= kSettledShare && belowSince >= 0) {
                w->belowMs += now - belowSince;
                belowSince = -1;
            }
            ::InterlockedIncrement(&w->captures);
        }
        if (belowSince >= 0) w->belowMs += NowMs() - belowSince;
        return 0;
    }
    void Start() { thread = ::CreateThread(nullptr, 0, Run, this, 0, nullptr); }
    // Until a capture made from now on matches the settled strip again (at most 5 s), then stops.
    void StopWhenSettled() {
        const LONG from = captures;
        bench::WaitUntil([&] { return captures > from + 1 && latest >= kSettledShare; }, 5000);
        stop = true;
        if (thread) {
            ::WaitForSingleObject(thread, INFINITE);
            ::CloseHandle(thread);
        }
    }
};

}  // namespace

// The main window's top strip (which no prompt covers) through `rounds` empty-name prompts,
// from the create click until the prompt is up, and from its button's click until it is gone.
void RunFlash(const Setup& s, DWORD dpi, int rounds) {
    std::unique_ptr<bench::ScopedLogPixels> logPixels;
    if (dpi != 96) logPixels = std::make_unique<bench::ScopedLogPixels>(dpi);
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    if (!main) {
        bench::PrintRow("Main window's flash at " + std::to_string(dpi) + " DPI", "tool did not start", "", "", "", "no");
        return;
    }
    ::Sleep(1500);  // past the update check
    WaitToolRanItsQueue(main);
    RECT content = {};
    ::GetWindowRect(main, &content);
    const RECT strip{content.left, content.top, content.right, content.top + LONG(100 * ScaleOf(dpi))};
    const std::vector<uint32_t> settled = CaptureArea(strip);
    Driver d{tool, Clicks::WhenReady, {}};
    std::vector<double> openLowest, closeLowest, openBelow, closeBelow;
    int failed = 0;
    for (int i = 0; i < rounds; ++i) {
        SetFieldText(main, IDC_EDIT_SSID, L"");
        StripWatch open{strip, settled};
        open.Start();
        HWND prompt = d.CreateClickShows(main, texts::kEnterSsid, "flash");
        if (prompt) bench::WaitUntil([&] { return PairShownAndPainted(prompt); }, 5000);
        WaitToolRanItsQueue(main);
        open.StopWhenSettled();
        if (!prompt) {
            ++failed;
            continue;
        }
        StripWatch close{strip, settled};
        close.Start();
        if (!d.ClosePrompt(prompt, "flash")) ++failed;
        WaitToolRanItsQueue(main);
        close.StopWhenSettled();
        openLowest.push_back(open.lowest * 100);
        openBelow.push_back(open.belowMs);
        closeLowest.push_back(close.lowest * 100);
        closeBelow.push_back(close.belowMs);
    }
    auto row = [&](const std::string& when, const std::vector<double>& lowest, const std::vector<double>& below) {
        int flashes = 0;
        for (double b : lowest) flashes += b < kSettledShare * 100 ? 1 : 0;
        bench::PrintRow("Main window's flash at " + std::to_string(dpi) + " DPI: " + when + " (its top strip " +
                            SizeText(SIZE{strip.right - strip.left, strip.bottom - strip.top}) + " on the screen, " +
                            std::to_string(lowest.size()) + " empty-name prompts)",
                        "lowest share of its settled pixels: median " + bench::Fixed(bench::Median(lowest), 1) + "%, least " +
                            bench::Fixed(lowest.empty() ? 0 : *std::min_element(lowest.begin(), lowest.end()), 1) + "%",
                        "below 97%: in " + std::to_string(flashes) + " of " + std::to_string(lowest.size()) +
                            " rounds, median " + bench::Ms(bench::Median(below)),
                        "", "never below 97%", failed || lowest.empty() ? "no (" + std::to_string(failed) + " failed)" : flashes ? "no" : "yes");
    };
    row("a prompt opening", openLowest, openBelow);
    row("a prompt closing", closeLowest, closeBelow);
}

}  // namespace toolbench
