// Benchmarks of the real TovrinWendrick.exe under Wine, each against a baseline measured in
// the same run, the two alternating:
//   startup   process start until the main window is shown and painted, against the baseline
//             program that starts the tool's libraries and shows its one dialog (both with the
//             tool's manifest);
//   repaint   a full repaint of the main window at 96, 120, 144 and 192 DPI, against a window
//             of the same size in another process whose repaint is one BitBlt;
//   session   working set after start, its warm-up and its growth over 1,000 prompts and 100
//             creations, and the creation latency of those creations against the fake
//             PowerShell run directly through cmd /C. Every click waits until its window is
//             ready for it (BenchDriver's ClickWhenReady); a step that fails is counted.
// Prints rows of the benchmark table on standard output, progress on standard error.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "res/Texts.h"
#include "res/resource.h"
#include "system/SystemPrograms.h"
#include "tests/bench/BenchDriver.h"
#include "tests/support/Dib.h"
#include "tests/support/TestSupport.h"

namespace {

using bench::Child;
using bench::NowMs;

constexpr int kBaselineTextId = 1001;  // the baseline dialog's static text
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kPauseMs = 500.0;     // the command runner's pause after each read piece

// ---- The tool's folder and environment --------------------------------------------------

struct Setup {
    std::wstring work;       // fake PowerShell output and records, feedback record
    std::wstring toolDir;    // the test build's exe and feedback library
    std::wstring toolExe;
    std::wstring baselineExe;
    std::wstring baselineLibsExe;
    EnvironmentOverrides env;
};

// The test build's library reads the file the tool's environment names (Prepare sets it).
std::wstring FeedbackSettingsPath(const Setup& s) { return s.work + L"\\feedback settings.ini"; }

bool WriteFeedbackIni(const Setup& s) {
    std::wstring ini = L"\xFEFF[Test]\r\nFailInit=0\r\nNewVersion=0\r\nNoBrowser=1\r\nRecordFile=" + s.work +
                       L"\\feedback calls.txt\r\n";
    const std::string bytes(reinterpret_cast<const char*>(ini.data()), ini.size() * sizeof(wchar_t));
    return testsupport::WriteBytes(FeedbackSettingsPath(s), bytes);
}

bool Prepare(Setup* s) {
    s->work = bench::TempFolder(L"work");
    s->toolDir = bench::TempFolder(L"tool");
    s->toolExe = s->toolDir + L"\\TovrinWendrick.exe";
    s->baselineExe = bench::WinePath(WENDRICK_BENCH_BASELINE_EXE);
    s->baselineLibsExe = bench::WinePath(WENDRICK_BENCH_BASELINE_LIBS_EXE);
    const std::wstring psDir = s->work + L"\\powershell";
    ::CreateDirectoryW(psDir.c_str(), nullptr);
    // For every program this driver starts, for the whole run.
    static testsupport::FakeSettings fakes;
    fakes.Set(L"PowerShellDir", psDir);
    fakes.Set(L"PowerShellOutput", s->work + L"\\powershell output.txt");
    if (!fakes.Ok()) return false;
    s->env = {{L"WENDRICK_FEEDBACK_TEST_SETTINGS", FeedbackSettingsPath(*s)}};
    // The first-paint pictures, as files, for the baseline that decodes and draws them.
    for (const wchar_t* name : {L"138", L"139", L"140", L"141", L"145", L"151", L"159"}) {
        const std::wstring file = std::wstring(name) + L".png";
        if (!::CopyFileW((bench::WinePath(WENDRICK_BENCH_PNG_DIR) + L"\\" + file).c_str(), (s->work + L"\\" + file).c_str(), FALSE))
            return false;
    }
    return ::CopyFileW(bench::WinePath(WENDRICK_BENCH_TOOL_EXE).c_str(), s->toolExe.c_str(), FALSE) &&
           ::CopyFileW(bench::WinePath(WENDRICK_BENCH_FEEDBACK_DLL).c_str(),
                       (s->toolDir + L"\\CorvaneFeedbackInformation.dll").c_str(), FALSE) &&
           WriteFeedbackIni(*s) &&
           testsupport::WriteBytes(s->work + L"\\powershell output.txt", testsupport::kOutputSuccess);
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// "12.3 ms (90th percentile 14.1 ms)"
std::string MedianAndP90(const std::vector<double>& values) {
    return bench::Ms(bench::Median(values)) + " (p90 " + bench::Ms(bench::Percentile(values, 0.9)) + ")";
}

// The main window: the content with the create button, its frame shown too.
HWND FindMainWindow(DWORD pid) {
    HWND content = bench::FindTopWith(pid, IDC_BTN_CREATE);
    if (!content) return nullptr;
    HWND frame = ::GetWindow(content, GW_OWNER);
    return frame && ::IsWindowVisible(frame) ? content : nullptr;
}

// Starts the tool and waits until its main window is shown and painted; returns it.
HWND StartTool(const Setup& s, Child* tool, double* elapsedMs) {
    const double start = NowMs();
    if (!tool->Start(Quoted(s.toolExe), s.env, s.work)) {
        bench::Note("the tool could not be started");
        return nullptr;
    }
    HWND main = nullptr;
    // The first moment it is shown and painted counts (a timer may invalidate it again later).
    const bool shown = bench::WaitUntil(
        [&] { return !tool->Running() || bench::IsShownAndPainted(main = FindMainWindow(tool->Id())); }, 30000) &&
                       tool->Running();
    if (elapsedMs) *elapsedMs = NowMs() - start;
    if (!shown) bench::Note(std::string("the tool's main window was not shown and painted: ") +
                            (tool->Running() ? "still starting after 30 s" : "the process ended"));
    return shown ? main : nullptr;
}

HWND StartBaseline(const Setup& s, const std::wstring& exe, const std::wstring& args, Child* child,
                   double* elapsedMs) {
    const double start = NowMs();
    if (!child->Start(Quoted(exe) + args, s.env, s.work)) return nullptr;
    HWND dlg = nullptr;
    const bool shown = bench::WaitUntil(
        [&] { return bench::IsShownAndPainted(dlg = bench::FindTopWith(child->Id(), kBaselineTextId)); }, 30000);
    if (elapsedMs) *elapsedMs = NowMs() - start;
    return shown ? dlg : nullptr;
}

// ---- Start-up ---------------------------------------------------------------------------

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

void RunStartup(const Setup& s, int rounds) {
    // Four programs in turn, the order rotating each round: the tool, the one-dialog program,
    // the one that first starts the tool's libraries, and the one that also decodes and draws
    // the 7 pictures of the tool's first paint through GDI+.
    constexpr int kPrograms = 4;
    std::vector<double> times[kPrograms];
    int failures = 0;
    for (int i = -1; i < rounds; ++i) {  // round -1 warms the caches and is not counted
        for (int k = 0; k < kPrograms; ++k) {
            const int which = (i + kPrograms + k) % kPrograms;
            Child child;
            double ms = 0;
            bool ok = false;
            if (which == 0) ok = StartTool(s, &child, &ms) != nullptr;
            else ok = StartBaseline(s, which == 1 ? s.baselineExe : s.baselineLibsExe, which == 3 ? L" pictures" : L"",
                                    &child, &ms) != nullptr;
            child.Kill();
            if (!ok) ++failures;
            if (ok && i >= 0) times[which].push_back(ms);
        }
    }
    const double t = bench::Median(times[0]), b = bench::Median(times[1]), l = bench::Median(times[2]);
    const double p = bench::Median(times[3]);
    const double ratio = p > 0 ? t / p : 0, libsRatio = l > 0 ? t / l : 0;
    bench::Note("start-up: " + std::to_string(times[0].size()) + " tool runs, " + std::to_string(failures) + " failed");
    const std::string failed = failures ? "no (" + std::to_string(failures) + " runs failed)" : "";
    bench::PrintRow("Start-up: process start until the main window is shown and painted (median of " +
                        std::to_string(times[0].size()) + ")",
                    MedianAndP90(times[0]),
                    MedianAndP90(times[3]) + " (one dialog that first starts the tool's libraries and decodes and "
                                             "draws the 7 first-paint pictures through GDI+; the tool's manifest)",
                    bench::Fixed(ratio, 2) + "x", "<= 1.20x", failures ? failed : ratio <= 1.2 ? "yes" : "no");
    bench::PrintRow("(Start-up against the former baseline: the same dialog with the libraries, no pictures)",
                    bench::Ms(t), MedianAndP90(times[2]) + " (libraries dialog)", bench::Fixed(libsRatio, 2) + "x",
                    "report (was <= 1.30x)", "");
    bench::PrintRow("(Start-up, for the cause: the one-dialog program without the tool's libraries, with its manifest)",
                    bench::Ms(t), MedianAndP90(times[1]) + " (one dialog)", bench::Fixed(b > 0 ? t / b : 0, 2) + "x",
                    "report", "");
    ReportReshow(s);
}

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

double RunFakeDirectly(const Setup& s, const std::wstring& script, int* pieces);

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

// ---- Repaint ----------------------------------------------------------------------------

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

// ---- Session: memory and creation latency -----------------------------------------------

// The fake run straight through cmd /C as the tool runs it (native interpreter, output on a
// pipe), read without pauses; returns the time and the number of read pieces.
double RunFakeDirectly(const Setup& s, const std::wstring& script, int* pieces) {
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE r = nullptr, w = nullptr;
    if (!::CreatePipe(&r, &w, &sa, 0)) return -1;
    ::SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.hStdOutput = si.hStdError = w;
    si.wShowWindow = SW_HIDE;
    si.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    std::wstring line = L"cmd /C \"" + Quoted(PowerShellPath()) + L" -executionpolicy bypass -file " + Quoted(script) + L"\"";
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    std::vector<wchar_t> env = testsupport::InheritedEnvironmentBlock(s.env);
    PVOID redirection = nullptr;
    BOOL wow64 = FALSE;
    ::IsWow64Process(::GetCurrentProcess(), &wow64);
    const double start = NowMs();
    if (wow64) ::Wow64DisableWow64FsRedirection(&redirection);
    PROCESS_INFORMATION pi = {};
    const BOOL started = ::CreateProcessW(CommandInterpreterPath().c_str(), buffer.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                          env.data(), nullptr, &si, &pi);
    const DWORD error = started ? 0 : ::GetLastError();
    if (wow64) ::Wow64RevertWow64FsRedirection(redirection);
    if (!started) bench::Note("cmd /C powershell could not be started: error " + std::to_string(error));
    ::CloseHandle(w);
    *pieces = 0;
    if (started) {
        char chunk[4096];
        DWORD got = 0;
        while (::ReadFile(r, chunk, 4095, &got, nullptr)) *pieces += got > 0 ? 1 : 0;
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    const double elapsed = NowMs() - start;
    ::CloseHandle(r);
    return started ? elapsed : -1;
}

HWND WaitPromptWith(DWORD pid, const std::wstring& text, DWORD timeoutMs) {
    HWND prompt = nullptr;
    bench::WaitUntil(
        [&] {
            prompt = bench::FindTopWith(pid, IDC_PROMPT_MESSAGE);
            return prompt && bench::WindowText(::GetDlgItem(prompt, IDC_PROMPT_MESSAGE)) == text &&
                   bench::IsShownAndPainted(prompt);
        },
        timeoutMs);
    return prompt && bench::WindowText(::GetDlgItem(prompt, IDC_PROMPT_MESSAGE)) == text ? prompt : nullptr;
}

// The window the system finds at the centre of `control` when it is not the control, for the
// log of a lost click.
std::string WhatIsAtCentre(HWND control) {
    HWND found = nullptr;
    const desktop::AtCentre at = desktop::WhatIsAtCentre(control, &found);
    if (at == desktop::AtCentre::kControl) return "";
    wchar_t cls[64] = {};
    if (found) ::GetClassNameW(found, cls, 64);
    const char* which = at == desktop::AtCentre::kItsDialog ? "its dialog"
                        : at == desktop::AtCentre::kItsFrame ? "its frame"
                                                             : "another window";
    char text[160];
    std::snprintf(text, sizeof(text), ": %ls, id %d, %s", found ? cls : L"nothing", found ? ::GetDlgCtrlID(found) : 0,
                  which);
    return text;
}

// Where a click stood when it was made, for the log of a step that failed: which of the
// conditions of bench::ReadyForClick held.
std::string ClickState(HWND dlg, int id) {
    HWND control = ::GetDlgItem(dlg, id);
    HWND owner = ::GetWindow(dlg, GW_OWNER);
    const std::string elsewhere = WhatIsAtCentre(control);
    auto yes = [](bool b) { return b ? std::string("yes") : std::string("no"); };
    return "ready " + yes(bench::ReadyForClick(dlg, id)) + " (window enabled " + yes(::IsWindowEnabled(dlg) != FALSE) +
           ", painted " + yes(bench::IsShownAndPainted(dlg)) + ", frame visible " +
           yes(owner && ::IsWindowVisible(owner)) + ", frame enabled " + yes(owner && ::IsWindowEnabled(owner)) +
           ", foreground " + yes(::GetForegroundWindow() == dlg || ::GetForegroundWindow() == owner) +
           ", under the cursor " + yes(elsewhere.empty()) + elsewhere + ")";
}

struct WindowList {
    DWORD pid;
    std::string out;
};

BOOL CALLBACK AddWindow(HWND w, LPARAM p) {
    auto* c = reinterpret_cast<WindowList*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    if (owner != c->pid || !::IsWindowVisible(w)) return TRUE;
    std::string what = "window";
    if (HWND m = ::GetDlgItem(w, IDC_PROMPT_MESSAGE)) what = "prompt \"" + testsupport::ToUtf8(bench::WindowText(m)) + "\"";
    else if (::GetDlgItem(w, IDC_PROGRESS_MESSAGE)) what = "progress";
    else if (::GetDlgItem(w, IDC_BTN_CREATE)) what = "main";
    else if (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_LAYERED) what = "frame";
    c->out += (c->out.empty() ? "" : ", ") + what + (::IsWindowEnabled(w) ? "" : " (disabled)");
    return TRUE;
}

// The process's visible top-level windows, for the log of a step that failed.
std::string WindowsOf(DWORD pid) {
    WindowList list{pid, ""};
    ::EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&list));
    return list.out.empty() ? "none" : list.out;
}

// How the driver clicks: when the window is ready for it (the bench), or as soon as the
// window is shown and painted (the former driver, kept to show what that loses).
enum class Clicks { WhenReady, AsSoonAsShown };

struct Driver {
    const Child& tool;
    Clicks mode;
    std::vector<std::string> lost;  // one line per failed step

    double Click(HWND dlg, int id, std::string* stateAtClick) {
        if (mode == Clicks::AsSoonAsShown) {
            *stateAtClick = ClickState(dlg, id);
            return bench::ClickControl(dlg, id);
        }
        const double at = bench::ClickWhenReady(dlg, id, 10000);
        *stateAtClick = at < 0 ? "never ready: " + ClickState(dlg, id) : "ready";
        return at;
    }
    void Lose(const std::string& step, const std::string& stateAtClick) {
        lost.push_back(step + "; at the click: " + stateAtClick + "; windows now: " + WindowsOf(tool.Id()));
        bench::Note("step failed: " + lost.back());
    }
    // Clicks the prompt's first button and waits until the pair is gone (AsSoonAsShown: hidden).
    bool ClosePrompt(HWND prompt, const std::string& what) {
        std::string state;
        if (Click(prompt, IDC_PROMPT_FIRST, &state) < 0) {
            Lose(what + ": not ready to close, or the press not taken", state);
            Click(prompt, IDC_PROMPT_FIRST, &state);  // as above
            return false;
        }
        auto gone = [&] { return !::IsWindow(prompt) || (mode == Clicks::AsSoonAsShown && !::IsWindowVisible(prompt)); };
        if (bench::WaitUntil(gone, 5000)) return true;
        Lose(what + ": not closed by its button", state);
        // Counted; one more click so that one lost step does not fail every step after it.
        Click(prompt, IDC_PROMPT_FIRST, &state);
        bench::WaitUntil(gone, 5000);
        return false;
    }
    // Clicks the create button and waits for the prompt with `text`.
    HWND CreateClickShows(HWND main, const std::wstring& text, const std::string& what, double* clickedAt = nullptr) {
        std::string state;
        const double at = Click(main, IDC_BTN_CREATE, &state);
        if (clickedAt) *clickedAt = at;
        HWND prompt = at < 0 ? nullptr : WaitPromptWith(tool.Id(), text, 10000);
        if (!prompt) Lose(what + ": create click showed no prompt", state);
        return prompt;
    }
};

// The keyboard focus of the thread that owns `wnd` (GetFocus sees only our own thread's).
HWND FocusOfThread(HWND wnd) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(wnd, nullptr), &info) ? info.hwndFocus : nullptr;
}

bool TypeInto(HWND main, int id, const std::wstring& text) {
    HWND edit = ::GetDlgItem(main, id);
    bench::ClickControl(main, id);
    if (!bench::WaitUntil([&] { return FocusOfThread(edit) == edit; }, 3000)) return false;
    bench::TypeText(text);
    return bench::WaitUntil([&] { return bench::WindowText(edit) == text; }, 3000, 20);
}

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
        if (i + 1 == warm && warmed) *warmed = Measure(d.tool, exe);
    }
    return failures;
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


// ---- Windows appearing after a click ------------------------------------------------------

constexpr wchar_t kPlainClass[] = L"WendrickBenchPlain";

struct PlainFind {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindPlainWindow(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<PlainFind*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    wchar_t cls[64] = {};
    ::GetClassNameW(w, cls, 64);
    if (owner == f->pid && std::wstring(cls) == kPlainClass) {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND FindPlain(DWORD pid) {
    PlainFind f{pid, nullptr};
    ::EnumWindows(FindPlainWindow, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// Which of the conditions of being shown and painted hold, for the log of a wait that failed.
std::string PaintState(HWND wnd) {
    if (!wnd) return "no window";
    auto yes = [](bool b) { return b ? std::string("yes") : std::string("no"); };
    DWORD_PTR ignored = 0;
    int pendingChildren = 0;
    for (HWND c = ::GetWindow(wnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        pendingChildren += ::IsWindowVisible(c) && ::GetUpdateRect(c, nullptr, FALSE) ? 1 : 0;
    return "visible " + yes(::IsWindowVisible(wnd) != FALSE) + ", answers " +
           yes(::SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored) != 0) + ", update region " +
           yes(::GetUpdateRect(wnd, nullptr, FALSE) != FALSE) + ", children with one " + std::to_string(pendingChildren) +
           ", layered " + yes((::GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0);
}

// A skinned pair shown and painted: the content, and the frame that owns it. The frame is a
// layered window drawn by UpdateLayeredWindow, which has no paint step: it counts once it is
// visible and its thread has answered (the showing is over).
bool PairShownAndPainted(HWND content) {
    if (!bench::IsShownAndPainted(content)) return false;
    HWND frame = ::GetWindow(content, GW_OWNER);
    if (!frame) return true;
    if (!(::GetWindowLongW(frame, GWL_EXSTYLE) & WS_EX_LAYERED)) return bench::IsShownAndPainted(frame);
    DWORD_PTR ignored = 0;
    return ::IsWindowVisible(frame) && ::SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
}

// The window of the tool holding control `id` (and, when given, that text in it), once it and
// its frame are shown and painted; null after the timeout.
// *seenAt: the clock when it was first seen visible.
HWND WaitAppeared(DWORD pid, int id, const std::wstring& text, DWORD timeoutMs, double* seenAt = nullptr) {
    HWND found = nullptr;
    if (seenAt) *seenAt = -1;
    const bool shown = bench::WaitUntil(
        [&] {
            found = bench::FindTopWith(pid, id);
            if (!found || (!text.empty() && bench::WindowText(::GetDlgItem(found, id)) != text)) return false;
            if (seenAt && *seenAt < 0) *seenAt = NowMs();
            return PairShownAndPainted(found);
        },
        timeoutMs);
    if (!shown && found)
        bench::Note("appearance: a window not shown and painted in time: content " + PaintState(found) + "; frame " +
                    PaintState(::GetWindow(found, GW_OWNER)));
    return shown ? found : nullptr;
}

// After a click in the baseline's process the tool's window is put in front again from here
// (Wine lets any process do that), so its next click finds it ready.
bool BringToFront(HWND wnd) {
    HWND owner = ::GetWindow(wnd, GW_OWNER);
    auto front = [&] {
        HWND f = ::GetForegroundWindow();
        return f == wnd || (owner && f == owner);
    };
    return bench::WaitUntil(
        [&] {
            if (front()) return true;
            ::SetForegroundWindow(wnd);
            return bench::WaitUntil(front, 200);
        },
        5000);
}

// The baseline of a window's appearance: the baseline program's button shows a plain pop-up of
// the window's size, in another process, as the tool's windows are shown by a click. The tool
// centres its windows on the screen; the baseline's dialogs stand at the left edge (one slot
// each) and its pop-ups at the right edge, so none covers a window of the tool.
struct PlainWindow {
    Child child;
    HWND dlg = nullptr;
    SIZE size{};

    bool Start(const Setup& s, SIZE sz, int slot) {
        size = sz;
        const int px = ::GetSystemMetrics(SM_CXSCREEN) - sz.cx - 40;
        const std::wstring args = L" click " + std::to_wstring(sz.cx) + L" " + std::to_wstring(sz.cy) + L" 0 " +
                                  std::to_wstring(slot * 480) + L" " + std::to_wstring(px) + L" 40";
        dlg = StartBaseline(s, s.baselineExe, args, &child, nullptr);
        return dlg != nullptr;
    }
    RECT DialogRect() const {
        RECT rc = {};
        ::GetWindowRect(dlg, &rc);
        return rc;
    }
    RECT PopupRect() const {
        const LONG px = ::GetSystemMetrics(SM_CXSCREEN) - size.cx - 40;
        return RECT{px, 40, px + size.cx, 40 + size.cy};
    }
    // Click until the pop-up is shown and painted; then it is closed and gone. Negative on failure.
    double Show() {
        if (!dlg) return -1;
        HWND button = ::GetDlgItem(dlg, IDOK);
        if (::WindowFromPoint(desktop::CentreOf(button)) != button) {
            bench::Note("appearance: the baseline's button is covered");
            return -1;
        }
        const double clicked = bench::ClickButton(button, 5000);
        if (clicked < 0) {
            bench::Note("appearance: the baseline's button did not take the click");
            return -1;
        }
        HWND plain = nullptr;
        const bool shown = bench::WaitUntil([&] { return bench::IsShownAndPainted(plain = FindPlain(child.Id())); }, 5000);
        const double ms = NowMs() - clicked;
        if (plain) {
            ::SendMessageW(plain, WM_CLOSE, 0, 0);
            bench::WaitUntil([&] { return !::IsWindow(plain); }, 2000);
        }
        if (!shown) bench::Note("appearance: the plain window was not shown and painted in 5 s: " + PaintState(plain));
        return shown ? ms : -1;
    }
};

bool Overlap(const RECT& a, const RECT& b) {
    RECT both = {};
    return ::IntersectRect(&both, &a, &b) != FALSE;
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The baseline's windows clear of the tool's window (its frame, which holds every window the
// tool shows centred over it); says so on standard error when they are not.
bool ClearOfTool(HWND main, const std::vector<const PlainWindow*>& plains) {
    HWND frame = ::GetWindow(main, GW_OWNER);
    RECT tool = {};
    ::GetWindowRect(frame ? frame : main, &tool);
    bool clear = true;
    std::string where = "tool " + RectText(tool);
    for (const PlainWindow* p : plains) {
        const RECT d = p->DialogRect(), w = p->PopupRect();
        clear = clear && !Overlap(d, tool) && !Overlap(w, tool);
        where += "; baseline dialog " + RectText(d) + ", pop-up " + RectText(w);
    }
    if (!clear) bench::Note("appearance: a baseline window stands over the tool's: " + where);
    return clear;
}

float ScaleOf(DWORD dpi) { return dpi > 100 ? static_cast<float>(dpi / 96.0) : 1.0f; }
SIZE FrameSizeAt(DWORD dpi, int w, int h) {
    const double s = ScaleOf(dpi);
    return SIZE{static_cast<LONG>(w * s), static_cast<LONG>(h * s)};
}
std::string SizeText(SIZE sz) { return std::to_string(sz.cx) + "x" + std::to_string(sz.cy); }

// Samples of one window's appearance and of its plain baseline, taken in turn.
struct Appearance {
    std::string name;
    SIZE size{};
    PlainWindow* baseline = nullptr;
    std::vector<double> tool, plain;
    std::vector<double> seen;  // for the cause: until the window was first seen visible
    int failed = 0, plainFailed = 0;
};

void AddSample(Appearance* a, double toolMs, bool count, double seenMs = -1) {
    if (!count) return;
    if (toolMs < 0) ++a->failed;
    else a->tool.push_back(toolMs);
    if (toolMs >= 0 && seenMs >= 0) a->seen.push_back(seenMs);
}

void AddPlainSample(Appearance* a, bool count) {
    if (!count) return;
    const double ms = a->baseline->Show();
    if (ms < 0) ++a->plainFailed;
    else a->plain.push_back(ms);
}

void PrintAppearance(const Appearance& a, DWORD dpi) {
    const double t = bench::Median(a.tool), b = bench::Median(a.plain);
    const double ratio = b > 0 ? t / b : 0;
    const double p90 = bench::Percentile(a.plain, 0.9) > 0 ? bench::Percentile(a.tool, 0.9) / bench::Percentile(a.plain, 0.9) : 0;
    const int failed = a.failed + a.plainFailed;
    bench::PrintRow("Appearance at " + std::to_string(dpi) + " DPI: " + a.name + " (" + SizeText(a.size) +
                        ", click until shown and painted, median of " + std::to_string(a.tool.size()) + ")",
                    MedianAndP90(a.tool), MedianAndP90(a.plain) + " (plain window of that size, another process)",
                    bench::Fixed(ratio, 2) + "x (p90 " + bench::Fixed(p90, 2) + "x)", "<= 4x",
                    a.tool.empty() || a.plain.empty() || failed
                        ? "no (" + std::to_string(a.failed) + " failed, " + std::to_string(a.plainFailed) + " baselines failed)"
                        : ratio <= 4.0 ? "yes" : "no");
    if (!a.seen.empty())
        bench::PrintRow("(Appearance at " + std::to_string(dpi) + " DPI, for the cause: " + a.name +
                            ", until first seen visible, then until painted)",
                        bench::Ms(bench::Median(a.seen)) + " visible, " + bench::Ms(t - bench::Median(a.seen)) + " more until painted",
                        "", "", "report", "");
}

void SetFieldText(HWND main, int id, const wchar_t* text) {
    ::SendMessageW(::GetDlgItem(main, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// A click on control `id` of the tool's window `wnd` once it is ready, the window put in front
// first; a click in the baseline's process can still take the foreground a moment later, so
// the window is put in front again when it does not get ready.
double ClickInFront(HWND wnd, int id, std::string* state) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!BringToFront(wnd)) continue;
        const double at = bench::ClickWhenReady(wnd, id, 3000);
        if (at >= 0) {
            *state = "ready";
            return at;
        }
    }
    *state = "never ready: " + ClickState(wnd, id);
    return -1;
}

// The create button clicked (the main window put in front first); the clock at the click's
// button-up and the prompt with `text` once it and its frame are shown and painted.
HWND TimedCreateClick(Driver& d, HWND main, const std::wstring& text, double* ms, double* seenMs) {
    *ms = *seenMs = -1;
    std::string state;
    const double clicked = ClickInFront(main, IDC_BTN_CREATE, &state);
    double seen = -1;
    HWND prompt = clicked < 0 ? nullptr : WaitAppeared(d.tool.Id(), IDC_PROMPT_MESSAGE, text, 10000, &seen);
    if (!prompt) {
        d.Lose("appearance: create click showed no prompt", state);
        return nullptr;
    }
    *ms = NowMs() - clicked;
    *seenMs = seen - clicked;
    return prompt;
}

// Create clicked with the fields as given; the time until the prompt with `text` is shown and
// painted, which is then closed with its first button. Negative on failure.
double TimedCheckPrompt(Driver& d, HWND main, const std::wstring& text, double* seenMs) {
    double ms = -1;
    HWND prompt = TimedCreateClick(d, main, text, &ms, seenMs);
    if (!prompt) return -1;
    d.ClosePrompt(prompt, "appearance");
    return ms;
}

// The prompts of one tool process at one scale, each against its plain window, `rounds` times
// after one round that pays for the first decodes. The plain window's click comes right
// before the tool's in even rounds and right after it in odd ones.
void RunPromptAppearance(const Setup& s, DWORD dpi, int rounds) {
    std::unique_ptr<bench::ScopedLogPixels> logPixels;
    if (dpi != 96) logPixels = std::make_unique<bench::ScopedLogPixels>(dpi);
    const SIZE promptSize = FrameSizeAt(dpi, 336, 156), progressSize = FrameSizeAt(dpi, 232, 132);
    PlainWindow plainPrompt, plainProgress;
    Appearance name{"the empty-name prompt", promptSize, &plainPrompt},
        password{"the empty-password prompt", promptSize, &plainPrompt},
        shortPw{"the short-password prompt", promptSize, &plainPrompt},
        confirm{"the confirmation prompt", promptSize, &plainPrompt},
        waiting{"the waiting window (confirm click until shown)", progressSize, &plainProgress},
        outcome{"the outcome prompt (from the waiting window's end)", promptSize, &plainPrompt};
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    const bool plains = main && plainPrompt.Start(s, promptSize, 0) && plainProgress.Start(s, progressSize, 1);
    if (!main || !plains || !ClearOfTool(main, {&plainPrompt, &plainProgress})) {
        bench::PrintRow("Appearance at " + std::to_string(dpi) + " DPI",
                        !main || !plains ? "tool or baseline did not start" : "baseline windows over the tool's", "", "", "",
                        "no");
        return;
    }
    ::Sleep(1500);  // past the update check
    plainPrompt.Show();  // warm-up
    plainProgress.Show();
    Driver d{tool, Clicks::WhenReady, {}};
    double first = -1;
    for (int i = -1; i < rounds; ++i) {
        const bool count = i >= 0, plainFirst = (i & 1) == 0;
        auto check = [&](Appearance* a, const std::wstring& text) {
            if (plainFirst) AddPlainSample(a, count);
            double seen = -1;
            const double ms = TimedCheckPrompt(d, main, text, &seen);
            if (i < 0 && a == &name) first = ms;
            AddSample(a, ms, count, seen);
            if (!plainFirst) AddPlainSample(a, count);
        };
        SetFieldText(main, IDC_EDIT_SSID, L"");
        SetFieldText(main, IDC_EDIT_PASSWORD, L"");
        check(&name, texts::kEnterSsid);
        SetFieldText(main, IDC_EDIT_SSID, L"BenchHotspot");
        check(&password, texts::kEnterPassword);
        SetFieldText(main, IDC_EDIT_PASSWORD, L"1234");
        check(&shortPw, texts::kPasswordTooShort);
        SetFieldText(main, IDC_EDIT_PASSWORD, L"12345678");
        if (plainFirst) for (Appearance* a : {&confirm, &waiting, &outcome}) AddPlainSample(a, count);
        double toConfirm = -1, toProgress = -1, toOutcome = -1, seenConfirm = -1, seenProgress = -1, seenOutcome = -1;
        if (HWND prompt = TimedCreateClick(d, main, texts::kConfirmCreate, &toConfirm, &seenConfirm)) {
            std::string state;
            const double confirmed = d.Click(prompt, IDC_PROMPT_FIRST, &state);
            double seen = -1;
            HWND progress = confirmed < 0 ? nullptr : WaitAppeared(tool.Id(), IDC_PROGRESS_MESSAGE, L"", 5000, &seen);
            if (progress) {
                toProgress = NowMs() - confirmed;
                seenProgress = seen - confirmed;
            } else {
                d.Lose("appearance: the confirm click showed no waiting window", state);
            }
            bench::WaitUntil([&] { return !progress || !::IsWindowVisible(progress); }, 20000);
            const double gone = NowMs();
            HWND result = WaitAppeared(tool.Id(), IDC_PROMPT_MESSAGE, texts::kCreateSucceeded, 20000, &seen);
            if (result) {
                toOutcome = NowMs() - gone;
                seenOutcome = seen - gone;
                d.ClosePrompt(result, "appearance outcome");
            } else {
                d.Lose("appearance: no outcome prompt", "");
            }
        }
        AddSample(&confirm, toConfirm, count, seenConfirm);
        AddSample(&waiting, toProgress, count, seenProgress);
        AddSample(&outcome, toOutcome, count, seenOutcome);
        if (!plainFirst) for (Appearance* a : {&confirm, &waiting, &outcome}) AddPlainSample(a, count);
    }
    tool.Kill();
    plainPrompt.child.Kill();
    plainProgress.child.Kill();
    for (Appearance* a : {&name, &password, &shortPw, &confirm, &waiting, &outcome}) PrintAppearance(*a, dpi);
    bench::PrintRow("(Appearance at " + std::to_string(dpi) + " DPI: the process's first prompt, the empty-name one, "
                        "which may pay for its decoding)",
                    first < 0 ? "failed" : bench::Ms(first), MedianAndP90(name.plain) + " (plain window)",
                    bench::Fixed(bench::Median(name.plain) > 0 ? first / bench::Median(name.plain) : 0, 2) + "x",
                    "report", "");
    std::fflush(stdout);
}

// The feedback dialog: one tool process per sample, since the answer ends it. Returns the
// answer's medians for the row of every scale against 96 DPI.
struct FeedbackTimes {
    std::vector<double> answer;
};

// After the main window is ready: a pause long enough for the drawings it makes ahead for the
// feedback dialog (about 1.5 s at 192 DPI here), as for a user who closes after using the tool.
constexpr DWORD kIdleBeforeCloseMs = 2000;

// One tool process: the close button's click after `idleMs` until the feedback dialog is shown
// and painted (into `shown`), then solved clicked until the process ends (into *answer, when
// given). The plain window's click comes before the tool starts or after it ended.
void SampleFeedback(const Setup& s, PlainWindow* plain, Appearance* shown, DWORD idleMs, bool plainFirst,
                    bool checkClear, std::vector<double>* answer, int* answerFailed) {
    if (plainFirst) AddPlainSample(shown, true);
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    double toShown = -1, seenShown = -1;
    HWND feedback = nullptr;
    std::string state;
    if (main && (!checkClear || ClearOfTool(main, {plain}))) {
        if (idleMs) ::Sleep(idleMs);
        const double clicked = ClickInFront(main, IDC_MAIN_CLOSE, &state);
        double seen = -1;
        if (clicked >= 0 && (feedback = WaitAppeared(tool.Id(), IDC_FEEDBACK_SOLVED, L"", 10000, &seen)) != nullptr) {
            toShown = NowMs() - clicked;
            seenShown = seen - clicked;
        }
    }
    double toEnd = -1;
    if (feedback) {
        const double answered = bench::ClickWhenReady(feedback, IDC_FEEDBACK_SOLVED, 10000);
        if (answered >= 0 && bench::WaitUntil([&] { return !tool.Running(); }, 10000, 1)) toEnd = NowMs() - answered;
    }
    tool.Kill();
    AddSample(shown, toShown, true, seenShown);
    if (!plainFirst) AddPlainSample(shown, true);
    if (!answer) return;
    if (toEnd >= 0) answer->push_back(toEnd);
    else ++*answerFailed;
}

FeedbackTimes RunFeedbackAppearance(const Setup& s, DWORD dpi, int rounds, const FeedbackTimes* at96) {
    std::unique_ptr<bench::ScopedLogPixels> logPixels;
    if (dpi != 96) logPixels = std::make_unique<bench::ScopedLogPixels>(dpi);
    const SIZE size = FrameSizeAt(dpi, 410, 479);
    PlainWindow plain;
    Appearance shown{"the feedback dialog (the close button's click until shown)", size, &plain};
    Appearance idle{"the feedback dialog, closed after 2 s idle (the close button's click until shown)", size, &plain};
    FeedbackTimes times;
    if (!plain.Start(s, size, 0)) {
        bench::PrintRow("Feedback at " + std::to_string(dpi) + " DPI", "baseline did not start", "", "", "", "no");
        return times;
    }
    plain.Show();  // warm-up
    int answerFailed = 0;
    for (int i = 0; i < rounds; ++i) {
        // The plain window's click before the tool starts in even rounds, after it ended in odd.
        const bool plainFirst = (i & 1) == 0;
        SampleFeedback(s, &plain, &shown, 0, plainFirst, i == 0, &times.answer, &answerFailed);
        SampleFeedback(s, &plain, &idle, kIdleBeforeCloseMs, plainFirst, false, nullptr, nullptr);
    }
    plain.child.Kill();
    PrintAppearance(shown, dpi);
    PrintAppearance(idle, dpi);
    const FeedbackTimes& base = at96 ? *at96 : times;
    const double t = bench::Median(times.answer), b = bench::Median(base.answer);
    bench::PrintRow("Feedback answer at " + std::to_string(dpi) + " DPI: the click on solved until the process ends (median of " +
                        std::to_string(times.answer.size()) + ")",
                    MedianAndP90(times.answer), MedianAndP90(base.answer) + " (the same at 96 DPI)",
                    bench::Fixed(b > 0 ? t / b : 0, 2) + "x", "<= 2x",
                    answerFailed || times.answer.empty() ? "no (" + std::to_string(answerFailed) + " failed)"
                                                         : t <= 2 * b ? "yes" : "no");
    return times;
}

// prompts, feedback: which windows; both for the whole appearance run.
void RunAppearance(const Setup& s, bool prompts, bool feedback) {
    const double start = NowMs();
    // Nothing but the tool's own files in its folder would let its exit remove the folder.
    testsupport::WriteBytes(s.toolDir + L"\\keep the folder.txt", "bench\r\n");
    if (prompts)
        for (DWORD dpi : {96u, 120u, 144u, 192u}) RunPromptAppearance(s, dpi, 7);
    if (feedback) {
        FeedbackTimes at96 = RunFeedbackAppearance(s, 96, 7, nullptr);
        for (DWORD dpi : {120u, 144u, 192u}) RunFeedbackAppearance(s, dpi, 7, &at96);
    }
    bench::Note("appearance: " + bench::Fixed((NowMs() - start) / 1000.0, 0) + " s");
}

// ---- The main window's flash around a prompt ---------------------------------------------

// The screen's pixels of `area` as the X server holds them (the screen DC reads them back).
std::vector<uint32_t> CaptureArea(const RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    std::vector<uint32_t> out;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = testsupport::CreateTopDownDib(screen, w, h, &bits);
    if (mem && dib && bits) {
        HGDIOBJ old = ::SelectObject(mem, dib);
        if (::BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY | CAPTUREBLT)) {
            ::GdiFlush();
            const auto* p = static_cast<const uint32_t*>(bits);
            out.assign(p, p + static_cast<size_t>(w) * h);
        }
        ::SelectObject(mem, old);
    }
    if (dib) ::DeleteObject(dib);
    if (mem) ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return out;
}

// The share of pixels alike within 8 in each channel.
double AlikeShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.empty() || a.size() != b.size()) return 0;
    size_t alike = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        bool same = true;
        for (int shift : {0, 8, 16}) same = same && std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) <= 8;
        alike += same ? 1 : 0;
    }
    return double(alike) / double(a.size());
}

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

// The tool's thread has run what was queued before: a message sent twice is answered only
// after the messages posted before the first.
void WaitToolRanItsQueue(HWND wnd) {
    DWORD_PTR ignored = 0;
    for (int i = 0; i < 2; ++i) ::SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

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

void RunSession(const Setup& s, int prompts, int creations) {
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    if (!main) {
        bench::PrintRow("Memory and creation latency", "tool did not start", "", "", "", "no");
        return;
    }
    Driver d{tool, Clicks::WhenReady, {}};
    const Memory atStart = Measure(tool, s.toolExe);

    const int kWarmPrompts = 20, kWarmCreations = 2;
    Memory afterWarmPrompts, afterPrompts, afterWarmCreations;
    const int promptFailures = RunPrompts(d, main, prompts, kWarmPrompts, &afterWarmPrompts, s.toolExe);
    afterPrompts = Measure(tool, s.toolExe);
    bench::Note(std::to_string(prompts) + " prompts, " + std::to_string(promptFailures) + " failed");

    const bool typed = TypeInto(main, IDC_EDIT_SSID, L"BenchHotspot") && TypeInto(main, IDC_EDIT_PASSWORD, L"12345678");
    const std::wstring script = s.work + L"\\baseline.ps1";
    testsupport::WriteBytes(script, "# stand-in script\r\n");

    std::vector<double> latency, direct, toProgress;
    int pieces = 0, creationFailures = 0, jobsRun = 0, toolReportedFailures = 0;
    for (int j = 0; typed && j < creations; ++j) {
        const std::string what = "creation " + std::to_string(j + 1);
        HWND confirm = d.CreateClickShows(main, texts::kConfirmCreate, what);
        if (!confirm) {
            ++creationFailures;
            continue;
        }
        std::string state;
        double clicked = d.Click(confirm, IDC_PROMPT_FIRST, &state);
        if (clicked < 0) {
            d.Lose(what + ": the confirmation did not take the press", state);
            ++creationFailures;
            // Counted; pressed once more so that the creation and the ones after it go on.
            clicked = d.Click(confirm, IDC_PROMPT_FIRST, &state);
            if (clicked < 0) continue;
        }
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
                outcome = bench::FindTopWith(tool.Id(), IDC_PROMPT_MESSAGE);
                said = outcome ? bench::WindowText(::GetDlgItem(outcome, IDC_PROMPT_MESSAGE)) : L"";
                return (said == texts::kCreateSucceeded || said == texts::kCreateFailed) && bench::IsShownAndPainted(outcome);
            },
            20000);
        const double shown = NowMs();
        if (said == texts::kCreateFailed) {
            d.Lose(what + ": the tool showed \"" + testsupport::ToUtf8(said) + "\"", state);
            ++creationFailures;
            ++toolReportedFailures;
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
        direct.push_back(RunFakeDirectly(s, script, &n));
        pieces = n > pieces ? n : pieces;
        if (j + 1 == kWarmCreations) afterWarmCreations = Measure(tool, s.toolExe);
    }
    const Memory atEnd = Measure(tool, s.toolExe);
    const std::string calls = testsupport::ReadBytes(s.work + L"\\powershell\\calls.txt");
    const int fakeCalls = static_cast<int>(std::count(calls.begin(), calls.end(), '\n'));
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
    const double allowed = dm + kPauseMs * pieces + 100.0;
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
    auto met = [&](const Memory& from, const Memory& to) {
        if (failed) return std::string("no (steps failed)");
        const double growth = havePrivate ? to.priv - from.priv : to.ws - from.ws;
        return std::string(growth < 262144.0 ? "yes" : "no") + (havePrivate ? "" : " (working set)");
    };
    bench::PrintRow("Memory after start", bench::MiB(atStart.priv) + " private resident, " + bench::MiB(atStart.ws) +
                        " working set", "", "", "report", "");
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
        if (what == "startup") RunStartup(setup, 15);
        else if (what == "repaint") {
            RunRepaint(setup, 96, 100);
            RunRepaint(setup, 120, 40);
            RunRepaint(setup, 144, 40);
            RunRepaint(setup, 192, 40);
        } else if (what == "session") RunSession(setup, 1000, 100);
        else if (what == "session-short") RunSession(setup, 60, 6);  // a quick check of the session's steps
        else if (what == "creations" || what == "creations-move") {
            // For the cause of untaken presses: creations only, pressing with or without a move first.
            bench::MoveBeforeEveryPress(what == "creations-move");
            RunSession(setup, 0, 300);
            bench::MoveBeforeEveryPress(false);
        }
        else if (what == "appearance") RunAppearance(setup, true, true);
        else if (what == "appearance-prompts") RunAppearance(setup, true, false);
        else if (what == "appearance-feedback") RunAppearance(setup, false, true);
        else if (what == "flash") {
            for (DWORD dpi : {96u, 144u}) RunFlash(setup, dpi, 10);
        } else if (what == "trace") RunTrace(setup);
        else if (what == "spawn") RunSpawn(setup, 300);
        else if (what == "race") {
            RunRace(setup, 96, 100);
            RunRace(setup, 144, 100);
        } else bench::Note("unknown benchmark " + what);
    }
    testsupport::RemoveTree(setup.toolDir);
    testsupport::RemoveTree(setup.work);
    return 0;
}
