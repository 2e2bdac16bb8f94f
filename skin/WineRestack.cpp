#include "skin/WineRestack.h"
#include "framework/Wine.h"

namespace {
bool& FenceFlag() {
    static bool on = fw::RunsUnderWine();
    return on;
}
}  // namespace

bool skin::WineFenceOn() { return FenceFlag(); }

void skin::SetWineFenceForTests(bool on) { FenceFlag() = on; }

skin::ContentRestack skin::RestackAfter(FrameEvent event) {
    // A re-activation may come while a modal dialog over the pair has disabled the frame;
    // re-showing the content then would put it over that dialog.
    return event == FrameEvent::kActivated ? ContentRestack::kWhileFrameEnabled : ContentRestack::kAlways;
}

std::unique_ptr<skin::WineRestack> skin::WineRestack::ForPair(RestackedPair pair) {
    if (!WineFenceOn()) return nullptr;
    return std::make_unique<WineRestack>(std::move(pair));
}

bool skin::WineRestack::OnFrameMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_WINDOWPOSCHANGED:
        // After the show has run to its end (a modal frame is shown only after its init).
        if (reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_SHOWWINDOW) Schedule(FrameEvent::kShown);
        return false;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) Schedule(FrameEvent::kActivated);
        return false;
    case WM_ENABLE:
        // A modal dialog disables the pair before it is shown. A re-show still queued would then
        // be skipped and leave the frame over its content behind the dialog (the activation that
        // asked for it has raised the frame); run now, it puts the content under the dialog.
        if (!wp && m_posted) RunPending(true);
        return false;
    case kMsgKeepContentOnTop:
        if (m_posted) RunPending(false);
        result = 0;
        return true;
    default:
        return false;
    }
}

// The show and the activation of a frame come together; one re-show serves both.
void skin::WineRestack::Schedule(FrameEvent event) {
    if (m_running) return;
    if (RestackAfter(event) == ContentRestack::kAlways) m_always = true;
    if (m_posted) return;
    m_posted = ::PostMessageW(m_pair.frame, kMsgKeepContentOnTop, 0, 0) != FALSE;
}

// beforeModal: the frame is being disabled for a dialog not shown yet, so nothing can be covered.
void skin::WineRestack::RunPending(bool beforeModal) {
    const bool onlyWhileEnabled = !m_always && !beforeModal;
    m_posted = m_always = false;
    KeepContentOnTop(onlyWhileEnabled);
}

// The content is shown before its frame. The window system keeps an owned pop-up above its
// owner, but Wine restacks only the topmost window it shows, and again a frame that is activated
// anew (after a prompt, say): showing the content again puts it back on top.
void skin::WineRestack::KeepContentOnTop(bool onlyWhileEnabled) {
    const HWND content = m_pair.content();
    if (!content || !::IsWindow(content)) return;
    // Hiding an active content activates the frame; that activation is this re-show's own and
    // asks for no other, or the focus given back below would start the next one.
    m_running = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_running};
    HWND focus = ::GetFocus();
    // Given back to the frame, the focus would activate it over its content again.
    if (focus == m_pair.frame) focus = content;
    if (m_contentShowWaits) {
        // Shown after its frame, the content already stands above it.
        m_contentShowWaits = false;
    } else {
        if (!::IsWindowVisible(content)) return;
        if (onlyWhileEnabled && !::IsWindowEnabled(m_pair.frame)) return;
        ::ShowWindow(content, SW_HIDE);
    }
    ::ShowWindow(content, SW_SHOWNA);
    // Given again to a control that has it, the focus would only make it paint once more.
    HWND now = ::GetFocus();
    const bool kept = now == focus || (focus == content && ::IsChild(focus, now));
    if (!kept && focus && ::IsWindow(focus) && ::IsWindowVisible(focus)) ::SetFocus(focus);
    m_pair.paintContentNow();
}

// The controls still waiting for their paint are painted in the same go, or the sender's redraw
// would wait, control by control, for a round trip and for the window's output to be flushed to
// the screen each time this thread waits. Only for a sent paint: painted within the thread's own
// paints too, the main frame ended above its content once activated from another process.
// One update of the content: the server finds each visible control waiting, in the order of
// the controls, with one question each; asking each control and updating it took three.
void skin::PaintWaitingControls(HWND content) {
    if (!WineFenceOn()) return;
    ::RedrawWindow(content, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}
