// Presses on a prompt whose modal loop runs nested: inside another prompt's click handler, and
// inside a message a worker thread sends after it has closed a progress window (as the create
// command's job does). A driver thread of this process clicks with real input through
// bench::ClickWhenReady, once with bare presses where the cursor rests and once with presses
// that carry their point, and counts the presses the button did not take.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "framework/Gdi.h"
#include "hotspot/HotspotMessages.h"
#include "res/resource.h"
#include "tests/bench/BenchDriver.h"
#include "tests/support/Pump.h"
#include "ui/ExecutePromptDlg.h"
#include "ui/PromptDlg.h"

namespace {

constexpr UINT kMsgShowOutcome = WM_APP + 40;
int g_rounds = 100;

enum class Nesting { InClickHandler, InSentMessage };

// A prompt whose first button opens another prompt, in its click handler or from a worker.
class HostDlg : public CPromptDlg {
public:
    explicit HostDlg(Nesting nesting) : m_nesting(nesting) {
        SetStyle(PromptStyle::ConfirmCancel);
        SetText(L"host");
    }

protected:
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg == WM_PROMPT_ANSWER && wp == kPromptAnswerFirst) {
            if (m_nesting == Nesting::InClickHandler) ShowNested(PromptStyle::ConfirmCancel);
            else RunProgress();
            result = 0;
            return true;
        }
        if (msg == kMsgShowOutcome) {
            ShowNested(PromptStyle::Confirm);
            result = 1;
            return true;
        }
        return CPromptDlg::OnMessage(msg, wp, lp, result);
    }

private:
    void ShowNested(int style) {
        CPromptDlg nested(m_hWnd);
        nested.SetText(L"nested");
        nested.SetStyle(style);
        nested.DoModal();
    }

    struct Job {
        HostDlg* host;
        CExecutePromptDlg* progress;
    };
    static DWORD WINAPI JobProc(LPVOID p) {
        auto* job = static_cast<Job*>(p);
        bench::WaitUntil([&] { return job->progress->m_hWnd && ::IsWindowVisible(job->progress->m_hWnd); }, 10000);
        ::Sleep(30);
        ::SendMessageW(job->progress->m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0);
        ::SendMessageW(job->host->m_hWnd, kMsgShowOutcome, 0, 0);
        return 0;
    }
    void RunProgress() {
        CExecutePromptDlg progress(m_hWnd);
        progress.SetText(L"progress");
        Job job{this, &progress};
        HANDLE thread = ::CreateThread(nullptr, 0, JobProc, &job, 0, nullptr);
        progress.DoModal();
        // The job may still have its outcome to send.
        testsupport::PumpUntilSignalled(thread, INFINITE);
        ::CloseHandle(thread);
    }

    Nesting m_nesting;
};

struct FindPrompt {
    HWND except;
    HWND found;
};

BOOL CALLBACK FindOtherPrompt(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<FindPrompt*>(p);
    if (w != f->except && ::IsWindowVisible(w) && ::GetDlgItem(w, IDC_PROMPT_FIRST)) {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForOtherPrompt(DWORD thread, HWND except, DWORD timeoutMs) {
    FindPrompt f{except, nullptr};
    bench::WaitUntil(
        [&] {
            f.found = nullptr;
            ::EnumThreadWindows(thread, FindOtherPrompt, reinterpret_cast<LPARAM>(&f));
            return f.found != nullptr;
        },
        timeoutMs);
    return f.found;
}

void Answer(HWND content, WPARAM answer) {
    ::SendMessageW(::GetWindow(content, GW_OWNER), WM_PROMPT_ANSWER, answer, 0);
}

struct Counts {
    int rounds = 0;
    int hostMissed = 0;
    int nestedMissed = 0;
    int notReady = 0;
    int noNested = 0;  // the host's click taken, yet no nested prompt within 10 s
};

// The click on control `id` of dlg: 1 taken, 0 ready but not taken, -1 never ready.
int Click(HWND dlg, int id) {
    if (bench::ClickWhenReady(dlg, id, 2000) >= 0) return 1;
    return ::IsWindow(dlg) && bench::ReadyForClick(dlg, id) ? 0 : -1;
}

struct DriverRun {
    HostDlg* host;
    DWORD uiThread;
    Counts counts;
};

DWORD WINAPI DriverProc(LPVOID p) {
    auto* run = static_cast<DriverRun*>(p);
    Counts& c = run->counts;
    bench::WaitUntil([&] { return run->host->Content() && run->host->Content()->m_hWnd; }, 10000);
    const HWND host = run->host->Content()->m_hWnd;
    for (int i = 0; i < g_rounds; ++i) {
        const int h = Click(host, IDC_PROMPT_FIRST);
        if (h < 0) { ++c.notReady; break; }
        if (h == 0) { ++c.hostMissed; continue; }
        const HWND nested = WaitForOtherPrompt(run->uiThread, host, 10000);
        if (!nested) {
            ++c.noNested;
            bench::Note("no nested prompt within 10 s; the host " +
                        std::string(::IsWindowEnabled(host) ? "enabled" : "disabled"));
            continue;
        }
        const int n = Click(nested, IDC_PROMPT_FIRST);
        if (n < 0) ++c.notReady;
        if (n == 0) ++c.nestedMissed;
        // A press not taken: a second click, else the answer straight away.
        if (n <= 0 && Click(nested, IDC_PROMPT_FIRST) <= 0) Answer(nested, kPromptAnswerFirst);
        bench::WaitUntil([&] { return !::IsWindow(nested); }, 10000);
        ++c.rounds;
    }
    // Whatever is still open is answered directly, so a run cannot hang.
    while (HWND open = WaitForOtherPrompt(run->uiThread, host, 500)) Answer(open, kPromptAnswerSecond);
    Answer(host, kPromptAnswerSecond);
    return 0;
}

Counts RunRounds(Nesting nesting) {
    HostDlg host(nesting);
    DriverRun run{&host, ::GetCurrentThreadId(), {}};
    HANDLE driver = ::CreateThread(nullptr, 0, DriverProc, &run, 0, nullptr);
    host.DoModal();
    ::WaitForSingleObject(driver, INFINITE);
    ::CloseHandle(driver);
    return run.counts;
}

}  // namespace

// Optional arguments: the number of rounds, then "sent" for the second case alone.
int main(int argc, char** argv) {
    if (argc > 1) g_rounds = std::atoi(argv[1]);
    const bool sentOnly = argc > 2 && std::string(argv[2]) == "sent";
    fw::GdiplusSession gdiplus;
    struct Case {
        Nesting nesting;
        const char* where;
    };
    const Case cases[] = {{Nesting::InClickHandler, "nested in a click handler"},
                          {Nesting::InSentMessage, "shown from a message sent after a progress window closed"}};
    for (const Case& c : cases) {
        if (sentOnly && c.nesting != Nesting::InSentMessage) continue;
        Counts counts[2];
        for (int bare = 1; bare >= 0; --bare) {
            bench::PressWhereTheCursorRests(bare != 0);
            counts[bare] = RunRounds(c.nesting);
        }
        bench::PressWhereTheCursorRests(false);
        auto describe = [](const Counts& k) {
            return std::to_string(k.rounds) + " rounds: " + std::to_string(k.nestedMissed) + " nested, " + std::to_string(k.hostMissed) + " host not taken, " +
                   std::to_string(k.notReady) + " never ready, " + std::to_string(k.noNested) + " not shown";
        };
        bench::PrintRow(std::string("(Session, for the cause: presses on a prompt ") + c.where + ", " +
                            std::to_string(g_rounds) + " rounds of two clicks each)",
                        describe(counts[0]) + " (presses carry their point)",
                        describe(counts[1]) + " (bare presses where the cursor rests)", "", "report", "");
    }
    return 0;
}
