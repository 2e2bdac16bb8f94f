#include "tests/support/Pump.h"

namespace testsupport {

namespace {

// Until the queue is empty or the time is up: a window that keeps posting to itself must not
// hold the test past its time.
void DispatchPending(DWORD start, DWORD timeoutMs) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        if (timeoutMs != INFINITE && ::GetTickCount() - start >= timeoutMs) return;
    }
}

// The one loop: ends when done() holds, the handle is signalled or the time is up. A
// condition is looked at again at least every 10 ms, since nothing signals its change.
bool Run(const std::function<bool()>* done, HANDLE handle, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        DispatchPending(start, timeoutMs);
        if (done && (*done)()) return true;
        DWORD wait = INFINITE;
        if (timeoutMs != INFINITE) {
            const DWORD elapsed = ::GetTickCount() - start;
            if (elapsed >= timeoutMs) return done && (*done)();
            wait = timeoutMs - elapsed;
        }
        if (done && wait > 10) wait = 10;
        const DWORD woke = ::MsgWaitForMultipleObjects(handle ? 1 : 0, handle ? &handle : nullptr, FALSE, wait,
                                                       QS_ALLINPUT);
        if (handle && woke == WAIT_OBJECT_0) return true;
        if (woke == WAIT_FAILED) ::Sleep(1);  // not a handle to wait on: still keep to the time
    }
}

}  // namespace

void Pump(DWORD ms) { Run(nullptr, nullptr, ms); }

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) { return Run(&done, nullptr, timeoutMs); }

bool PumpUntilSignalled(HANDLE handle, DWORD timeoutMs) { return Run(nullptr, handle, timeoutMs); }

bool AnswerSentUntilSignalled(HANDLE handle, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        DWORD wait = INFINITE;
        if (timeoutMs != INFINITE) {
            const DWORD elapsed = ::GetTickCount() - start;
            if (elapsed >= timeoutMs) return ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
            wait = timeoutMs - elapsed;
        }
        const DWORD woke = ::MsgWaitForMultipleObjects(1, &handle, FALSE, wait, QS_SENDMESSAGE);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke == WAIT_FAILED) return false;
        MSG msg;
        // Sent messages are answered inside the peek; the queue is left alone.
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace testsupport
