// Messages the hotspot job sends to its window.
#pragma once
#include <windows.h>

// wParam 0, lParam 0: close the waiting window.
constexpr UINT WM_CLOSE_EXECUTE_PROMPT = 0x5F5;
// wParam kHotspotCreated or kHotspotFailed, lParam 0.
constexpr UINT WM_CREATE_HOTSPOT_RESULT = 0x5F6;

constexpr WPARAM kHotspotCreated = 1;
constexpr WPARAM kHotspotFailed = 2;
