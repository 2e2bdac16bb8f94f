// Hover and leave tracking shared by the picture buttons.
#pragma once
#include <windows.h>

namespace skin {

// Asks for WM_MOUSEHOVER after the cursor has rested 10 ms and for WM_MOUSELEAVE.
inline void RequestHoverAndLeave(HWND hwnd) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = hwnd;
    tme.dwHoverTime = 10;
    ::TrackMouseEvent(&tme);
}

}  // namespace skin
