#include "ui/MainLayout.h"

#include "skin/PairGeometry.h"
#include "skin/Scale.h"

namespace mainui {

namespace {

using skin::MakeRect;
using skin::Scaled;
using skin::Trunc;

// The background picture is 400 pixels wide: up to that width the more-tools button keeps
// its design position.
constexpr int kNarrowClientWidth = 400;

RECT Sized(int left, int top, int width, int height) { return MakeRect(left, top, left + width, top + height); }

}  // namespace

int AgreeUnit(int agreeTextWidth) { return agreeTextWidth / 14; }

int FeedbackLinkWidth(int feedbackTextWidth, float scale) {
    return Trunc(feedbackTextWidth + 4.0 * scale + 2 + 6);
}

// Design pixels at scale 1 on the 400 x 600 client (every figure times the scale, truncated):
//
//   0     77 100        188            328  340  368 400
//   +-------------------------------------------------+  0
//   |                                      [-]  [x]   |  0    26x34 each, at
//   |                    [version 140x15 ]            |  16
//   |                                                 |
//   |         [ssid      223x20        ]              |  207  edits 23 right of the column (77)
//   |         [password  223x20        ]              |  260
//   |      [create          246x47        ]           |  299
//   |                                                 |
//   |   [more tools 58x18]                            |  B-55 unscaled while the client is <= 400 wide
//   |[v] agree [agreement link]         [feedback]    |  B-25, 20 high; n = measured width / 14:
//   +-------------------------------------------------+  600  box 16+2n+2 from 8, link 14n wide 6
//                                                             further, feedback w = text + 4s + 8, 6 from R
MainLayout ComputeMainLayout(const RECT& client, float scale, int agreeTextWidth, int feedbackTextWidth) {
    const double s = scale;
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    MainLayout m;

    const int closeLeft = Trunc(R - 31.2 * s);
    m.close = Sized(closeLeft, T, Scaled(scale, 26), Scaled(scale, 34));
    const int minLeft = Trunc(R - 59.8 * s);
    m.minimise = Sized(minLeft, T, Scaled(scale, 26), Scaled(scale, 34));

    m.version = Sized(L + Scaled(scale, 188), T + Scaled(scale, 16), Scaled(scale, 140), Scaled(scale, 15));

    const int columnLeft = L + Trunc(200 * s - 123 * s);
    const int editLeft = columnLeft + Scaled(scale, 23);
    m.ssid = Sized(editLeft, T + Trunc(300 * s - 93 * s), Scaled(scale, 223), Scaled(scale, 20));
    m.password = Sized(editLeft, T + Trunc(300 * s - 40 * s), Scaled(scale, 223), Scaled(scale, 20));
    m.create = Sized(columnLeft, T + Trunc(300 * s - s), Scaled(scale, 246), Scaled(scale, 47));

    if (R - L <= kNarrowClientWidth) {
        m.moreTools = Sized(L + 50, B - 55, 58, 18);
        m.moreToolsSrc = m.moreTools;
        m.moreToolsNarrow = TRUE;
    } else {
        m.moreTools = Sized(L + Scaled(scale, 50), B - Scaled(scale, 55), Scaled(scale, 58), Scaled(scale, 18));
        m.moreToolsSrc = kMoreToolsBkSrc;
    }

    const int n = AgreeUnit(agreeTextWidth);
    const int rowTop = Trunc(B - 25 * s);
    const int rowHeight = Scaled(scale, 20);
    const int agreeLeft = Scaled(scale, 8);
    m.agree = MakeRect(agreeLeft, rowTop, Trunc(agreeLeft + 16 * s + 2 * n + 2), rowTop + rowHeight);
    m.agreement = Sized(m.agree.right + 6, rowTop, 14 * n, rowHeight);
    const int w = FeedbackLinkWidth(feedbackTextWidth, scale);
    m.feedback = Sized(R - w - 6, rowTop, w, rowHeight);
    return m;
}

RECT MainFrameRect(int screenWidth, int screenHeight, float scale) {
    const double s = scale;
    const int left = screenWidth / 2 - Trunc(skin::kMainPair.frameWidth * s / 2);
    const int top = screenHeight / 2 - Trunc(skin::kMainPair.frameHeight * s / 2);
    const SIZE size = skin::FrameSize(skin::kMainPair, scale);
    return Sized(left, top, size.cx, size.cy);
}

RECT MainContentRect(const RECT& frame, float scale) {
    return skin::InitialContentRect(frame, skin::kMainPair.insets, scale);
}

RECT MainFrameAroundContent(const RECT& content, float scale) {
    return skin::FrameAroundContent(content, skin::kMainPair.insets, scale);
}

RECT MainDragStrip(const RECT& clientOnScreen, float scale) {
    return skin::DragStripRect(clientOnScreen, skin::kMainPair, scale);
}

}  // namespace mainui
