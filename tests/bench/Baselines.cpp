/*
 * Runs a baseline program in a child process, clicks its launcher's button and times how long the
 * window takes to reach the screen. Starting stores the settings and launches through the same
 * path as a restart; after that each timing clicks, measures, closes the window and waits until it
 * is gone. WindowRect is the one source of the window's place: it goes on the child's command
 * line, bounds the captures and feeds the overlap check. The learned look outlives a restart, so a
 * fresh process is still timed by pixels.
 */
#include "tests/bench/Baselines.h"

#include "tests/support/Desktop.h"

namespace toolbench {

namespace {

constexpr wchar_t kPlainClass[] = L"WendrickBenchPlain";
constexpr wchar_t kPairFrameClass[] = L"WendrickBenchPairFrame";
constexpr LONG kPairLeft = 660, kTop = 40;  // the pair floors end left of the main frame at 192 DPI

struct ClassFind {
    DWORD pid;
    const wchar_t* cls;
    HWND found;
};

BOOL CALLBACK FindByClass(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<ClassFind*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    wchar_t cls[64] = {};
    ::GetClassNameW(w, cls, 64);
    // Compares the class text, as the name comes from another process, and skips hidden windows so
    // that a window counts only once shown.
    if (owner == f->pid && std::wstring(cls) == f->cls && ::IsWindowVisible(w)) {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool ClickedBaseline::Start(const Setup& s, const std::string& kind, SIZE size, int slot) {
    m_setup = &s;
    m_kind = kind;
    m_slot = slot;
    m_size = size;
    return Restart();
}

bool ClickedBaseline::Restart() {
    m_child.Kill();
    const RECT at = WindowRect();
    // Launcher position first, then window position: a pair in slot 1 gets "0 300 660 40", so
    // launchers stand 300 pixels apart down the left edge.
    const std::wstring where = L"0 " + std::to_wstring(m_slot * 300) + L" " + std::to_wstring(at.left) + L" " +
                               std::to_wstring(at.top);
    if (m_kind == "plain")
        m_launcher = StartBaseline(*m_setup, m_setup->baselineExe,
                                   L" click " + std::to_wstring(m_size.cx) + L" " + std::to_wstring(m_size.cy) + L" " + where,
                                   &m_child, nullptr);
    else
        m_launcher = StartBaseline(*m_setup, m_setup->pairExe,
                                   L" " + std::wstring(m_kind.begin(), m_kind.end()) + L" " + where, &m_child, nullptr);
    return m_launcher != nullptr;
}

RECT ClickedBaseline::LauncherRect() const {
    RECT rc = {};
    ::GetWindowRect(m_launcher, &rc);
    return rc;
}

RECT ClickedBaseline::WindowRect() const {
    // A plain window 400 wide on a 1920 screen starts at 1480 and leaves 40 pixels free on the
    // right.
    const LONG x = m_kind == "plain" ? ::GetSystemMetrics(SM_CXSCREEN) - m_size.cx - 40 : kPairLeft;
    return RECT{x, kTop, x + m_size.cx, kTop + m_size.cy};
}

HWND ClickedBaseline::FindShown() const {
    ClassFind f{m_child.Id(), m_kind == "plain" ? kPlainClass : kPairFrameClass, nullptr};
    ::EnumWindows(FindByClass, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

double ClickedBaseline::Show() {
    if (!m_launcher) return -1;
    HWND button = ::GetDlgItem(m_launcher, IDOK);
    // The click goes through the real cursor, so a window lying over the button would receive it
    // instead.
    if (::WindowFromPoint(desktop::CentreOf(button)) != button) {
        bench::Note("appearance: the baseline's button is covered");
        return -1;
    }
    const bool learn = !m_look.Known();
    const RECT area = WindowRect();
    WipeArea(area);  // the last window's pixels stay where nothing paints
    const std::vector<uint32_t> before = CaptureStill(area, 1000);
    const double clicked = bench::ClickButton(button, 5000);
    if (clicked < 0) {
        bench::Note("appearance: the baseline's button did not take the click");
        return -1;
    }
    double ms = -1;
    HWND shown = nullptr;
    if (learn) {
        if (bench::WaitUntil([&] { return bench::IsShownAndPainted(shown = FindShown()); }, 5000)) {
            // Taken before the pause below, so those 300 ms stay out of the result.
            ms = NowMs() - clicked;
            ::Sleep(300);  // the frame counts as painted before its content has painted
            if (!m_look.Learn(area, before)) ms = -1;
        }
    } else {
        const double at = WaitForLook(m_look, before, 5000);
        if (at >= 0) ms = at - clicked;
        // The handle is looked up only after the time is fixed; it is needed for closing, not for
        // the figure.
        bench::WaitUntil([&] { return (shown = FindShown()) != nullptr; }, 2000);
    }
    // Also done after a failed timing, since a window left open would be found by the next round
    // as its own.
    if (shown) {
        ::SendMessageW(shown, WM_CLOSE, 0, 0);
        bench::WaitUntil([&] { return !::IsWindow(shown); }, 2000);
    }
    if (ms < 0) bench::Note("appearance: the " + m_kind + " baseline did not show its look in 5 s: " + PaintState(shown));
    return ms;
}

bool ClearOfTool(HWND main, const std::vector<const ClickedBaseline*>& baselines) {
    // Measures the owner frame where there is one, otherwise the main window itself.
    HWND frame = ::GetWindow(main, GW_OWNER);
    RECT tool = {};
    ::GetWindowRect(frame ? frame : main, &tool);
    bool clear = true;
    std::string where = "tool " + RectText(tool);
    for (const ClickedBaseline* b : baselines) {
        const RECT d = b->LauncherRect(), w = b->WindowRect();
        clear = clear && !Overlap(d, tool) && !Overlap(w, tool);
        where += "; baseline launcher " + RectText(d) + ", window " + RectText(w);
    }
    if (!clear) bench::Note("appearance: a baseline window stands over the tool's: " + where);
    return clear;
}

}  // namespace toolbench
