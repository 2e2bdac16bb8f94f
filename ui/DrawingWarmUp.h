// Makes, on threads of its own, what the windows' first shows would draw at the tool's scale:
// each window says what its first drawings are (FirstDrawings); this runs them, the prompts' and
// the waiting window's first (the first of them may come soon after the start), the feedback
// question's last (the last window of the process). Their shows then copy the drawings instead of
// resampling pictures and laying out text while the user waits.
#pragma once
#include <windows.h>
#include <vector>
#include "framework/Handle.h"
#include "skin/FirstDrawings.h"

namespace ui {

class DrawingWarmUp {
public:
    DrawingWarmUp() = default;
    ~DrawingWarmUp() { Wait(); }
    DrawingWarmUp(const DrawingWarmUp&) = delete;
    DrawingWarmUp& operator=(const DrawingWarmUp&) = delete;

    // Starts the threads once; false when they run already or none can be started (a show then
    // simply draws for itself what no thread makes). The texts are drawn ahead in the font of
    // `fontWindow` (a window made from one of the tool's dialog templates); null: they are not.
    bool Start(float scale, HWND fontWindow = nullptr);
    // Until every thread has ended; at once when none runs.
    void Wait();
    bool Started() const { return m_started; }

    // Every window's first drawings in the order they are made.
    static skin::FirstDrawings AllFirstDrawings(const skin::FirstDrawingContext& context);

private:
    // The pieces are shared out to the threads as they come free: a user who closes the tool at
    // once waits for the longest piece under way, not for their sum.
    static constexpr int kThreads = 3;
    static DWORD WINAPI ThreadProc(LPVOID param);
    void RunPieces();

    skin::FirstDrawings m_pieces;
    volatile LONG m_next = 0;
    fw::UniqueHandle m_threads[kThreads];
    bool m_started = false;
};

}  // namespace ui
