// What a pair's windows do only under Wine, behind one switch. There a display server may stack
// a frame's own surface over its content, each control's paint that a redraw from another
// thread waits for costs a round trip, and each question for the screen's depth (also each
// select of a device bitmap) reads the display settings, so kept drawings are held as sections
// and the depth is asked once (skin/DrawingCache). On Windows the switch is off and none of this runs.
#pragma once
#include <windows.h>
#include <functional>
#include <memory>

namespace skin {

// On where the process runs under Wine, chosen once.
bool WineFenceOn();
// Tests only: off, pairs behave as on Windows (frames made from now on).
void SetWineFenceForTests(bool on);

// Frame events after which the content may have to be shown again to stand above its frame.
enum class FrameEvent { kShown, kActivated };
enum class ContentRestack {
    kAlways,
    kWhileFrameEnabled,  // not while a modal dialog has disabled the frame
};
ContentRestack RestackAfter(FrameEvent event);

// What the re-show needs of a pair, given by its frame.
struct RestackedPair {
    HWND frame = nullptr;
    std::function<HWND()> content;          // null once the content is gone
    std::function<void()> paintContentNow;  // the content and its controls painted at once
};

// Shows a frame's content again after the frame's show or activation, so it stands above it.
class WineRestack {
public:
    // Null while the fence is off: the window system keeps an owned content above its frame.
    static std::unique_ptr<WineRestack> ForPair(RestackedPair pair);
    explicit WineRestack(RestackedPair pair) : m_pair(std::move(pair)) {}

    // The content is first shown by the re-show after the frame's show.
    void ContentShowWaits() { m_contentShowWaits = true; }
    // Sees the frame's messages before the frame; true when it used one up.
    bool OnFrameMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

private:
    void Schedule(FrameEvent event);
    void RunPending(bool beforeModal);
    // onlyWhileEnabled: skip it when a modal dialog has disabled the frame in the meantime.
    void KeepContentOnTop(bool onlyWhileEnabled);

    // The re-shows asked for since the last one ran; they come as one.
    static constexpr UINT kMsgKeepContentOnTop = WM_APP + 0x1F0;
    RestackedPair m_pair;
    bool m_posted = false;
    bool m_running = false;           // a re-show is running
    bool m_always = false;            // one of them was not only for an enabled frame
    bool m_contentShowWaits = false;
};

// After a content's paint sent from another thread: its controls still waiting for their paint
// are painted in the same go. Nothing while the fence is off.
void PaintWaitingControls(HWND content);

}  // namespace skin
