#include "skin/ProblemReporter.h"

#include <atomic>

namespace {
std::atomic<skin::ProblemReporter> g_reporter{nullptr};
}  // namespace

skin::ProblemReporter skin::SetProblemReporter(ProblemReporter reporter) { return g_reporter.exchange(reporter); }

void skin::ReportProblem(Problem what, UINT id) noexcept {
    const ProblemReporter reporter = g_reporter.load();
    if (!reporter) return;
    try {
        reporter(what, id);
    } catch (...) {
        // A reporter that fails must not take the window down with it.
    }
}
