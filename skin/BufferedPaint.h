// Painting steps the drawn controls share: the double-buffered paint and laid-out text.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

#include "skin/ControlLayout.h"

namespace skin {

// Draws into an off-screen bitmap of the size of `rc` (made for this paint only) and copies it
// to `target` at (0, 0). Nothing is drawn when the bitmap or its DC cannot be made.
void PaintBuffered(HDC target, const RECT& rc, const std::function<void(HDC)>& draw);

// Draws `text` into *rc with `layout`; a wrapped layout is measured first and its block centred
// vertically by moving rc->top.
void DrawLaidOutText(HDC dc, const std::wstring& text, RECT* rc, const TextLayout& layout);

}  // namespace skin
