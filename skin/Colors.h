// Colours of the kit (COLORREF, 0x00BBGGRR).
#pragma once
#include <windows.h>

namespace skin {

constexpr COLORREF kWhite      = 0xFFFFFF;
constexpr COLORREF kBlack      = 0x000000;
constexpr COLORREF kGrey       = 0xC0C0C0;
constexpr COLORREF kLinkHover  = 0xFF0000;
constexpr COLORREF kLinkNormal = 0xFF5C5C;

}  // namespace skin
