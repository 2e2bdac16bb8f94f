// The session: working set after start, its warm-up and its growth over many prompts and
// creations, and the creation latency of those creations against the fake PowerShell run
// directly through cmd /C. Every click waits until its window is ready for it (BenchDriver's
// ClickWhenReady); a step that fails is counted.
#include <algorithm>
#include <string>
#include <vector>

#include "res/Texts.h"
#include "res/resource.h"
#include "tests/bench/ToolDriver.h"
#include "tests/bench/ToolFigures.h"
#include "tests/support/TestSupport.h"

namespace toolbench {

namespace {

// Both figures are in bytes. A `priv` of 0 counts as not measured, and the growth rows then fall
// back to the working set.
struct Memory {
    double ws = 0;
    double priv = 0;
};

// The working set and the private resident memory; the exe path finds the host process.
Memory Measure(const Child& tool, const std::wstring& exe) {
    bench::ParkCursor();
    ::Sleep(1000);  // idle: timers and the last prompt's clean-up done
    return Memory{static_cast<double>(tool.WorkingSet()), static_cast<double>(bench::HostPrivateResident(exe))};
}

std::string KiB(double bytes) { return bench::Fixed(bytes / 1024.0, 0) + " KiB"; }

// Prompts (the create button with an empty name), each closed with its button; returns the
// number that failed. Measures after prompt `warm` into *warmed.
int RunPrompts(Driver& d, HWND main, int prompts, int warm, Memory* warmed, const std::wstring& exe) {
    int failures = 0;
    for (int i = 0; i < prompts; ++i) {
        const std::string what = "prompt " + std::to_string(i + 1);
        HWND prompt = d.CreateClickShows(main, texts::kEnterSsid, what);
        if (!prompt || !d.ClosePrompt(prompt, what)) ++failures;
        // Measured even when this prompt failed. *warmed keeps its zeros if the loop ends before
        // prompt `warm`, so `prompts` has to be at least that.
        if (i + 1 == warm && warmed) *warmed = Measure(d.tool, exe);
    }
    return failures;
}

}  // namespace

// Runs one tool process through all prompts, then all creations, measures memory at the bounds of
// each phase, and prints the judged rows after the process is killed. The order matters: the name
// must be empty for the prompts and filled for the creations, and every memory figure needs the
// live process.
void RunSession(const Setup& s, int prompts, int creations) {
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    if (!main) {
        bench::PrintRow("Memory and creation latency", "tool did not start", "", "", "", "no");
        return;
    }
    Driver d{tool, Clicks::WhenReady, {}};
    const Memory atStart = Measure(tool, s.toolExe);

    // Growth is judged only after these counts: a session of 100 prompts and 10 creations is
    // judged over the last 80 and the last 8.
    const int kWarmPrompts = 20, kWarmCreations = 2;
    Memory afterWarmPrompts, afterPrompts, afterWarmCreations;
    const int promptFailures = RunPrompts(d, main, prompts, kWarmPrompts, &afterWarmPrompts, s.toolExe);
    afterPrompts = Measure(tool, s.toolExe);
    bench::Note(std::to_string(prompts) + " prompts, " + std::to_string(promptFailures) + " failed");

    // Typed only now because the prompts above depend on an empty name. If typing fails, the
    // creation loop is skipped.
    const bool typed = TypeInto(main, IDC_EDIT_SSID, L"BenchHotspot") && TypeInto(main, IDC_EDIT_PASSWORD, L"12345678");
    const std::wstring script = s.work + L"\\baseline.ps1";
    testsupport::WriteBytes(script, "# stand-in script\r\n");

    std::vector<double> latency, direct, toProgress;
    // creationFailures counts failed steps, so one creation can add more than one; jobsRun counts
    // creations whose success prompt was seen.
    int pieces = 0, creationFailures = 0, jobsRun = 0, toolReportedFailures = 0;
    for (int j = 0; typed && j < creations; ++j) {
        const std::string what = "creation " + std::to_string(j + 1);
        HWND confirm = d.CreateClickShows(main, texts::kConfirmCreate, what);
        if (!confirm) {
            ++creationFailures;
            continue;
        }
        std::string state;
        // This click starts the clock for both the progress and the outcome figure.
        double clicked = d.Click(confirm, IDC_PROMPT_FIRST, &state);
        if (clicked < 0) {
            d.Lose(what + ": the confirmation did not take the press", state);
            ++creationFailures;
            // Counted; pressed once more so that the creation and the ones after it go on.
            clicked = d.Click(confirm, IDC_PROMPT_FIRST, &state);
            // If the second press works, both figures run from it, not from the refused one.
            if (clicked < 0) continue;
        }
        // A progress dialog that is not caught within 5 s only leaves out a sample and is no
        // failure; the note below gives the number of samples.
        HWND progress = nullptr;
        if (bench::WaitUntil([&] { return bench::IsShownAndPainted(progress = bench::FindTopWith(tool.Id(), IDC_PROGRESS_MESSAGE)); },
                             5000)) {
            toProgress.push_back(NowMs() - clicked);
        }
        // The outcome prompt, whichever it is.
        HWND outcome = nullptr;
        std::wstring said;
        bench::WaitUntil(
            [&] {
                // The empty-name prompt carries the same control id, so only the text tells the
                // outcome.
                outcome = bench::FindTopWith(tool.Id(), IDC_PROMPT_MESSAGE);
                said = outcome ? bench::WindowText(::GetDlgItem(outcome, IDC_PROMPT_MESSAGE)) : L"";
                return (said == texts::kCreateSucceeded || said == texts::kCreateFailed) && bench::IsShownAndPainted(outcome);
            },
            20000);
        // Read at once after the wait, so that the reporting and closing below stay out of the
        // latency.
        const double shown = NowMs();
        if (said == texts::kCreateFailed) {
            d.Lose(what + ": the tool showed \"" + testsupport::ToUtf8(said) + "\"", state);
            ++creationFailures;
            ++toolReportedFailures;
            // The failure prompt is closed too, so that the next creation can start from the main
            // window.
            d.ClosePrompt(outcome, what + " outcome");
            continue;
        }
        if (said != texts::kCreateSucceeded) {
            d.Lose(what + ": no outcome prompt after the confirmation", state);
            ++creationFailures;
            continue;
        }
        ++jobsRun;
        latency.push_back(shown - clicked);
        if (!d.ClosePrompt(outcome, what + " outcome")) ++creationFailures;
        int n = 0;
        // The direct run follows each timed creation, so that both medians come from the same
        // stretch of time and a change in the machine's speed touches both.
        direct.push_back(RunFakeDirectly(s, script, &n));
        // The largest count of any run sets the allowance: counts of 1, 2 and 1 give 2 pauses.
        pieces = n > pieces ? n : pieces;
        // If this creation fails the figures stay 0, but a failure is then counted and met()
        // answers before it uses them.
        if (j + 1 == kWarmCreations) afterWarmCreations = Measure(tool, s.toolExe);
    }
    const Memory atEnd = Measure(tool, s.toolExe);
    const std::string calls = testsupport::ReadBytes(s.work + L"\\powershell\\calls.txt");
    const int fakeCalls = static_cast<int>(std::count(calls.begin(), calls.end(), '\n'));
    // Each success stands for one run by the tool and one direct run, so 10 successes expect 20
    // lines in the calls file.
    const int expectedCalls = jobsRun + static_cast<int>(direct.size());
    const bool scriptLeft = testsupport::Exists(s.toolDir + L"\\WifiHotspot.ps1");
    tool.Kill();
    bench::Note(std::to_string(latency.size()) + " creations timed, " + std::to_string(creationFailures) +
                " failed, typed " + (typed ? "yes" : "no") + ", fake calls " + std::to_string(fakeCalls) + " of " +
                std::to_string(expectedCalls) + " (tool and direct), script left " + (scriptLeft ? "yes" : "no"));
    bench::Note("working set: start " + bench::MiB(atStart.ws) + ", after " + std::to_string(kWarmPrompts) + " prompts " +
                bench::MiB(afterWarmPrompts.ws) + ", after " + std::to_string(prompts) + " prompts " +
                bench::MiB(afterPrompts.ws) + ", after " + std::to_string(kWarmCreations) + " creations " +
                bench::MiB(afterWarmCreations.ws) + ", end " + bench::MiB(atEnd.ws));
    bench::Note("private resident memory: start " + bench::MiB(atStart.priv) + ", after " + std::to_string(kWarmPrompts) +
                " prompts " + bench::MiB(afterWarmPrompts.priv) + ", after " + std::to_string(prompts) + " prompts " +
                bench::MiB(afterPrompts.priv) + ", after " + std::to_string(kWarmCreations) + " creations " +
                bench::MiB(afterWarmCreations.priv) + ", end " + bench::MiB(atEnd.priv));
    bench::Note("creation: click until the progress dialog is shown and painted, median " +
                bench::Ms(bench::Median(toProgress)) + " of " + std::to_string(toProgress.size()));

    // Every step of the session.
    const int failed = promptFailures + creationFailures;
    // The failure count alone would miss a session whose typing failed: no creation ran, so none
    // failed, but jobsRun falls short of `creations`.
    bench::PrintRow("Session steps: " + std::to_string(prompts) + " prompts and " + std::to_string(creations) +
                        " creations, every click made once, when its window is ready",
                    std::to_string(failed) + " failed (" + std::to_string(promptFailures) + " prompts, " +
                        std::to_string(creationFailures) + " creations, of which " +
                        std::to_string(toolReportedFailures) + " reported failed by the tool)",
                    "PowerShell runs counted: " + std::to_string(fakeCalls) + " of " + std::to_string(expectedCalls) +
                        " (tool " + std::to_string(jobsRun) + ", direct " + std::to_string(direct.size()) + ")",
                    "", "none failed, every run counted",
                    failed == 0 && fakeCalls == expectedCalls && jobsRun == creations ? "yes" : "no");

    // Creation latency.
    const double l = bench::Median(latency), dm = bench::Median(direct);
    // With a direct median of 200 ms, 2 pieces and pauses of 500 ms the limit is 200 + 1000 + 100
    // = 1300 ms.
    const double allowed = dm + kPauseMs * pieces + 100.0;
    // An empty sample list answers no before the comparison, since it has no median to judge. A
    // failed creation also voids the result, however quick the timed ones were.
    bench::PrintRow("Creation latency: confirmation click until the outcome prompt, output at once (median of " +
                        std::to_string(latency.size()) + ")",
                    MedianAndP90(latency), MedianAndP90(direct) + " (fake via cmd /C), " + std::to_string(pieces) +
                                               " read piece" + (pieces == 1 ? "" : "s"),
                    bench::Fixed(dm > 0 ? l / dm : 0, 2) + "x; over baseline + pauses: " +
                        bench::Ms(l - dm - kPauseMs * pieces),
                    "<= baseline + " + std::to_string(pieces) + " x 500 ms + 100 ms = " + bench::Ms(allowed),
                    latency.empty() || creationFailures ? "no (creations failed)" : l <= allowed ? "yes" : "no");

    // Memory. The targets are judged on the private resident memory (the heap; the working set
    // also moves with the code and the shared pages the host keeps in), both are shown.
    const bool havePrivate = atStart.priv > 0 && afterWarmPrompts.priv > 0 && afterPrompts.priv > 0 &&
                             afterWarmCreations.priv > 0 && atEnd.priv > 0;
    auto both = [&](const Memory& from, const Memory& to, bool kib) {
        auto f = [&](double v) { return kib ? KiB(v) : bench::MiB(v); };
        return f(to.priv - from.priv) + " private resident, " + f(to.ws - from.ws) + " working set";
    };
    // Failed steps void the result, because the memory was then measured after less work than the
    // row claims. One missing private figure moves both growth rows to the working set, so that
    // they stay comparable. Growth of exactly 262144 bytes is already too much, and shrinking
    // passes.
    auto met = [&](const Memory& from, const Memory& to) {
        if (failed) return std::string("no (steps failed)");
        const double growth = havePrivate ? to.priv - from.priv : to.ws - from.ws;
        return std::string(growth < 262144.0 ? "yes" : "no") + (havePrivate ? "" : " (working set)");
    };
    bench::PrintRow("Memory after start", bench::MiB(atStart.priv) + " private resident, " + bench::MiB(atStart.ws) +
                        " working set", "", "", "report", "");
    // Adds the two warm-ups without the prompts between them. With 10 MiB at the start, 14 after
    // the warm prompts, 15 after all prompts and 17 after the warm creations, the end becomes 14 +
    // (17 - 15) = 16, a warm-up of 6 MiB; the 1 MiB of the later prompts belongs to the growth
    // row.
    Memory warmStart = atStart, warmEnd = afterWarmPrompts;
    warmEnd.priv += afterWarmCreations.priv - afterPrompts.priv;
    warmEnd.ws += afterWarmCreations.ws - afterPrompts.ws;
    bench::PrintRow("Memory: warm-up, the first " + std::to_string(kWarmPrompts) + " prompts and the first " +
                        std::to_string(kWarmCreations) + " creations",
                    both(warmStart, warmEnd, false),
                    "prompts: " + both(atStart, afterWarmPrompts, false) + "; creations: " +
                        both(afterPrompts, afterWarmCreations, false),
                    "", "report", "");
    bench::PrintRow("Memory: growth from prompt " + std::to_string(kWarmPrompts) + " to prompt " + std::to_string(prompts),
                    both(afterWarmPrompts, afterPrompts, true), "", "", "< 256 KiB", met(afterWarmPrompts, afterPrompts));
    bench::PrintRow("Memory: growth from creation " + std::to_string(kWarmCreations) + " to creation " +
                        std::to_string(creations),
                    both(afterWarmCreations, atEnd, true), "", "", "< 256 KiB", met(afterWarmCreations, atEnd));
}

}  // namespace toolbench
