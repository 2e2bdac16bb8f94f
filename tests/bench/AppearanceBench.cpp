// Each window of the tool from the click that shows it until its look is on the screen (the X
// server's image of its rectangle), against the pair floor of its size and, for the cause, the
// plain window, each in a process of its own, interleaved, at 96, 120, 144 and 192 DPI: the
// four prompts, the waiting window, the outcome prompt from the job's end, the feedback
// dialog at once and after 2 s idle; the feedback answer until the process ends; the first
// prompt of a fresh process against the pair floor's first pair.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "res/Texts.h"
#include "res/resource.h"
#include "tests/bench/Baselines.h"
#include "tests/bench/ScreenLook.h"
#include "tests/bench/ToolDriver.h"
#include "tests/bench/ToolFigures.h"
#include "tests/support/TestSupport.h"

namespace toolbench {

namespace {

constexpr char kTarget[] = "<= 1.20x the pair floor, median and p90";

// Samples of one window and of its baselines, taken in turn.
struct Appearance {
    std::string name;
    SIZE size{};
    ClickedBaseline* floor = nullptr;
    ClickedBaseline* plain = nullptr;
    ScreenLook look;  // the tool's window, learned in the first round
    std::vector<double> tool, floorMs, plainMs;
    int failed = 0, floorFailed = 0;
};

void AddSample(Appearance* a, double toolMs, bool count) {
    if (!count) return;
    if (toolMs < 0) ++a->failed;
    else a->tool.push_back(toolMs);
}

void AddBaselineSamples(Appearance* a, bool count) {
    if (!count) return;
    const double floor = a->floor->Show();
    if (floor < 0) ++a->floorFailed;
    else a->floorMs.push_back(floor);
    const double plain = a->plain ? a->plain->Show() : -1;
    if (plain >= 0) a->plainMs.push_back(plain);
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

void PrintAppearance(const Appearance& a, DWORD dpi) {
    const double t = bench::Median(a.tool), f = bench::Median(a.floorMs);
    const double ratio = Ratio(t, f), p90 = Ratio(bench::Percentile(a.tool, 0.9), bench::Percentile(a.floorMs, 0.9));
    const int failed = a.failed + a.floorFailed;
    bench::PrintRow("Appearance at " + std::to_string(dpi) + " DPI: " + a.name + " (" + SizeText(a.size) +
                        ", until its look is on the screen, median of " + std::to_string(a.tool.size()) + ")",
                    MedianAndP90(a.tool), MedianAndP90(a.floorMs) + " (pair floor, another process)",
                    bench::Fixed(ratio, 2) + "x (p90 " + bench::Fixed(p90, 2) + "x)", kTarget,
                    a.tool.empty() || a.floorMs.empty() || failed
                        ? "no (" + std::to_string(a.failed) + " failed, " + std::to_string(a.floorFailed) + " floors failed)"
                    : ratio <= 1.2 && p90 <= 1.2 ? "yes"
                                                 : "no");
    if (!a.plainMs.empty())
        bench::PrintRow("(Appearance at " + std::to_string(dpi) + " DPI, for the cause: " + a.name +
                            " against a plain window of that size)",
                        bench::Ms(t), MedianAndP90(a.plainMs) + " (plain window, another process)",
                        bench::Fixed(Ratio(t, bench::Median(a.plainMs)), 2) + "x", "report", "");
}

// The tool's windows stand in their frames, which hold their contents.
RECT FrameArea(HWND content) {
    HWND frame = ::GetWindow(content, GW_OWNER);
    RECT rc = {};
    ::GetWindowRect(frame ? frame : content, &rc);
    return rc;
}

// Learns the look of the tool's window `shown` once it has settled.
bool LearnLook(HWND shown, ScreenLook* look) {
    ::Sleep(200);
    WaitToolRanItsQueue(shown);
    return look->Learn(FrameArea(shown));
}

// The click on control `id` of `wnd` until the tool's window holding `shownId` (with `text`,
// when given) shows its look on the screen; the window into *shown. The first time learns the
// look and is not timed (negative), nor is a click that failed.
double TimedClick(Driver& d, HWND wnd, int id, bool inFront, int shownId, const std::wstring& text, ScreenLook* look,
                  HWND* shown) {
    *shown = nullptr;
    const bool learn = !look->Known();
    const std::vector<uint32_t> before = learn ? std::vector<uint32_t>() : CaptureStill(look->area, 1000);
    std::string state;
    const double clicked = inFront ? ClickInFront(wnd, id, &state) : d.Click(wnd, id, &state);
    if (clicked < 0) {
        d.Lose("appearance: the click was not taken", state);
        return -1;
    }
    const double at = learn ? -1 : WaitForLook(*look, before, 10000);
    *shown = WaitAppeared(d.tool.Id(), shownId, text, 10000);
    if (!*shown) {
        d.Lose("appearance: the click showed no window", state);
        return -1;
    }
    if (learn) LearnLook(*shown, look);
    else if (at < 0) bench::Note("appearance: the window never showed its look on the screen");
    return at < 0 ? -1 : at - clicked;
}

// The prompts of one tool process at one scale, each against its baselines, `rounds` times
// after one round that learns the looks and pays for the first decodes. The baselines' clicks
// come right before the tool's in even rounds and right after them in odd ones.
void RunPromptAppearance(const Setup& s, DWORD dpi, int rounds) {
    std::unique_ptr<bench::ScopedLogPixels> logPixels;
    if (dpi != 96) logPixels = std::make_unique<bench::ScopedLogPixels>(dpi);
    const SIZE promptSize = FrameSizeAt(dpi, 336, 156), progressSize = FrameSizeAt(dpi, 232, 132);
    ClickedBaseline promptFloor, progressFloor, plainPrompt, plainProgress;
    Appearance name{"the empty-name prompt", promptSize, &promptFloor, &plainPrompt},
        password{"the empty-password prompt", promptSize, &promptFloor, &plainPrompt},
        shortPw{"the short-password prompt", promptSize, &promptFloor, &plainPrompt},
        confirm{"the confirmation prompt", promptSize, &promptFloor, &plainPrompt},
        waiting{"the waiting window (confirm click until shown)", progressSize, &progressFloor, &plainProgress},
        outcome{"the outcome prompt (from the waiting window's end)", promptSize, &promptFloor, &plainPrompt};
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    const bool baselines = main && promptFloor.Start(s, "prompt", promptSize, 0) &&
                           progressFloor.Start(s, "progress", progressSize, 1) &&
                           plainPrompt.Start(s, "plain", promptSize, 2) && plainProgress.Start(s, "plain", progressSize, 3);
    if (!baselines || !ClearOfTool(main, {&promptFloor, &progressFloor, &plainPrompt, &plainProgress})) {
        bench::PrintRow("Appearance at " + std::to_string(dpi) + " DPI",
                        !baselines ? "tool or baseline did not start" : "baseline windows over the tool's", "", "", "",
                        "no");
        return;
    }
    ::Sleep(1500);  // past the update check
    for (ClickedBaseline* b : {&promptFloor, &progressFloor, &plainPrompt, &plainProgress}) b->Show();  // learns
    Driver d{tool, Clicks::WhenReady, {}};
    for (int i = -1; i < rounds; ++i) {
        const bool count = i >= 0, baselinesFirst = (i & 1) == 0;
        auto check = [&](Appearance* a, const std::wstring& text) {
            if (baselinesFirst) AddBaselineSamples(a, count);
            HWND prompt = nullptr;
            const double ms = TimedClick(d, main, IDC_BTN_CREATE, true, IDC_PROMPT_MESSAGE, text, &a->look, &prompt);
            if (prompt) d.ClosePrompt(prompt, "appearance");
            AddSample(a, ms, count);
            if (!baselinesFirst) AddBaselineSamples(a, count);
        };
        SetFieldText(main, IDC_EDIT_SSID, L"");
        SetFieldText(main, IDC_EDIT_PASSWORD, L"");
        check(&name, texts::kEnterSsid);
        SetFieldText(main, IDC_EDIT_SSID, L"BenchHotspot");
        check(&password, texts::kEnterPassword);
        SetFieldText(main, IDC_EDIT_PASSWORD, L"1234");
        check(&shortPw, texts::kPasswordTooShort);
        SetFieldText(main, IDC_EDIT_PASSWORD, L"12345678");
        if (baselinesFirst) for (Appearance* a : {&confirm, &waiting, &outcome}) AddBaselineSamples(a, count);
        double toConfirm = -1, toProgress = -1, toOutcome = -1;
        HWND prompt = nullptr, progress = nullptr, result = nullptr;
        toConfirm = TimedClick(d, main, IDC_BTN_CREATE, true, IDC_PROMPT_MESSAGE, texts::kConfirmCreate, &confirm.look, &prompt);
        if (prompt) toProgress = TimedClick(d, prompt, IDC_PROMPT_FIRST, false, IDC_PROGRESS_MESSAGE, L"", &waiting.look, &progress);
        if (progress) {
            // What stands where the outcome comes, while the waiting window is up.
            const std::vector<uint32_t> before = outcome.look.Known() ? CaptureArea(outcome.look.area) : std::vector<uint32_t>();
            bench::WaitUntil([&] { return !::IsWindowVisible(progress); }, 20000);
            const double gone = NowMs();
            const double at = outcome.look.Known() ? WaitForLook(outcome.look, before, 20000) : -1;
            result = WaitAppeared(tool.Id(), IDC_PROMPT_MESSAGE, texts::kCreateSucceeded, 20000);
            if (!result) d.Lose("appearance: no outcome prompt", "");
            else if (!outcome.look.Known()) LearnLook(result, &outcome.look);
            else if (at >= 0) toOutcome = at - gone;
            if (result) d.ClosePrompt(result, "appearance outcome");
        }
        AddSample(&confirm, toConfirm, count);
        AddSample(&waiting, toProgress, count);
        AddSample(&outcome, toOutcome, count);
        if (!baselinesFirst) for (Appearance* a : {&confirm, &waiting, &outcome}) AddBaselineSamples(a, count);
    }
    tool.Kill();
    for (ClickedBaseline* b : {&promptFloor, &progressFloor, &plainPrompt, &plainProgress}) b->Stop();
    for (Appearance* a : {&name, &password, &shortPw, &confirm, &waiting, &outcome}) PrintAppearance(*a, dpi);
    std::fflush(stdout);
}

// After the main window is ready: a pause long enough for the drawings it makes ahead for the
// feedback dialog (about 1.5 s at 192 DPI here), as for a user who closes after using the tool.
constexpr DWORD kIdleBeforeCloseMs = 2000;

// One tool process: the close button's click after `idleMs` until the feedback dialog's look is
// on the screen (into `shown`; the first learns the look), then solved clicked until the
// process ends (into *answer, when given). The baselines' clicks come before the tool starts
// or after it ended.
void SampleFeedback(const Setup& s, Appearance* shown, DWORD idleMs, bool baselinesFirst, bool count,
                    std::vector<double>* answer, int* answerFailed) {
    if (baselinesFirst) AddBaselineSamples(shown, count);
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    double toShown = -1;
    HWND feedback = nullptr;
    if (main && (shown->look.Known() || ClearOfTool(main, {shown->floor, shown->plain}))) {
        if (idleMs) ::Sleep(idleMs);
        Driver d{tool, Clicks::WhenReady, {}};
        toShown = TimedClick(d, main, IDC_MAIN_CLOSE, true, IDC_FEEDBACK_SOLVED, L"", &shown->look, &feedback);
    }
    double toEnd = -1;
    if (feedback) {
        const double answered = bench::ClickWhenReady(feedback, IDC_FEEDBACK_SOLVED, 10000);
        if (answered >= 0 && bench::WaitUntil([&] { return !tool.Running(); }, 10000, 1)) toEnd = NowMs() - answered;
    }
    tool.Kill();
    AddSample(shown, toShown, count);
    if (!baselinesFirst) AddBaselineSamples(shown, count);
    if (!answer || !count) return;
    if (toEnd >= 0) answer->push_back(toEnd);
    else ++*answerFailed;
}

// The feedback dialog: one tool process per sample, since the answer ends it. Returns the
// answer's times, for the row of every scale against 96 DPI.
std::vector<double> RunFeedbackAppearance(const Setup& s, DWORD dpi, int rounds, const std::vector<double>* at96) {
    std::unique_ptr<bench::ScopedLogPixels> logPixels;
    if (dpi != 96) logPixels = std::make_unique<bench::ScopedLogPixels>(dpi);
    const SIZE size = FrameSizeAt(dpi, 410, 479);
    ClickedBaseline floor, plain;
    Appearance shown{"the feedback dialog (the close button's click until shown)", size, &floor, &plain};
    Appearance idle{"the feedback dialog, closed after 2 s idle (the close button's click until shown)", size, &floor,
                    &plain};
    std::vector<double> answers;
    if (!floor.Start(s, "feedback", size, 0) || !plain.Start(s, "plain", size, 1)) {
        bench::PrintRow("Feedback at " + std::to_string(dpi) + " DPI", "baseline did not start", "", "", "", "no");
        return answers;
    }
    floor.Show();  // learns
    plain.Show();
    int answerFailed = 0;
    for (int i = -1; i < rounds; ++i) {  // round -1 learns the looks
        const bool baselinesFirst = (i & 1) == 0;
        SampleFeedback(s, &shown, 0, baselinesFirst, i >= 0, &answers, &answerFailed);
        SampleFeedback(s, &idle, kIdleBeforeCloseMs, baselinesFirst, i >= 0, nullptr, nullptr);
    }
    floor.Stop();
    plain.Stop();
    PrintAppearance(shown, dpi);
    PrintAppearance(idle, dpi);
    const std::vector<double>& base = at96 ? *at96 : answers;
    const double t = bench::Median(answers), b = bench::Median(base);
    bench::PrintRow("Feedback answer at " + std::to_string(dpi) + " DPI: the click on solved until the process ends (median of " +
                        std::to_string(answers.size()) + ")",
                    MedianAndP90(answers), MedianAndP90(base) + " (the same at 96 DPI)", bench::Fixed(Ratio(t, b), 2) + "x",
                    "<= 2x", answerFailed || answers.empty() ? "no (" + std::to_string(answerFailed) + " failed)"
                             : t <= 2 * b                    ? "yes"
                                                             : "no");
    return answers;
}

}  // namespace

void RunAppearance(const Setup& s, bool prompts, bool feedback) {
    const double start = NowMs();
    // Nothing but the tool's own files in its folder would let its exit remove the folder.
    testsupport::WriteBytes(s.toolDir + L"\\keep the folder.txt", "bench\r\n");
    if (prompts)
        for (DWORD dpi : {96u, 120u, 144u, 192u}) RunPromptAppearance(s, dpi, 7);
    if (feedback) {
        const std::vector<double> at96 = RunFeedbackAppearance(s, 96, 7, nullptr);
        for (DWORD dpi : {120u, 144u, 192u}) RunFeedbackAppearance(s, dpi, 7, &at96);
    }
    bench::Note("appearance: " + bench::Fixed((NowMs() - start) / 1000.0, 0) + " s");
}

void RunFirstPrompt(const Setup& s, DWORD dpi, int rounds) {
    std::unique_ptr<bench::ScopedLogPixels> logPixels;
    if (dpi != 96) logPixels = std::make_unique<bench::ScopedLogPixels>(dpi);
    testsupport::WriteBytes(s.toolDir + L"\\keep the folder.txt", "bench\r\n");
    const std::string figure = "First prompt of a fresh process at " + std::to_string(dpi) + " DPI";
    ClickedBaseline floor;
    if (!floor.Start(s, "prompt", FrameSizeAt(dpi, 336, 156), 0)) {
        bench::PrintRow(figure, "baseline did not start", "", "", "", "no");
        return;
    }
    floor.Show();  // learns its look
    ScreenLook look;
    std::vector<double> tool, base;
    int failed = 0, baseFailed = 0;
    for (int i = -1; i < rounds; ++i) {  // round -1 learns the prompt's look
        const bool baseFirst = (i & 1) == 0;
        auto sampleBase = [&] {
            if (i < 0) return;
            const double ms = floor.Restart() ? floor.Show() : -1;
            if (ms < 0) ++baseFailed;
            else base.push_back(ms);
        };
        if (baseFirst) sampleBase();
        Child child;
        HWND main = StartTool(s, &child, nullptr);
        double ms = -1;
        if (main && (i >= 0 || ClearOfTool(main, {&floor}))) {
            ::Sleep(1500);  // past the update check
            Driver d{child, Clicks::WhenReady, {}};
            HWND prompt = nullptr;
            ms = TimedClick(d, main, IDC_BTN_CREATE, true, IDC_PROMPT_MESSAGE, texts::kEnterSsid, &look, &prompt);
        }
        child.Kill();
        if (i >= 0 && ms < 0) ++failed;
        if (i >= 0 && ms >= 0) tool.push_back(ms);
        if (!baseFirst) sampleBase();
    }
    floor.Stop();
    const double t = bench::Median(tool), b = bench::Median(base);
    bench::PrintRow(figure + ": the create click with an empty name until its look is on the screen (median of " +
                        std::to_string(tool.size()) + ", each 1.5 s after the main window)",
                    MedianAndP90(tool), MedianAndP90(base) + " (the pair floor's first pair in a fresh process)",
                    bench::Fixed(Ratio(t, b), 2) + "x", "<= 2x",
                    failed || baseFailed || tool.empty() ? "no (" + std::to_string(failed) + " failed, " +
                                                               std::to_string(baseFailed) + " floors failed)"
                    : t <= 2 * b                         ? "yes"
                                                         : "no");
}

}  // namespace toolbench
