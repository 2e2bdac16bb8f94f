// Layout of the feedback content: the close button and the column of three answer buttons.
#pragma once
#include <windows.h>
#include "skin/PairGeometry.h"

namespace ui {

// Parts of picture 181 under the answer buttons (picture pixels).
constexpr RECT kSolvedBkSrc{67, 154, 333, 214};
constexpr RECT kUnsolvedBkSrc{67, 234, 333, 294};
constexpr RECT kMoreSolutionsBkSrc{67, 314, 333, 374};

struct FeedbackLayout {
    RECT close;
    RECT solved;
    RECT unsolved;
    RECT moreSolutions;
    int hitInset;  // the transparent margin of the answer pictures, on every side
};

// Wider than 400 pixels every figure is scaled from the 400 x 468 design; up to 400 the column
// is centred in the client at design size:
//
//   +---------------------------------------------+  0
//   |                                       [x]   |  6     12x12 at R-18
//   |          +-- solved        266x60 --+       |  234-80   (H/2-80)
//   |          +-- not solved    266x60 --+       |  234      (H/2)
//   |          +-- more solutions 266x60 -+       |  234+80   (H/2+80)
//   +---------------------------------------------+  468
//              left 200-133 (W/2-133); clicks count 9 inside each answer's edges
inline FeedbackLayout ComputeFeedbackLayout(const RECT& r, float s) {
    using skin::Scaled;
    using skin::Trunc;
    const double f = s;
    const int W = skin::RectWidth(r), H = skin::RectHeight(r);
    FeedbackLayout l{};
    int x = Trunc(r.right - 18 * f), y = Trunc(r.top + 6 * f);
    l.close = skin::MakeRect(x, y, Trunc(x + 12 * f), Trunc(y + 12 * f));

    int solvedLeft, otherLeft, solvedTop, unsolvedTop, moreTop, w, h;
    if (W > 400) {
        solvedLeft = r.left + Trunc(200 * f - 133 * f);
        otherLeft = r.left + Scaled(s, 200) - Scaled(s, 133);
        solvedTop = r.top + Trunc(234 * f - Scaled(s, 80));
        unsolvedTop = r.top + Scaled(s, 234);
        moreTop = r.top + Scaled(s, 234) + Scaled(s, 80);
        w = Scaled(s, 266);
        h = Scaled(s, 60);
        l.hitInset = Scaled(s, 9);
    } else {
        solvedLeft = otherLeft = r.left + W / 2 - 133;
        solvedTop = r.top + H / 2 - 80;
        unsolvedTop = r.top + H / 2;
        moreTop = r.top + H / 2 + 80;
        w = 266;
        h = 60;
        l.hitInset = 9;
    }
    l.solved = skin::MakeRect(solvedLeft, solvedTop, solvedLeft + w, solvedTop + h);
    l.unsolved = skin::MakeRect(otherLeft, unsolvedTop, otherLeft + w, unsolvedTop + h);
    l.moreSolutions = skin::MakeRect(otherLeft, moreTop, otherLeft + w, moreTop + h);
    return l;
}

}  // namespace ui
