// The main window's looks that are made ahead: its close button's hover and pressed looks, which
// the first hover and press of the button draw (the first press may come soon after the start).
// Apart from the window, so that the warm-up needs none of what the window runs.
#pragma once
#include "skin/FirstDrawings.h"

namespace mainui {

skin::FirstDrawings FirstPressDrawings(const skin::FirstDrawingContext& context);

}  // namespace mainui
