// Opens and closes a prompt-sized pair 1,000 times. The owners of GDI objects and pictures
// must all be back where they started; the growth of the process memory is printed.
#include "res/resource.h"
#include "DialogTestSupport.h"
#include "tests/support/Pump.h"
#include "skin/DrawingCache.h"
#include "ui/PromptDlg.h"
#include <windows.h>
#include <psapi.h>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

using dialogtest::Click;
using dialogtest::Script;

// Committed private memory (Wine leaves PrivateUsage at 0; its page-file usage is the same figure).
SIZE_T PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof(pmc);
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc));
    return pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage;
}

SIZE_T WorkingSet() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &pmc, sizeof(pmc));
    return pmc.WorkingSetSize;
}

// The GDI owners but the process's kept drawings: one drawing of each look is kept on purpose,
// and a look first drawn during the rounds (a press painted on a loaded machine) joins them.
long PairOwners() { return fw::LiveGdiOwners() - static_cast<long>(skin::Shared().Count()); }

void OpenAndAnswer(int i) {
    CPromptDlg dlg;
    dlg.SetText(L"您确定创建热点吗？");
    dlg.SetStyle(i % 2 ? PromptStyle::Confirm : PromptStyle::ConfirmCancel);
    Script script;
    script.Guard(dlg).Then(1, [&] {
        // Paint once, as a shown prompt does, then answer with the first button.
        ::UpdateWindow(dlg.Content()->m_hWnd);
        Click(::GetDlgItem(dlg.Content()->m_hWnd, IDC_PROMPT_FIRST));
    });
    script.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
}

TEST(PairLeakBenchmark, ThousandPromptsReleaseEverything) {
    for (int i = 0; i < 20; ++i) OpenAndAnswer(i);  // warm-up: first-use allocations of the system
    testsupport::Pump(50);
    const long gdiOwners = PairOwners();
    const size_t kept = skin::Shared().Count();
    const long images = fw::LiveImages();
    const DWORD gdiObjects = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userObjects = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    const SIZE_T privateStart = PrivateBytes(), workingStart = WorkingSet();
    const DWORD t0 = ::GetTickCount();

    const int kRounds = 1000;
    for (int i = 0; i < kRounds; ++i) OpenAndAnswer(i);
    testsupport::Pump(50);

    const DWORD ms = ::GetTickCount() - t0;
    const long long privateGrowth = static_cast<long long>(PrivateBytes()) - static_cast<long long>(privateStart);
    const long long workingGrowth = static_cast<long long>(WorkingSet()) - static_cast<long long>(workingStart);
    std::printf("pair leak benchmark: %d prompt pairs in %lu ms (%.2f ms each)\n", kRounds,
                static_cast<unsigned long>(ms), static_cast<double>(ms) / kRounds);
    std::printf("pair leak benchmark: private bytes %llu -> %llu, growth %lld B (%.3f MiB)\n",
                static_cast<unsigned long long>(privateStart), static_cast<unsigned long long>(PrivateBytes()),
                privateGrowth, privateGrowth / (1024.0 * 1024.0));
    std::printf("pair leak benchmark: working set %llu -> %llu, growth %lld B (%.3f MiB)\n",
                static_cast<unsigned long long>(workingStart), static_cast<unsigned long long>(WorkingSet()),
                workingGrowth, workingGrowth / (1024.0 * 1024.0));
    std::printf("pair leak benchmark: GDI objects %lu -> %lu, USER objects %lu -> %lu\n",
                static_cast<unsigned long>(gdiObjects),
                static_cast<unsigned long>(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)),
                static_cast<unsigned long>(userObjects),
                static_cast<unsigned long>(::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS)));

    EXPECT_EQ(gdiOwners, PairOwners());
    // A few looks first drawn during the rounds at most (the answers and the close button
    // hovered or pressed), never a drawing for each round.
    EXPECT_LE(skin::Shared().Count(), kept + 6);
    EXPECT_EQ(images, fw::LiveImages());
}

}  // namespace
