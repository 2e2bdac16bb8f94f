#include "ui/DrawingWarmUp.h"
#include "skin/DrawingCache.h"
#include "ui/ExecutePromptDlg.h"
#include "ui/ProblemSolvingFeedbackDlg.h"
#include "ui/PromptDlg.h"

namespace ui {

namespace {

skin::FirstDrawingContext ContextFor(float scale, HWND fontWindow) {
    skin::FirstDrawingContext context;
    context.scale = scale;
    HFONT font = fontWindow ? reinterpret_cast<HFONT>(::SendMessageW(fontWindow, WM_GETFONT, 0, 0)) : nullptr;
    context.hasFont = font && ::GetObjectW(font, sizeof(context.font), &context.font) == sizeof(context.font);
    return context;
}

}  // namespace

skin::FirstDrawings DrawingWarmUp::AllFirstDrawings(const skin::FirstDrawingContext& context) {
    skin::FirstDrawings all;
    for (skin::FirstDrawings window : {CPromptDlg::FirstDrawings(context), CExecutePromptDlg::FirstDrawings(context),
                                       CProblemSolvingFeedbackDlg::FirstDrawings(context)})
        for (skin::FirstDrawing& piece : window) all.push_back(std::move(piece));
    return all;
}

void DrawingWarmUp::RunPieces() {
    for (;;) {
        const LONG index = ::InterlockedIncrement(&m_next) - 1;
        if (index >= static_cast<LONG>(m_pieces.size())) return;
        m_pieces[static_cast<size_t>(index)]();
    }
}

DWORD WINAPI DrawingWarmUp::ThreadProc(LPVOID param) {
    static_cast<DrawingWarmUp*>(param)->RunPieces();
    return 0;
}

bool DrawingWarmUp::Start(float scale, HWND fontWindow) {
    if (m_started || !skin::KeepDrawings()) return false;
    // Read here, on the window's thread, before any other thread runs.
    m_pieces = AllFirstDrawings(ContextFor(scale, fontWindow));
    m_next = 0;
    for (fw::UniqueHandle& thread : m_threads) {
        thread.Reset(::CreateThread(nullptr, 0, &ThreadProc, this, 0, nullptr));
        // Behind the user-interface thread whenever both want a processor.
        if (thread) ::SetThreadPriority(thread.Get(), THREAD_PRIORITY_BELOW_NORMAL);
        m_started = m_started || thread;
    }
    return m_started;
}

void DrawingWarmUp::Wait() {
    // Someone now waits for them: they no longer yield to the user-interface thread.
    for (fw::UniqueHandle& thread : m_threads)
        if (thread) ::SetThreadPriority(thread.Get(), THREAD_PRIORITY_NORMAL);
    for (fw::UniqueHandle& thread : m_threads) {
        if (!thread) continue;
        ::WaitForSingleObject(thread.Get(), INFINITE);
        thread.Reset();
    }
}

}  // namespace ui
