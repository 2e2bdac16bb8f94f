// Running the calling thread's messages while a test waits, outside any modal loop.
#pragma once
#include <windows.h>

#include <functional>

namespace testsupport {

// Dispatches the thread's messages for ms milliseconds.
void Pump(DWORD ms);
// Dispatches messages until done() holds or timeoutMs pass; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Dispatches messages until handle is signalled (true) or timeoutMs pass (false); INFINITE
// waits as long as it takes.
bool PumpUntilSignalled(HANDLE handle, DWORD timeoutMs);
// Answers only what other threads send to this thread's windows until handle is signalled (true)
// or timeoutMs pass (false): nothing is taken from the queue, so no paint of the queue's own
// comes first and leaves nothing for a paint sent meanwhile.
bool AnswerSentUntilSignalled(HANDLE handle, DWORD timeoutMs);

}  // namespace testsupport
