// A probe of a tool process's two edges, for the cause of a change: given two builds of the
// tool, it starts them in turn (A B A B ...) and times, in each process,
//   first    the create button's click with empty fields until the empty-name prompt is shown
//            and painted (the first prompt of the process, after 1.5 s of start-up idle);
//   second   the same prompt shown a second time, after the first has gone;
//   close    the close button's click at once after the start until the feedback question is
//            shown and painted;
//   end      the close button, then the feedback question's solved answer: its click until
//            the process has ended;
//   startup  the process start until the main window is shown and painted.
// Usage: bench_process_edges.exe <first|second|close|end|startup> <dpi> <rounds> <tool A.exe> [tool B.exe]
// Prints one line per build with the median and 90th percentile, and the medians' ratio B/A.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "res/Texts.h"
#include "res/resource.h"
#include "tests/bench/BenchDriver.h"
#include "tests/support/TestSupport.h"

namespace {

using bench::Child;
using bench::NowMs;

struct Build {
    std::wstring dir, exe;
    std::vector<double> times;
    int failed = 0;
};

struct Setup {
    std::wstring work;
    EnvironmentOverrides env;
};

std::wstring Settings(const Setup& s) { return s.work + L"\\feedback settings.ini"; }

bool Prepare(Setup* s, const std::vector<std::wstring>& exes, std::vector<Build>* builds) {
    s->work = bench::TempFolder(L"edges-work");
    const std::wstring psDir = s->work + L"\\powershell";
    ::CreateDirectoryW(psDir.c_str(), nullptr);
    static testsupport::FakeSettings fakes;
    fakes.Set(L"PowerShellDir", psDir);
    fakes.Set(L"PowerShellOutput", s->work + L"\\powershell output.txt");
    if (!fakes.Ok()) return false;
    s->env = {{L"WENDRICK_FEEDBACK_TEST_SETTINGS", Settings(*s)}};
    std::wstring ini = L"\xFEFF[Test]\r\nFailInit=0\r\nNewVersion=0\r\nNoBrowser=1\r\nRecordFile=" + s->work +
                       L"\\feedback calls.txt\r\n";
    if (!testsupport::WriteBytes(Settings(*s), std::string(reinterpret_cast<const char*>(ini.data()), ini.size() * 2)) ||
        !testsupport::WriteBytes(s->work + L"\\powershell output.txt", testsupport::kOutputSuccess))
        return false;
    for (size_t i = 0; i < exes.size(); ++i) {
        Build b;
        b.dir = bench::TempFolder(L"edges-tool-" + std::to_wstring(i));
        b.exe = b.dir + L"\\TovrinWendrick.exe";
        const std::wstring source = exes[i].substr(0, exes[i].find_last_of(L"\\/"));
        if (!::CopyFileW(exes[i].c_str(), b.exe.c_str(), FALSE) ||
            !::CopyFileW((source + L"\\CorvaneFeedbackInformation.dll").c_str(),
                         (b.dir + L"\\CorvaneFeedbackInformation.dll").c_str(), FALSE))
            return false;
        // Anything but the tool's own files keeps the folder at the tool's end.
        testsupport::WriteBytes(b.dir + L"\\keep the folder.txt", "probe\r\n");
        builds->push_back(std::move(b));
    }
    return true;
}

bool PairShownAndPainted(HWND content) {
    if (!content || !bench::IsShownAndPainted(content)) return false;
    HWND frame = ::GetWindow(content, GW_OWNER);
    if (!frame) return true;
    if (!(::GetWindowLongW(frame, GWL_EXSTYLE) & WS_EX_LAYERED)) return bench::IsShownAndPainted(frame);
    DWORD_PTR ignored = 0;
    return ::IsWindowVisible(frame) && ::SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
}

HWND WaitPair(DWORD pid, int id, DWORD timeoutMs) {
    HWND found = nullptr;
    return bench::WaitUntil([&] { return PairShownAndPainted(found = bench::FindTopWith(pid, id)); }, timeoutMs) ? found
                                                                                                                 : nullptr;
}

double ClickInFront(HWND wnd, int id) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        HWND owner = ::GetWindow(wnd, GW_OWNER);
        bench::WaitUntil(
            [&] {
                HWND f = ::GetForegroundWindow();
                if (f == wnd || f == owner) return true;
                ::SetForegroundWindow(wnd);
                return false;
            },
            2000, 20);
        const double at = bench::ClickWhenReady(wnd, id, 3000);
        if (at >= 0) return at;
    }
    return -1;
}

// One process of the build; the figure in ms, or negative.
double Sample(const Setup& s, const Build& b, const std::string& what) {
    Child tool;
    const double start = NowMs();
    if (!tool.Start(L"\"" + b.exe + L"\"", s.env, s.work)) return -1;
    HWND main = WaitPair(tool.Id(), IDC_BTN_CREATE, 30000);
    if (!main || !::IsWindowVisible(::GetWindow(main, GW_OWNER))) return -1;
    double ms = -1;
    if (what == "startup") {
        ms = NowMs() - start;
        bench::Note("startup: started at " + bench::Fixed(start, 3) + ", shown and painted at " + bench::Fixed(start + ms, 3));
    } else if (what == "first" || what == "second") {
        ::Sleep(1500);  // past the update check, as a user's first click
        for (int id : {IDC_EDIT_SSID, IDC_EDIT_PASSWORD})
            ::SendMessageW(::GetDlgItem(main, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        // The second: the same prompt once more, once the first has gone.
        for (int n = what == "first" ? 1 : 2; n > 0; --n) {
            ms = -1;
            const double clicked = ClickInFront(main, IDC_BTN_CREATE);
            HWND prompt = clicked < 0 ? nullptr : WaitPair(tool.Id(), IDC_PROMPT_MESSAGE, 10000);
            if (!prompt || bench::WindowText(::GetDlgItem(prompt, IDC_PROMPT_MESSAGE)) != texts::kEnterSsid) break;
            ms = NowMs() - clicked;
            if (n > 1 && (bench::ClickWhenReady(prompt, IDC_PROMPT_FIRST, 5000) < 0 ||
                          !bench::WaitUntil([&] { return !::IsWindow(prompt); }, 5000)))
                break;
        }
    } else if (what == "close") {
        const double clicked = ClickInFront(main, IDC_MAIN_CLOSE);
        if (clicked >= 0 && WaitPair(tool.Id(), IDC_FEEDBACK_SOLVED, 10000)) ms = NowMs() - clicked;
    } else if (what == "end") {
        const double clicked = ClickInFront(main, IDC_MAIN_CLOSE);
        HWND feedback = clicked < 0 ? nullptr : WaitPair(tool.Id(), IDC_FEEDBACK_SOLVED, 10000);
        const double answered = feedback ? bench::ClickWhenReady(feedback, IDC_FEEDBACK_SOLVED, 10000) : -1;
        if (answered >= 0 && bench::WaitUntil([&] { return !tool.Running(); }, 10000, 1)) ms = NowMs() - answered;
        // The clock is the system's: these line up with any marks of the tool's own.
        bench::Note("end: answered at " + bench::Fixed(answered, 3) + ", ended at " + bench::Fixed(answered + ms, 3));
    }
    tool.Kill();
    return ms;
}

std::string Line(const Build& b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "median %.1f ms, p90 %.1f ms, min %.1f ms (%d samples, %d failed)",
                  bench::Median(b.times), bench::Percentile(b.times, 0.9), bench::Percentile(b.times, 0.0),
                  static_cast<int>(b.times.size()), b.failed);
    return buf;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_process_edges <first|second|close|end|startup> <dpi> <rounds> <tool A.exe> [tool B.exe]\n");
        return 2;
    }
    const std::wstring whatW = argv[1];
    const std::string what(whatW.begin(), whatW.end());
    const DWORD dpi = static_cast<DWORD>(_wtoi(argv[2]));
    const int rounds = _wtoi(argv[3]);
    std::vector<std::wstring> exes;
    for (int i = 4; i < argc; ++i) exes.push_back(argv[i]);
    Setup s;
    std::vector<Build> builds;
    if (!Prepare(&s, exes, &builds)) {
        std::fprintf(stderr, "could not prepare the tool folders\n");
        return 1;
    }
    std::unique_ptr<bench::ScopedLogPixels> logPixels;
    if (dpi != 96) logPixels = std::make_unique<bench::ScopedLogPixels>(dpi);
    bench::ParkCursor();
    std::vector<double> pairRatios;  // B/A within each round, which a drift of the machine's speed spares
    for (int i = -1; i < rounds; ++i) {  // round -1 warms the caches
        std::vector<double> round(builds.size(), -1);
        for (size_t k = 0; k < builds.size(); ++k) {
            const size_t which = (k + static_cast<size_t>(i + 1)) % builds.size();
            Build& b = builds[which];
            const double ms = Sample(s, b, what);
            if (i < 0) continue;
            round[which] = ms;
            if (ms < 0) ++b.failed;
            else b.times.push_back(ms);
        }
        if (round.size() == 2 && round[0] > 0 && round[1] > 0) pairRatios.push_back(round[1] / round[0]);
    }
    for (size_t k = 0; k < builds.size(); ++k)
        std::printf("%s at %lu DPI, build %c: %s\n", what.c_str(), dpi, static_cast<char>('A' + k), Line(builds[k]).c_str());
    if (builds.size() == 2 && bench::Median(builds[0].times) > 0)
        std::printf("ratio B/A of the medians: %.3f; median of the rounds' own ratios: %.3f (%d rounds)\n",
                    bench::Median(builds[1].times) / bench::Median(builds[0].times), bench::Median(pairRatios),
                    static_cast<int>(pairRatios.size()));
    return 0;
}
