// Benchmarks of the real TovrinWendrick.exe under Wine, each against a baseline measured in
// the same run, the two alternating:
//   startup   process start until the main window is shown and painted, against the baseline
//             program showing its one dialog;
//   repaint   a full repaint of the main window at 96 and at 144 DPI, against a window of the
//             same size in another process whose repaint is one BitBlt;
//   session   working set after start and its growth after 200 prompts and 50 creations, and
//             the creation latency of those creations against the fake PowerShell run
//             directly through cmd /C.
// Prints rows of the benchmark table on standard output, progress on standard error.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "res/Texts.h"
#include "res/resource.h"
#include "system/SystemPrograms.h"
#include "tests/bench/BenchDriver.h"
#include "tests/support/TestSupport.h"

namespace {

using bench::Child;
using bench::NowMs;

constexpr int kBaselineTextId = 1001;  // the baseline dialog's static text
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kPauseMs = 500.0;     // the command runner's pause after each read piece

const char kOutputSuccess[] =
    "\r\n"
    "Status AdditionalNetworkErrors\r\n"
    "------ -----------------------\r\n"
    "Success {}\r\n"
    "\r\n";

// ---- The tool's folder and environment --------------------------------------------------

struct Setup {
    std::wstring work;       // fake PowerShell output and records, feedback record
    std::wstring toolDir;    // exe, feedback library, its ini
    std::wstring toolExe;
    std::wstring baselineExe;
    std::wstring baselineLibsExe;
    EnvironmentOverrides env;
};

bool WriteFeedbackIni(const Setup& s) {
    std::wstring ini = L"\xFEFF[Test]\r\nFailInit=0\r\nNewVersion=0\r\nNoBrowser=1\r\nRecordFile=" + s.work +
                       L"\\feedback calls.txt\r\n";
    const std::string bytes(reinterpret_cast<const char*>(ini.data()), ini.size() * sizeof(wchar_t));
    return testsupport::WriteBytes(s.toolDir + L"\\CorvaneFeedbackInformation.ini", bytes);
}

bool Prepare(Setup* s) {
    s->work = bench::TempFolder(L"work");
    s->toolDir = bench::TempFolder(L"tool");
    s->toolExe = s->toolDir + L"\\TovrinWendrick.exe";
    s->baselineExe = bench::WinePath(WENDRICK_BENCH_BASELINE_EXE);
    s->baselineLibsExe = bench::WinePath(WENDRICK_BENCH_BASELINE_LIBS_EXE);
    const std::wstring psDir = s->work + L"\\powershell";
    ::CreateDirectoryW(psDir.c_str(), nullptr);
    s->env = {
        {L"WENDRICK_FAKE_PS_DIR", psDir},
        {L"WENDRICK_FAKE_PS_OUTPUT", s->work + L"\\powershell output.txt"},
    };
    return ::CopyFileW(bench::WinePath(WENDRICK_BENCH_TOOL_EXE).c_str(), s->toolExe.c_str(), FALSE) &&
           ::CopyFileW(bench::WinePath(WENDRICK_BENCH_FEEDBACK_DLL).c_str(),
                       (s->toolDir + L"\\CorvaneFeedbackInformation.dll").c_str(), FALSE) &&
           WriteFeedbackIni(*s) && testsupport::WriteBytes(s->work + L"\\powershell output.txt", kOutputSuccess);
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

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
    if (!tool->Start(Quoted(s.toolExe), s.env, s.work)) return nullptr;
    HWND main = nullptr;
    bench::WaitUntil([&] { return bench::IsShownAndPainted(main = FindMainWindow(tool->Id())); }, 30000);
    if (elapsedMs) *elapsedMs = NowMs() - start;
    return bench::IsShownAndPainted(main) ? main : nullptr;
}

HWND StartBaseline(const Setup& s, const std::wstring& exe, const std::wstring& args, Child* child,
                   double* elapsedMs) {
    const double start = NowMs();
    if (!child->Start(Quoted(exe) + args, s.env, s.work)) return nullptr;
    HWND dlg = nullptr;
    bench::WaitUntil([&] { return bench::IsShownAndPainted(dlg = bench::FindTopWith(child->Id(), kBaselineTextId)); },
                     30000);
    if (elapsedMs) *elapsedMs = NowMs() - start;
    return bench::IsShownAndPainted(dlg) ? dlg : nullptr;
}

// ---- Start-up ---------------------------------------------------------------------------

void RunStartup(const Setup& s, int rounds) {
    // Three programs in turn, the order rotating each round: the tool, the one-dialog
    // program, and the one-dialog program that first starts the tool's libraries.
    std::vector<double> times[3];
    int failures = 0;
    for (int i = -1; i < rounds; ++i) {  // round -1 warms the caches and is not counted
        for (int k = 0; k < 3; ++k) {
            const int which = (i + 3 + k) % 3;
            Child child;
            double ms = 0;
            bool ok = false;
            if (which == 0) ok = StartTool(s, &child, &ms) != nullptr;
            else ok = StartBaseline(s, which == 1 ? s.baselineExe : s.baselineLibsExe, L"", &child, &ms) != nullptr;
            child.Kill();
            if (!ok) ++failures;
            if (ok && i >= 0) times[which].push_back(ms);
        }
    }
    const double t = bench::Median(times[0]), b = bench::Median(times[1]), l = bench::Median(times[2]);
    const double ratio = b > 0 ? t / b : 0;
    bench::Note("start-up: " + std::to_string(times[0].size()) + " tool runs, " + std::to_string(failures) + " failed");
    bench::PrintRow("Start-up: process start until the main window is shown and painted (median of " +
                        std::to_string(rounds) + ")",
                    bench::Ms(t), bench::Ms(b) + " (one-dialog program)", bench::Fixed(ratio, 2) + "x", "<= 1.30x",
                    failures ? "no (" + std::to_string(failures) + " runs failed)" : ratio <= 1.3 ? "yes" : "no");
    bench::PrintRow("(Start-up, for the cause: the one-dialog program that first loads and starts the tool's "
                    "libraries: common controls 6, GDI+, OLE, shell)",
                    bench::Ms(t), bench::Ms(l) + " (one dialog + the tool's libraries)",
                    bench::Fixed(l > 0 ? t / l : 0, 2) + "x", "report", "");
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
    for (HWND c = ::GetWindow(main, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c)) continue;
        std::vector<double> one;
        for (int i = 0; i < 15; ++i) one.push_back(TimedRedraw(c));
        parts += ", " + std::to_string(::GetDlgCtrlID(c)) + " " + bench::Ms(bench::Median(one));
    }
    bench::Note("repaint at " + std::to_string(dpi) + " DPI by window: " + parts);
    // The repaint really ran: nothing is left to paint.
    const bool painted = bench::IsShownAndPainted(main);
    const double t = bench::Median(toolMs), b = bench::Median(blitMs);
    bench::Note("repaint at " + std::to_string(dpi) + " DPI: client " + std::to_string(w) + "x" + std::to_string(h) +
                ", " + std::to_string(CountVisibleChildren(main)) + " child windows; baseline client " +
                std::to_string(bc.right) + "x" + std::to_string(bc.bottom));
    bench::PrintRow(figure + " (" + std::to_string(w) + "x" + std::to_string(h) + " client, median of " +
                        std::to_string(samples) + ")",
                    bench::Ms(t), bench::Ms(b) + " (one BitBlt)", bench::Fixed(b > 0 ? t / b : 0, 1) + "x",
                    "report; median <= 16.7 ms", !painted ? "no (not repainted)" : t <= kFrameMs ? "yes" : "no");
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
    std::vector<wchar_t> env = execcmd::BuildEnvironmentBlock(s.env);
    PVOID redirection = nullptr;
    BOOL wow64 = FALSE;
    ::IsWow64Process(::GetCurrentProcess(), &wow64);
    const double start = NowMs();
    if (wow64) ::Wow64DisableWow64FsRedirection(&redirection);
    PROCESS_INFORMATION pi = {};
    const BOOL started = ::CreateProcessW(CommandInterpreterPath().c_str(), buffer.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                          env.data(), nullptr, &si, &pi);
    if (wow64) ::Wow64RevertWow64FsRedirection(redirection);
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
            return prompt && bench::TextOf(::GetDlgItem(prompt, IDC_PROMPT_MESSAGE)) == text &&
                   bench::IsShownAndPainted(prompt);
        },
        timeoutMs);
    return prompt && bench::TextOf(::GetDlgItem(prompt, IDC_PROMPT_MESSAGE)) == text ? prompt : nullptr;
}

bool ClosePrompt(HWND prompt) {
    bench::ClickControl(prompt, IDC_PROMPT_FIRST);
    return bench::WaitUntil([&] { return !::IsWindow(prompt) || !::IsWindowVisible(prompt); }, 5000);
}

bool TypeInto(HWND main, int id, const std::wstring& text) {
    HWND edit = ::GetDlgItem(main, id);
    bench::ClickControl(main, id);
    ::Sleep(200);
    bench::TypeText(text);
    return bench::WaitUntil([&] { return bench::TextOf(edit) == text; }, 3000, 20);
}

struct Memory {
    double ws = 0;
    double priv = 0;
};

Memory Measure(const Child& tool) {
    bench::ParkCursor();
    ::Sleep(1000);  // idle: timers and the last prompt's clean-up done
    return Memory{static_cast<double>(tool.WorkingSet()), static_cast<double>(tool.PrivateBytes())};
}

void RunSession(const Setup& s, int prompts, int creations) {
    Child tool;
    HWND main = StartTool(s, &tool, nullptr);
    if (!main) {
        bench::PrintRow("Memory and creation latency", "tool did not start", "", "", "", "no");
        return;
    }
    ::Sleep(1500);  // past the update check
    const DWORD pid = tool.Id();
    const Memory atStart = Measure(tool);

    // Prompts: the create button with an empty name.
    int promptFailures = 0;
    Memory afterWarmPrompts, afterPrompts;
    for (int i = 0; i < prompts; ++i) {
        bench::ClickControl(main, IDC_BTN_CREATE);
        HWND prompt = WaitPromptWith(pid, texts::kEnterSsid, 10000);
        if (!prompt || !ClosePrompt(prompt)) ++promptFailures;
        if (i == 19) afterWarmPrompts = Measure(tool);
    }
    afterPrompts = Measure(tool);
    bench::Note(std::to_string(prompts) + " prompts, " + std::to_string(promptFailures) + " failed");

    const bool typed = TypeInto(main, IDC_EDIT_SSID, L"BenchHotspot") && TypeInto(main, IDC_EDIT_PASSWORD, L"12345678");
    const std::wstring script = s.work + L"\\baseline.ps1";
    testsupport::WriteBytes(script, "# stand-in script\r\n");

    std::vector<double> latency, direct, toProgress;
    int pieces = 0, creationFailures = 0;
    Memory afterWarmCreations;
    for (int j = 0; typed && j < creations; ++j) {
        bench::ClickControl(main, IDC_BTN_CREATE);
        HWND confirm = WaitPromptWith(pid, texts::kConfirmCreate, 10000);
        if (!confirm) {
            ++creationFailures;
            continue;
        }
        const double clicked = bench::ClickControl(confirm, IDC_PROMPT_FIRST);
        HWND progress = nullptr;
        if (bench::WaitUntil([&] { return bench::IsShownAndPainted(progress = bench::FindTopWith(pid, IDC_PROGRESS_MESSAGE)); },
                             5000)) {
            toProgress.push_back(NowMs() - clicked);
        }
        HWND outcome = WaitPromptWith(pid, texts::kCreateSucceeded, 20000);
        const double shown = NowMs();
        if (!outcome || !ClosePrompt(outcome)) {
            ++creationFailures;
            continue;
        }
        latency.push_back(shown - clicked);
        int n = 0;
        direct.push_back(RunFakeDirectly(s, script, &n));
        pieces = n > pieces ? n : pieces;
        if (j == 0) afterWarmCreations = Measure(tool);
    }
    const Memory atEnd = Measure(tool);
    const std::string calls = testsupport::ReadBytes(s.work + L"\\powershell\\calls.txt");
    const int fakeCalls = static_cast<int>(std::count(calls.begin(), calls.end(), '\n'));
    const bool scriptLeft = testsupport::Exists(s.toolDir + L"\\WifiHotspot.ps1");
    tool.Kill();
    bench::Note(std::to_string(latency.size()) + " creations timed, " + std::to_string(creationFailures) +
                " failed, typed " + (typed ? "yes" : "no") + ", fake calls " + std::to_string(fakeCalls) +
                " (tool and direct), script left " + (scriptLeft ? "yes" : "no"));
    bench::Note("working set: start " + bench::MiB(atStart.ws) + ", after 20 prompts " + bench::MiB(afterWarmPrompts.ws) +
                ", after " + std::to_string(prompts) + " prompts " + bench::MiB(afterPrompts.ws) + ", after 1 creation " +
                bench::MiB(afterWarmCreations.ws) + ", end " + bench::MiB(atEnd.ws));
    bench::Note("private bytes: start " + bench::MiB(atStart.priv) + ", after 20 prompts " +
                bench::MiB(afterWarmPrompts.priv) + ", after prompts " + bench::MiB(afterPrompts.priv) +
                ", after 1 creation " + bench::MiB(afterWarmCreations.priv) + ", end " + bench::MiB(atEnd.priv));

    bench::Note("creation: click until the progress dialog is shown and painted, median " +
                bench::Ms(bench::Median(toProgress)) + " of " + std::to_string(toProgress.size()));
    // Creation latency.
    const double l = bench::Median(latency), d = bench::Median(direct);
    const double allowed = d + kPauseMs * pieces + 100.0;
    bench::PrintRow("Creation latency: confirmation click until the outcome prompt, output at once (median of " +
                        std::to_string(latency.size()) + ")",
                    bench::Ms(l), bench::Ms(d) + " (fake via cmd /C), " + std::to_string(pieces) + " read piece" +
                                      (pieces == 1 ? "" : "s"),
                    bench::Fixed(d > 0 ? l / d : 0, 2) + "x; over baseline + pauses: " +
                        bench::Ms(l - d - kPauseMs * pieces),
                    "<= baseline + " + std::to_string(pieces) + " x 500 ms + 100 ms = " + bench::Ms(allowed),
                    latency.empty() || creationFailures ? "no (creations failed)" : l <= allowed ? "yes" : "no");

    // Memory.
    bench::PrintRow("Memory: working set after start", bench::MiB(atStart.ws), "", "", "report", "");
    const double growth = atEnd.ws - atStart.ws;
    const double steady = (afterPrompts.ws - afterWarmPrompts.ws) + (atEnd.ws - afterWarmCreations.ws);
    bench::PrintRow("Memory: growth after " + std::to_string(prompts) + " prompts and " + std::to_string(creations) +
                        " creations",
                    bench::MiB(growth) + " working set",
                    "after warm-up (first 20 prompts, first creation): " + bench::MiB(steady) + " working set", "",
                    "< 1 MiB", promptFailures || creationFailures ? "no (steps failed)" : growth < 1048576.0 ? "yes"
                    : steady < 1048576.0 ? "no: one-off growth; after warm-up yes" : "no");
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
            RunRepaint(setup, 144, 40);
        } else if (what == "session") RunSession(setup, 200, 50);
        else bench::Note("unknown benchmark " + what);
    }
    testsupport::RemoveTree(setup.toolDir);
    testsupport::RemoveTree(setup.work);
    return 0;
}
