// For the causes, not figures of the table: the tool benchmarks' modes that found where time
// or a step went.
//   race            quick clicks 0 to 45 ms after a window shows, against clicks when ready
//   trace           one start with Wine's message trace on
//   spawn           the tool's command line started many times from a thread here
//   session-short   the session with 60 prompts and 6 creations, a quick check of its steps
//   creations, creations-move
//                   300 creations, pressing without or with a move onto the button first
// Prints rows of the benchmark table on standard output, progress on standard error.
#include <windows.h>

#include <string>
#include <vector>

#include "res/Texts.h"
#include "res/resource.h"
#include "tests/bench/ToolDriver.h"
#include "tests/bench/ToolFigures.h"
#include "tests/support/Desktop.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace toolbench;

// One start with Wine's message trace on (WINEDEBUG=+message in its environment), for counting
// what the start-up sends and paints; the trace goes to standard error. Not timed.
void RunTrace(const Setup& s) {
    Setup traced = s;
    traced.env.push_back({L"WINEDEBUG", L"+message"});
    Child tool;
    HWND main = StartTool(traced, &tool, nullptr);
    ::Sleep(500);
    bench::Note(std::string("trace: main window ") + (main ? "shown and painted" : "not shown"));

    tool.Kill();
}

struct SpawnJob {
    const Setup* s;
    std::wstring script;
    double ms;
};

DWORD WINAPI SpawnThread(LPVOID p) {
    auto* j = static_cast<SpawnJob*>(p);
    int pieces = 0;
    j->ms = RunFakeDirectly(*j->s, j->script, &pieces);
    return 0;
}

// For the cause of a creation that could not run its command: the same command line started
// from here, on a thread of its own as the tool's job does, many times.
void RunSpawn(const Setup& s, int runs) {
    const std::wstring script = s.work + L"\\baseline.ps1";
    testsupport::WriteBytes(script, "# stand-in script\r\n");
    SpawnJob job{&s, script, 0};
    int failed = 0;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        HANDLE thread = ::CreateThread(nullptr, 0, SpawnThread, &job, 0, nullptr);
        ::WaitForSingleObject(thread, INFINITE);
        ::CloseHandle(thread);
        if (job.ms < 0) ++failed;
        else times.push_back(job.ms);
    }
    bench::PrintRow("(Session, for the cause: cmd /C powershell started " + std::to_string(runs) +
                        " times from a thread of the driver, file-system redirection off)",
                    std::to_string(failed) + " could not be started", MedianAndP90(times) + " each", "", "report", "");
}

// A click with no rest before it: move, press, release `pressMs` later.
void QuickClick(HWND dlg, int id, DWORD pressMs) {
    desktop::ClickAt(desktop::CentreOf(::GetDlgItem(dlg, id)), desktop::ClickPace{0, pressMs});
}

// For the cause of the steps the former driver lost: clicks made a few milliseconds after a
// window first shows (the prompt's button after its content appears; the create button after
// the prompt disappears), the delay swept from 0 to 45 ms, against clicks made when ready.
void RunRace(const Setup& s, DWORD dpi, int rounds) {
    std::unique_ptr<bench::ScopedLogPixels> logPixels;
    if (dpi != 96) logPixels = std::make_unique<bench::ScopedLogPixels>(dpi);
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    if (!main) {
        bench::PrintRow("(Driver, for the cause: clicks right after a window shows)", "tool did not start", "", "", "", "");
        return;
    }
    const DWORD pid = tool.Id();
    Driver ready{tool, Clicks::WhenReady, {}};
    auto visiblePrompt = [&] { return bench::FindTopWith(pid, IDC_PROMPT_MESSAGE); };
    constexpr int kBuckets = 10, kStepMs = 5;
    int closeLost[kBuckets] = {}, createLost[kBuckets] = {}, tries[kBuckets] = {};
    int stuck = 0;
    for (int i = 0; i < rounds; ++i) {
        const int bucket = i % kBuckets;
        ++tries[bucket];
        // The prompt's button, right after its content first shows.
        std::string unused;
        if (ready.Click(main, IDC_BTN_CREATE, &unused) < 0) { ++stuck; continue; }
        HWND prompt = nullptr;
        if (!bench::WaitUntil([&] { return (prompt = visiblePrompt()) != nullptr; }, 10000)) { ++stuck; continue; }
        ::Sleep(static_cast<DWORD>(bucket * kStepMs));
        const std::string closeState = ClickState(prompt, IDC_PROMPT_FIRST);
        QuickClick(prompt, IDC_PROMPT_FIRST, 10);
        if (!bench::WaitUntil([&] { return !::IsWindowVisible(prompt); }, 2000)) {
            ++closeLost[bucket];
            bench::Note("race: close click " + std::to_string(bucket * kStepMs) + " ms after the prompt showed was lost; at the click: " + closeState);
            if (!ready.ClosePrompt(prompt, "race close")) { ++stuck; continue; }
        }
        bench::WaitUntil([&] { return !::IsWindow(prompt); }, 5000);
        // The create button, right after a prompt closed by a ready click disappears.
        prompt = ready.CreateClickShows(main, texts::kEnterSsid, "race");
        if (!prompt) { ++stuck; continue; }
        std::string state;
        if (ready.Click(prompt, IDC_PROMPT_FIRST, &state) < 0) { ++stuck; continue; }
        bench::WaitUntil([&] { return !::IsWindowVisible(prompt); }, 5000);
        ::Sleep(static_cast<DWORD>(bucket * kStepMs));
        const std::string createState = ClickState(main, IDC_BTN_CREATE);
        QuickClick(main, IDC_BTN_CREATE, 10);
        HWND next = nullptr;
        if (!bench::WaitUntil([&] { return (next = visiblePrompt()) != nullptr && next != prompt; }, 2000)) {
            ++createLost[bucket];
            bench::Note("race: create click " + std::to_string(bucket * kStepMs) + " ms after the prompt went was lost; at the click: " + createState);
        } else if (!ready.ClosePrompt(next, "race create")) {
            ++stuck;
        }
        bench::WaitUntil([&] { return !visiblePrompt(); }, 5000);
    }
    tool.Kill();
    std::string close = "", create = "";
    int closeSum = 0, createSum = 0;
    for (int b = 0; b < kBuckets; ++b) {
        close += (b ? ", " : "") + std::to_string(b * kStepMs) + " ms " + std::to_string(closeLost[b]) + "/" + std::to_string(tries[b]);
        create += (b ? ", " : "") + std::to_string(b * kStepMs) + " ms " + std::to_string(createLost[b]) + "/" + std::to_string(tries[b]);
        closeSum += closeLost[b];
        createSum += createLost[b];
    }
    bench::Note("race: prompt button clicked that long after the content showed, lost: " + close);
    bench::Note("race: create button clicked that long after the prompt went, lost: " + create);
    bench::PrintRow("(Driver, for the cause: " + std::to_string(rounds) + " quick clicks 0 to 45 ms after a window shows, press 10 ms, at " +
                        std::to_string(dpi) + " DPI)",
                    std::to_string(closeSum) + " prompt closes lost, " + std::to_string(createSum) + " create clicks lost",
                    std::to_string(stuck) + " steps that failed although clicked when ready", "", "report", "");
}

}  // namespace

int main(int argc, char** argv) {
    ::SetProcessDPIAware();
    bench::RemoveLogPixels();
    Setup setup;
    if (!Prepare(&setup)) {
        bench::Note("could not lay out the tool folder");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string what = argv[i];
        if (what == "session-short") RunSession(setup, 60, 6);
        else if (what == "creations" || what == "creations-move") {
            bench::MoveBeforeEveryPress(what == "creations-move");
            RunSession(setup, 0, 300);
            bench::MoveBeforeEveryPress(false);
        } else if (what == "trace") RunTrace(setup);
        else if (what == "spawn") RunSpawn(setup, 300);
        else if (what == "race") {
            RunRace(setup, 96, 100);
            RunRace(setup, 144, 100);
        } else bench::Note("unknown cause " + what);
    }
    testsupport::RemoveTree(setup.toolDir);
    testsupport::RemoveTree(setup.work);
    return 0;
}
