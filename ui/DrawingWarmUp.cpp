/*
 * Up to three worker threads take drawing pieces from three queues in a fixed order: the feedback
 * question's, the other windows' first shows, then the hover and press looks. A piece is claimed
 * by raising its queue's index atomically, so no lock guards the lists; an event holds the threads
 * back until Start has filled the second and third. Closing and stopping move an index forward
 * over pieces not yet begun, then wait for those under way.
 */
#include "ui/DrawingWarmUp.h"
#include "skin/DrawingCache.h"
#include "ui/ExecutePromptDlg.h"
#include "ui/ProblemSolvingFeedbackDlg.h"
#include "ui/PromptDlg.h"
#include "ui/MainDrawingsAhead.h"

namespace ui {

namespace {

skin::FirstDrawingContext ContextFor(float scale, HWND fontWindow) {
    skin::FirstDrawingContext context;
    context.scale = scale;
    HFONT font = fontWindow ? reinterpret_cast<HFONT>(::SendMessageW(fontWindow, WM_GETFONT, 0, 0)) : nullptr;
    context.hasFont = font && ::GetObjectW(font, sizeof(context.font), &context.font) == sizeof(context.font);
    return context;
}

skin::FirstDrawings Joined(std::initializer_list<skin::FirstDrawings> windows) {
    skin::FirstDrawings all;
    for (const skin::FirstDrawings& window : windows)
        for (const skin::FirstDrawing& piece : window) all.push_back(piece);
    return all;
}

}  // namespace

skin::FirstDrawings DrawingWarmUp::OtherFirstDrawings(const skin::FirstDrawingContext& context) {
    return Joined({CPromptDlg::FirstDrawings(context), CExecutePromptDlg::FirstDrawings(context)});
}

skin::FirstDrawings DrawingWarmUp::AllFirstPressDrawings(const skin::FirstDrawingContext& context) {
    return Joined({mainui::FirstPressDrawings(context), CPromptDlg::FirstPressDrawings(context),
                   CProblemSolvingFeedbackDlg::FirstPressDrawings(context)});
}

void DrawingWarmUp::Queue::Run() {
    for (;;) {
        // The increment returns the new value, so with next at 4 it gives 5 and this caller alone
        // owns piece 4. A caller that finds the queue exhausted has still raised next, which may
        // therefore end above the number of pieces.
        const LONG index = ::InterlockedIncrement(&next) - 1;
        if (index >= static_cast<LONG>(pieces.size())) return;
        pieces[static_cast<size_t>(index)]();
    }
}

void DrawingWarmUp::Queue::SkipTo(LONG index) {
    for (;;) {
        const LONG current = next;
        // The exchange takes effect only if no thread claimed a piece since the read; otherwise
        // the loop tries again. An index already past the target stays, since lowering it would
        // make pieces run twice.
        if (current >= index || ::InterlockedCompareExchange(&next, index, current) == current) return;
    }
}

void DrawingWarmUp::RunPieces() {
    m_lastWindow.Run();
    ::InterlockedIncrement(&m_pastLastWindow);
    ::SetEvent(m_pastLastWindowEvent.Get());
    ::WaitForSingleObject(m_othersGiven.Get(), INFINITE);
    m_shows.Run();
    m_presses.Run();
}

DWORD WINAPI DrawingWarmUp::ThreadProc(LPVOID param) {
    static_cast<DrawingWarmUp*>(param)->RunPieces();
    return 0;
}

bool DrawingWarmUp::StartThreads(float scale) {
    if (m_started || !skin::KeepDrawings()) return false;
    skin::FirstDrawingContext context;
    context.scale = scale;
    m_lastWindow.pieces = CProblemSolvingFeedbackDlg::FirstDrawings(context);
    m_lastWindow.next = m_shows.next = m_presses.next = 0;
    m_pastLastWindow = 0;
    // This event resets itself after one wait, and its waiter rechecks the count; the next one
    // stays set, so a single signal lets every thread through.
    m_pastLastWindowEvent.Reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    m_othersGiven.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_pastLastWindowEvent || !m_othersGiven) return false;
    for (fw::UniqueHandle& thread : m_threads) {
        thread.Reset(::CreateThread(nullptr, 0, &ThreadProc, this, 0, nullptr));
        if (!thread) continue;
        // Behind the user-interface thread whenever both want a processor.
        ::SetThreadPriority(thread.Get(), THREAD_PRIORITY_BELOW_NORMAL);
        // Counts the threads that really run: WaitForLastWindow would otherwise wait for a report
        // from one that could not be created.
        ++m_threadCount;
        m_started = true;
    }
    return m_started;
}

bool DrawingWarmUp::StartLastWindow(float scale) { return StartThreads(scale); }

bool DrawingWarmUp::Start(float scale, HWND fontWindow) {
    if (m_othersStarted) return false;
    if (!m_started && !StartThreads(scale)) return false;
    m_othersStarted = true;
    // Read here, on the window's thread; the threads read the queues only once the event is set.
    const skin::FirstDrawingContext context = ContextFor(scale, fontWindow);
    m_shows.pieces = OtherFirstDrawings(context);
    m_presses.pieces = AllFirstPressDrawings(context);
    // The question's looks are joined last, so their start is counted back from the end: 10 pieces
    // with 3 of its own give 7. A new order in AllFirstPressDrawings must keep them last.
    m_presses.lastWindowFrom = static_cast<LONG>(m_presses.pieces.size() -
                                                 CProblemSolvingFeedbackDlg::FirstPressDrawings(context).size());
    ::SetEvent(m_othersGiven.Get());
    return true;
}

// Someone now waits for them: they no longer yield to the user-interface thread.
void DrawingWarmUp::RaisePriorities() {
    for (fw::UniqueHandle& thread : m_threads)
        if (thread) ::SetThreadPriority(thread.Get(), THREAD_PRIORITY_NORMAL);
}

void DrawingWarmUp::Wait() {
    // Threads still waiting for the other pieces find none.
    if (m_othersGiven) ::SetEvent(m_othersGiven.Get());
    RaisePriorities();
    for (fw::UniqueHandle& thread : m_threads) {
        if (!thread) continue;
        ::WaitForSingleObject(thread.Get(), INFINITE);
        thread.Reset();
    }
    m_threadCount = 0;
}

void DrawingWarmUp::WaitForLastWindow() {
    if (!m_started) return;
    m_shows.SkipTo(static_cast<LONG>(m_shows.pieces.size()));
    m_presses.SkipTo(m_presses.lastWindowFrom);
    RaisePriorities();
    // What no thread has begun yet this thread makes itself rather than wait for a thread to be free.
    m_lastWindow.Run();
    // Each thread sets the event once past them; the count says when all are.
    while (m_pastLastWindow < m_threadCount) ::WaitForSingleObject(m_pastLastWindowEvent.Get(), INFINITE);
}

void DrawingWarmUp::Stop() {
    // The queues are skipped before Wait, because Wait releases the threads into the second and
    // third queues and they would otherwise make everything left there.
    for (Queue* queue : {&m_lastWindow, &m_shows, &m_presses}) queue->SkipTo(static_cast<LONG>(queue->pieces.size()));
    Wait();
}

}  // namespace ui
