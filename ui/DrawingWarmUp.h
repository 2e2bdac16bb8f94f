// Makes, on a thread of its own, the drawings the feedback question's first show would make at
// the given scale (its composed frame picture and its stretched background), so that show, the
// last of the process, copies them instead of resampling the pictures while the user waits.
#pragma once
#include <windows.h>
#include "framework/Handle.h"

namespace ui {

class DrawingWarmUp {
public:
    DrawingWarmUp() = default;
    ~DrawingWarmUp() { Wait(); }
    DrawingWarmUp(const DrawingWarmUp&) = delete;
    DrawingWarmUp& operator=(const DrawingWarmUp&) = delete;

    // Starts the thread once; false when it runs already or cannot be started (a show then
    // simply draws for itself).
    bool Start(float scale);
    // Until the thread has ended; at once when none runs.
    void Wait();
    bool Started() const { return m_started; }

    // The work itself, on the calling thread.
    static void Run(float scale);

private:
    static DWORD WINAPI ThreadProc(LPVOID param);

    fw::UniqueHandle m_thread;
    float m_scale = 1.0f;
    bool m_started = false;
};

}  // namespace ui
