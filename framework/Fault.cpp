#include "framework/Fault.h"

#include <atomic>

namespace fw {

namespace {
std::atomic<FaultReporter> g_reporter{nullptr};
}  // namespace

FaultReporter SetFaultReporter(FaultReporter reporter) { return g_reporter.exchange(reporter); }

void ReportFault(HWND window, UINT msg) noexcept {
    const FaultReporter reporter = g_reporter.load();
    if (!reporter) return;
    try {
        reporter(window, msg);
    } catch (...) {
        // A reporter that fails has nothing left to tell.
    }
}

}  // namespace fw
