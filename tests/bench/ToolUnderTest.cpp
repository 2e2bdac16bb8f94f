// The one place that knows how the tool is laid out for the tool benchmarks (its folder, its
// settings, how it starts).
#include "tests/bench/ToolUnderTest.h"

#include "res/resource.h"
#include "tests/bench/ToolDriver.h"
#include "tests/support/TestSupport.h"

namespace toolbench {

namespace {

// The test build's library reads the file the tool's environment names (Prepare sets it).
std::wstring FeedbackSettingsPath(const Setup& s) { return s.work + L"\\feedback settings.ini"; }

bool WriteFeedbackIni(const Setup& s) {
    std::wstring ini = L"\xFEFF[Test]\r\nFailInit=0\r\nNewVersion=0\r\nNoBrowser=1\r\nRecordFile=" + s.work +
                       L"\\feedback calls.txt\r\n";
    const std::string bytes(reinterpret_cast<const char*>(ini.data()), ini.size() * sizeof(wchar_t));
    return testsupport::WriteBytes(FeedbackSettingsPath(s), bytes);
}

}  // namespace

bool Prepare(Setup* s) {
    s->work = bench::TempFolder(L"work");
    s->toolDir = bench::TempFolder(L"tool");
    s->toolExe = s->toolDir + L"\\TovrinWendrick.exe";
    s->baselineExe = bench::WinePath(WENDRICK_BENCH_BASELINE_EXE);
    s->baselineLibsExe = bench::WinePath(WENDRICK_BENCH_BASELINE_LIBS_EXE);
    s->pairExe = bench::WinePath(WENDRICK_BENCH_PAIR_EXE);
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

HWND FindMainWindow(DWORD pid) {
    HWND content = bench::FindTopWith(pid, IDC_BTN_CREATE);
    if (!content) return nullptr;
    HWND frame = ::GetWindow(content, GW_OWNER);
    return frame && ::IsWindowVisible(frame) ? content : nullptr;
}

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

}  // namespace toolbench
