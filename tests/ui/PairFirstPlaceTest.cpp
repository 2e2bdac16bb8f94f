// A modal pair's windows are each given their place and size once: the frame where the run
// centres it, at its picture's size, and the content where the frame leads it. A window moved
// or sized again before it is shown costs the display server another configure of it.
#include "res/resource.h"
#include "DialogTestSupport.h"
#include "skin/PairGeometry.h"
#include "tests/support/Rect.h"
#include "ui/ExecutePromptDlg.h"
#include "ui/PromptDlg.h"
#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using dialogtest::Script;
using dialogtest::ScreenRect;

// Every move or resize of a window of this thread, with the rectangle it ended with.
struct Placement {
    HWND window;
    RECT rect;
};

struct Recording {
    std::vector<Placement> placements;
    std::vector<HWND> shown;  // in the order of their first show
    std::vector<Placement> ownerAtInit;  // a dialog's owner's rectangle as the dialog is initialised
};

Recording* g_recording = nullptr;

LRESULT CALLBACK AfterSent(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && g_recording && m->message == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(m->lParam);
        if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
            g_recording->placements.push_back({m->hwnd, ScreenRect(m->hwnd)});
        if (pos->flags & SWP_SHOWWINDOW) g_recording->shown.push_back(m->hwnd);
    }
    if (code == HC_ACTION && g_recording && m->message == WM_INITDIALOG) {
        if (HWND owner = ::GetWindow(m->hwnd, GW_OWNER))
            g_recording->ownerAtInit.push_back({m->hwnd, ScreenRect(owner)});
    }
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

class RecordedPlacements {
public:
    RecordedPlacements()
        : m_hook(::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterSent, nullptr, ::GetCurrentThreadId())) {
        g_recording = &m_recording;
    }
    ~RecordedPlacements() {
        g_recording = nullptr;
        if (m_hook) ::UnhookWindowsHookEx(m_hook);
    }
    bool Hooked() const { return m_hook != nullptr; }
    const Recording& Get() const { return m_recording; }

    std::vector<RECT> Of(HWND window) const {
        std::vector<RECT> rects;
        for (const Placement& p : m_recording.placements)
            if (p.window == window) rects.push_back(p.rect);
        return rects;
    }
    // The owner's rectangle when `window` was initialised; empty if it had none then.
    RECT OwnerAtInit(HWND window) const {
        for (const Placement& p : m_recording.ownerAtInit)
            if (p.window == window) return p.rect;
        return RECT{};
    }
    bool Shown(HWND window) const {
        for (HWND w : m_recording.shown)
            if (w == window) return true;
        return false;
    }

private:
    Recording m_recording;
    HHOOK m_hook;
};

enum class Kind { Prompt, Progress };

struct PlaceCase {
    const char* name;
    Kind kind;
    float scale;
    bool owned;  // over a shown owner, else alone on the work area
};

std::ostream& operator<<(std::ostream& os, const PlaceCase& c) { return os << c.name; }

// Where the run centres a window of `size`.
RECT CentredOn(const RECT& area, SIZE size) { return skin::CentredRect(area, size); }

RECT WorkArea() {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

struct PairRun {
    HWND frame = nullptr, content = nullptr;
    RECT frameAtEnd{}, contentAtEnd{};
    bool contentShown = false;
};

// A check the modal loop runs every few milliseconds until it says it is done.
std::function<bool()>* g_poll = nullptr;

void CALLBACK OnPoll(HWND, UINT, UINT_PTR id, DWORD) {
    if (!g_poll || (*g_poll)()) ::KillTimer(nullptr, id);
}

// Opens the pair, ends it once its content has been shown and looks at both windows then.
template <class TDialog>
PairRun OpenAndEnd(TDialog& dlg, const RecordedPlacements& rec, UINT endMessage, WPARAM endParam) {
    PairRun run;
    std::function<bool()> poll = [&] {
        HWND content = dlg.Content() ? dlg.Content()->m_hWnd : nullptr;
        if (!content || !rec.Shown(content) || !::IsWindowVisible(dlg.m_hWnd)) return false;
        run.frame = dlg.m_hWnd;
        run.content = content;
        run.contentShown = true;
        run.frameAtEnd = ScreenRect(run.frame);
        run.contentAtEnd = ScreenRect(content);
        ::PostMessageW(dlg.m_hWnd, endMessage, endParam, 0);
        return true;
    };
    g_poll = &poll;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 5, OnPoll);
    Script script;
    script.Guard(dlg).Start();
    dlg.DoModal();
    ::KillTimer(nullptr, timer);
    g_poll = nullptr;
    return run;
}

class PairFirstPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PairFirstPlace, EachWindowIsPlacedOnceWhereItStays) {
    const PlaceCase& c = GetParam();
    RecordedPlacements rec;
    ASSERT_TRUE(rec.Hooked());
    struct Owner {
        HWND hwnd = nullptr;
        ~Owner() {
            if (hwnd) ::DestroyWindow(hwnd);
        }
    } owner;
    if (c.owned) {
        owner.hwnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", L"", WS_POPUP | WS_VISIBLE, 130, 90, 700, 560,
                                       nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(owner.hwnd != nullptr);
    }
    HWND parent = owner.hwnd;
    const RECT area = c.owned ? ScreenRect(parent) : WorkArea();

    PairRun run;
    skin::PairFigures pair;
    if (c.kind == Kind::Prompt) {
        CPromptDlg dlg(parent);
        dlg.m_fScale = c.scale;
        dlg.SetText(L"您确定创建热点吗？");
        dlg.SetStyle(PromptStyle::Confirm);
        pair = CPromptDlg::FrameConfig().pair;
        run = OpenAndEnd(dlg, rec, WM_PROMPT_ANSWER, 1);
    } else {
        CExecutePromptDlg dlg(parent);
        dlg.m_fScale = c.scale;
        dlg.SetText(L"正在创建热点，请稍等");
        pair = CExecutePromptDlg::FrameConfig().pair;
        run = OpenAndEnd(dlg, rec, WM_CLOSE_EXECUTE_PROMPT, 0);
    }
    ASSERT_TRUE(run.contentShown) << "the content was never shown";

    const RECT frame = CentredOn(area, skin::FrameSize(pair, c.scale));
    const RECT content = skin::FollowFrameContentRect(frame, pair.insets, c.scale);
    EXPECT_EQ(frame, run.frameAtEnd);
    EXPECT_EQ(content, run.contentAtEnd);
    // The frame stands where it stays before its content is made (given its picture, it may be
    // moved without a message), and the content, made at its template's place, is placed once.
    EXPECT_EQ(frame, rec.OwnerAtInit(run.content));
    for (const RECT& placed : rec.Of(run.frame)) EXPECT_EQ(frame, placed);
    EXPECT_EQ(std::vector<RECT>{content}, rec.Of(run.content));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairFirstPlace,
    ::testing::Values(PlaceCase{"prompt_alone_dpi96", Kind::Prompt, 1.0f, false},
                      PlaceCase{"prompt_alone_dpi120", Kind::Prompt, 1.25f, false},
                      PlaceCase{"prompt_owned_dpi144", Kind::Prompt, 1.5f, true},
                      PlaceCase{"prompt_owned_dpi192", Kind::Prompt, 2.0f, true},
                      PlaceCase{"progress_owned_dpi96", Kind::Progress, 1.0f, true},
                      PlaceCase{"progress_alone_dpi120", Kind::Progress, 1.25f, false}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
