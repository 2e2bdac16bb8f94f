// Geometry of the main window pair: where LayoutControls puts each control of the content,
// and where the outer frame and its content stand on the screen. Pure arithmetic, so the
// figures can be checked without windows.
#pragma once
#include <windows.h>

namespace mainui {

// Parts of the background picture 139 under the controls that show it (picture pixels).
constexpr RECT kVersionBkSrc{188, 16, 328, 31};
constexpr RECT kCreateBkSrc{77, 299, 323, 346};
constexpr RECT kMoreToolsBkSrc{50, 545, 108, 563};
// The create and more-tools buttons take clicks on their whole area.
constexpr RECT kNoHitInsets{0, 0, 0, 0};

struct MainLayout {
    RECT close{};
    RECT minimise{};
    RECT version{};
    RECT ssid{};
    RECT password{};
    RECT create{};
    RECT moreTools{};
    // Part of the background picture under the more-tools button.
    RECT moreToolsSrc{};
    // TRUE when the narrow layout placed the button, whose source then follows its position.
    BOOL moreToolsNarrow = FALSE;
    RECT agree{};
    RECT agreement{};
    RECT feedback{};
};

// n: the measured caption and link width in fourteenths (integer division).
int AgreeUnit(int agreeTextWidth);
// w: the feedback link's width for its measured text width b.
int FeedbackLinkWidth(int feedbackTextWidth, float scale);

// Every control's rectangle for the client rectangle `client` at scale `scale`, given the
// measured widths of the check box caption followed by the agreement link, and of the
// feedback link's text.
MainLayout ComputeMainLayout(const RECT& client, float scale, int agreeTextWidth, int feedbackTextWidth);

// The frame's rectangle centred on a screen of the given size (halves of the screen size and
// of the scaled frame size, each truncated).
RECT MainFrameRect(int screenWidth, int screenHeight, float scale);
// First placement of the content inside that rectangle.
RECT MainContentRect(const RECT& frame, float scale);
// The frame around a content rectangle (the frame follows its content).
RECT MainFrameAroundContent(const RECT& content, float scale);
// The content's drag strip for its client rectangle in screen coordinates.
RECT MainDragStrip(const RECT& clientOnScreen, float scale);

}  // namespace mainui
