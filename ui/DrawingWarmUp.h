// Makes, on threads of its own, the drawings the feedback question's first show would make at
// the given scale (its composed frame picture, its stretched background and its answer buttons'
// drawings), so that show, the last of the process, copies them instead of resampling the
// pictures while the user waits.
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

    // Starts the threads once; false when they run already or none can be started (a show then
    // simply draws for itself what no thread makes).
    bool Start(float scale);
    // Until every thread has ended; at once when none runs.
    void Wait();
    bool Started() const { return m_started; }

private:
    // The independent pieces of the work, each on a thread of its own: a user who closes the
    // tool at once waits for the longest, not for their sum.
    enum class Piece { kFramePicture, kBackground, kAnswerButtons };
    static constexpr int kPieces = 3;
    static void Run(Piece piece, float scale);

    struct Job {
        Piece piece;
        float scale;
    };
    static DWORD WINAPI ThreadProc(LPVOID param);

    Job m_jobs[kPieces]{};
    fw::UniqueHandle m_threads[kPieces];
    bool m_started = false;
};

}  // namespace ui
