// Hover and leave tracking shared by the picture buttons.
#pragma once
#include <windows.h>

namespace skin {

// How long the cursor rests on a button before it shows its hover picture.
constexpr DWORD kHoverTimeMs = 10;

// Asks for WM_MOUSEHOVER after the cursor has rested kHoverTimeMs and for WM_MOUSELEAVE.
inline void RequestHoverAndLeave(HWND hwnd) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = hwnd;
    tme.dwHoverTime = kHoverTimeMs;
    ::TrackMouseEvent(&tme);
}

}  // namespace skin
