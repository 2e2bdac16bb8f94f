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

skin::FirstDrawings DrawingWarmUp::AllFirstDrawings(const skin::FirstDrawingContext& context) {
    return Joined({CPromptDlg::FirstDrawings(context), CExecutePromptDlg::FirstDrawings(context),
                   CProblemSolvingFeedbackDlg::FirstDrawings(context)});
}

skin::FirstDrawings DrawingWarmUp::AllFirstPressDrawings(const skin::FirstDrawingContext& context) {
    return Joined({mainui::FirstPressDrawings(context), CPromptDlg::FirstPressDrawings(context),
                   CProblemSolvingFeedbackDlg::FirstPressDrawings(context)});
}

void DrawingWarmUp::Queue::Run() {
    for (;;) {
        const LONG index = ::InterlockedIncrement(&next) - 1;
        if (index >= static_cast<LONG>(pieces.size())) return;
        pieces[static_cast<size_t>(index)]();
    }
}

void DrawingWarmUp::Queue::SkipTo(LONG index) {
    for (;;) {
        const LONG current = next;
        if (current >= index || ::InterlockedCompareExchange(&next, index, current) == current) return;
    }
}

void DrawingWarmUp::Queue::Join() {
    for (fw::UniqueHandle& thread : threads) {
        if (!thread) continue;
        ::WaitForSingleObject(thread.Get(), INFINITE);
        thread.Reset();
    }
}

DWORD WINAPI DrawingWarmUp::ThreadProc(LPVOID param) {
    static_cast<Queue*>(param)->Run();
    return 0;
}

bool DrawingWarmUp::Start(float scale, HWND fontWindow) {
    if (m_started || !skin::KeepDrawings()) return false;
    // Read here, on the window's thread, before any other thread runs.
    const skin::FirstDrawingContext context = ContextFor(scale, fontWindow);
    m_shows.pieces = AllFirstDrawings(context);
    m_shows.lastWindowFrom =
        static_cast<LONG>(m_shows.pieces.size() - CProblemSolvingFeedbackDlg::FirstDrawings(context).size());
    m_presses.pieces = AllFirstPressDrawings(context);
    m_presses.lastWindowFrom = static_cast<LONG>(m_presses.pieces.size() -
                                                 CProblemSolvingFeedbackDlg::FirstPressDrawings(context).size());
    for (Queue* queue : {&m_shows, &m_presses}) {
        queue->next = 0;
        for (fw::UniqueHandle& thread : queue->threads) {
            thread.Reset(::CreateThread(nullptr, 0, &ThreadProc, queue, 0, nullptr));
            // Behind the user-interface thread whenever both want a processor.
            if (thread) ::SetThreadPriority(thread.Get(), THREAD_PRIORITY_BELOW_NORMAL);
            m_started = m_started || thread;
        }
    }
    return m_started;
}

// Someone now waits for them: they no longer yield to the user-interface thread.
void DrawingWarmUp::RaisePriorities() {
    for (Queue* queue : {&m_shows, &m_presses})
        for (fw::UniqueHandle& thread : queue->threads)
            if (thread) ::SetThreadPriority(thread.Get(), THREAD_PRIORITY_NORMAL);
}

void DrawingWarmUp::Wait() {
    RaisePriorities();
    m_shows.Join();
    m_presses.Join();
}

void DrawingWarmUp::WaitForLastWindow() {
    m_shows.SkipTo(m_shows.lastWindowFrom);
    m_presses.SkipTo(m_presses.lastWindowFrom);
    RaisePriorities();
    m_shows.Join();
}

void DrawingWarmUp::Stop() {
    for (Queue* queue : {&m_shows, &m_presses}) queue->SkipTo(static_cast<LONG>(queue->pieces.size()));
    Wait();
}

}  // namespace ui
