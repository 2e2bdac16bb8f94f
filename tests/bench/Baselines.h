// The baselines of a window shown by a click, each in a process of its own beside the tool:
// the pair floor (the layered frame and the content from the tool's own template, drawn from
// premade bitmaps, BaselinePair.cpp) and the plain pop-up of the window's size
// (BaselineDialog.cpp). Both are timed as the tool's windows are: by their pixels on the screen.
// The tool centres its windows; the launchers stand at the left edge (one slot each), the pair
// floors left of the centre and the plain pop-ups at the right edge, so none covers the tool.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/bench/ScreenLook.h"
#include "tests/bench/ToolDriver.h"

namespace toolbench {

class ClickedBaseline {
public:
    // kind: "plain", or the pair floor's "prompt", "progress" or "feedback"; size: the
    // window's frame at the scale the baseline starts with (the pair floor works out the same
    // from the tool's figures).
    bool Start(const Setup& s, const std::string& kind, SIZE size, int slot);
    // A fresh process of the same baseline; the look learned stays.
    bool Restart();
    // A click on the launcher's button until the window shows its settled look on the screen,
    // then it is closed and gone. The first call learns the look (and is timed by the window's
    // state instead). Negative on failure.
    double Show();
    RECT LauncherRect() const;
    RECT WindowRect() const;  // where the shown window stands
    void Stop() { m_child.Kill(); }

private:
    HWND FindShown() const;

    const Setup* m_setup = nullptr;
    std::string m_kind;
    SIZE m_size{};
    int m_slot = 0;
    Child m_child;
    HWND m_launcher = nullptr;
    ScreenLook m_look;
};

// The baselines' windows clear of the tool's main frame, which holds every window the tool
// shows centred over it; says so on standard error when they are not.
bool ClearOfTool(HWND main, const std::vector<const ClickedBaseline*>& baselines);

}  // namespace toolbench
