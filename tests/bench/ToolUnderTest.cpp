// The tool benchmarks' layout of the tool under test (tests/support/ToolUnderTest holds what
// the end-to-end tests share: the folder, the settings, the stand-ins) and their baselines.
#include "tests/bench/ToolUnderTest.h"

#include "tests/bench/ToolDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolUnderTest.h"

namespace toolbench {

bool Prepare(Setup* s) {
    s->work = bench::TempFolder(L"work");
    s->toolDir = bench::TempFolder(L"tool");
    s->toolExe = s->toolDir + L"\\" + tool::kExeName;
    s->baselineExe = bench::WinePath(WENDRICK_BENCH_BASELINE_EXE);
    s->baselineLibsExe = bench::WinePath(WENDRICK_BENCH_BASELINE_LIBS_EXE);
    s->pairExe = bench::WinePath(WENDRICK_BENCH_PAIR_EXE);
    const tool::WorkFiles files{s->work};
    // For every program this driver starts, for the whole run.
    static testsupport::FakeSettings fakes;
    if (!tool::PrepareStandIns(files, &fakes)) return false;
    tool::NameFeedbackSettings(&s->env, files.FeedbackSettingsFile());
    tool::FeedbackSettings settings;
    settings.recordFile = files.FeedbackRecord();
    // The first-paint pictures, as files, for the baseline that decodes and draws them.
    for (const wchar_t* name : {L"138", L"139", L"140", L"141", L"145", L"151", L"159"}) {
        const std::wstring file = std::wstring(name) + L".png";
        if (!::CopyFileW((bench::WinePath(WENDRICK_BENCH_PNG_DIR) + L"\\" + file).c_str(), (s->work + L"\\" + file).c_str(), FALSE))
            return false;
    }
    return tool::LayOutFolder(s->toolDir) && tool::WriteFeedbackSettings(settings, files.FeedbackSettingsFile());
}

HWND FindMainWindow(DWORD pid) {
    HWND content = tool::FindMainContent(pid);
    if (!content) return nullptr;
    HWND frame = ::GetWindow(content, GW_OWNER);
    return frame && ::IsWindowVisible(frame) ? content : nullptr;
}

HWND StartTool(const Setup& s, Child* process, double* elapsedMs) {
    const double start = NowMs();
    if (!tool::Start(process, s.toolExe, s.env, s.work)) {
        bench::Note("the tool could not be started");
        return nullptr;
    }
    HWND main = nullptr;
    // The first moment it is shown and painted counts (a timer may invalidate it again later).
    const bool shown = bench::WaitUntil(
        [&] { return !process->Running() || bench::IsShownAndPainted(main = FindMainWindow(process->Id())); }, 30000) &&
                       process->Running();
    if (elapsedMs) *elapsedMs = NowMs() - start;
    if (!shown) bench::Note(std::string("the tool's main window was not shown and painted: ") +
                            (process->Running() ? "still starting after 30 s" : "the process ended"));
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

}  // namespace toolbench
