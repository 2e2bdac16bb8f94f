// Makes, on threads of its own, what the windows' first shows would draw at the tool's scale:
// each window says what its first drawings are (FirstDrawings); this runs them, the feedback
// question's first (it shows at every close, and its pictures are the largest: a close soon
// after the start would wait longest for them), then the prompts' and the waiting window's. Their
// shows then copy the drawings instead of resampling pictures and laying out text while the user
// waits. The looks a first hover and press show (FirstPressDrawings) are made after them by the
// same threads, so that they neither hold up a first show nor make the close wait.
#pragma once
#include <windows.h>
#include <vector>
#include "framework/Handle.h"
#include "skin/FirstDrawings.h"

namespace ui {

class DrawingWarmUp {
public:
    DrawingWarmUp() = default;
    ~DrawingWarmUp() { Stop(); }
    DrawingWarmUp(const DrawingWarmUp&) = delete;
    DrawingWarmUp& operator=(const DrawingWarmUp&) = delete;

    // Starts the threads on the feedback question's first drawings alone (they need no font),
    // as early as the scale is known; they wait for Start to give them the rest. False when they
    // run already or none can be started.
    bool StartLastWindow(float scale);
    // Gives the threads every other piece, starting them first if StartLastWindow did not; false
    // when this was done already or no thread runs (a show then simply draws for itself what no
    // thread makes). The texts are drawn ahead in the font of `fontWindow` (a window made from
    // one of the tool's dialog templates); null: they are not.
    bool Start(float scale, HWND fontWindow = nullptr);
    // Until every piece given so far is made and every thread has ended; at once when none runs.
    void Wait();
    // The tool closes, and only the feedback question shows from now on: what is not begun for
    // the other windows is left out. Returns once the question's first-show drawings are made,
    // taking part in making them; its hover and press looks go on being made meanwhile, and so do
    // the other windows' pieces under way, unwaited for.
    void WaitForLastWindow();
    // No piece begins any more; until the pieces under way have ended.
    void Stop();
    bool Started() const { return m_started; }

    // The first drawings of every window but the feedback question, in the order they are made
    // (after the question's).
    static skin::FirstDrawings OtherFirstDrawings(const skin::FirstDrawingContext& context);
    // Every window's first hover and press looks in the order they are made: the main window's
    // close button (the first press may come at once), the feedback question's (shown at every
    // close), then the prompts'.
    static skin::FirstDrawings AllFirstPressDrawings(const skin::FirstDrawingContext& context);

private:
    // The pieces are shared out to the threads as they come free: a user who closes the tool at
    // once waits for the longest piece under way, not for their sum.
    static constexpr int kThreads = 3;
    struct Queue {
        skin::FirstDrawings pieces;
        LONG lastWindowFrom = 0;  // the feedback question's first piece (of the presses)
        volatile LONG next = 0;

        void Run();
        // No piece before `index` begins any more.
        void SkipTo(LONG index);
    };
    static DWORD WINAPI ThreadProc(LPVOID param);
    void RunPieces();
    bool StartThreads(float scale);
    void RaisePriorities();

    Queue m_lastWindow;  // the feedback question's first drawings
    Queue m_shows;       // the other windows'
    Queue m_presses;
    fw::UniqueHandle m_threads[kThreads];
    LONG m_threadCount = 0;
    // How many threads are done with the feedback question's pieces; the event is set at each.
    volatile LONG m_pastLastWindow = 0;
    fw::UniqueHandle m_pastLastWindowEvent;
    // Set once the other queues are filled (or left empty at the stop): the threads wait for it
    // after the feedback question's pieces.
    fw::UniqueHandle m_othersGiven;
    bool m_started = false;
    bool m_othersStarted = false;
};

}  // namespace ui
