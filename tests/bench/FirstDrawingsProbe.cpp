// For the cause of the feedback dialog's show at once after the start: how long each window's
// first drawings take at each scale, one piece at a time on this thread, from an empty store
// (pictures decoded afresh at the first scale only, as in the tool). Prints one line a piece on
// standard output: scale, window, piece, milliseconds.
#include <windows.h>

#include <cstdio>

#include "framework/Gdi.h"
#include "skin/DrawingCache.h"
#include "tests/bench/BenchDriver.h"
#include "ui/ExecutePromptDlg.h"
#include "ui/MainDrawingsAhead.h"
#include "ui/ProblemSolvingFeedbackDlg.h"
#include "ui/PromptDlg.h"

namespace {

void TimePieces(const char* window, float scale, const skin::FirstDrawings& pieces) {
    double sum = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const double start = bench::NowMs();
        pieces[i]();
        const double ms = bench::NowMs() - start;
        sum += ms;
        std::printf("%.2f\t%s\t%u\t%.1f ms\n", scale, window, static_cast<unsigned>(i), ms);
    }
    std::printf("%.2f\t%s\tall\t%.1f ms\n", scale, window, sum);
}

}  // namespace

int main() {
    fw::GdiplusSession gdiplus;
    skin::SetKeepDrawings(true);
    for (float scale : {1.0f, 1.25f, 1.5f, 2.0f}) {
        skin::FirstDrawingContext context;
        context.scale = scale;
        TimePieces("prompt", scale, CPromptDlg::FirstDrawings(context));
        TimePieces("waiting", scale, CExecutePromptDlg::FirstDrawings(context));
        TimePieces("feedback", scale, CProblemSolvingFeedbackDlg::FirstDrawings(context));
        TimePieces("main-press", scale, mainui::FirstPressDrawings(context));
        TimePieces("prompt-press", scale, CPromptDlg::FirstPressDrawings(context));
        TimePieces("feedback-press", scale, CProblemSolvingFeedbackDlg::FirstPressDrawings(context));
        std::fflush(stdout);
    }
    return 0;
}
