// Layout of the progress content: the message with its dots in the middle of the panel.
#pragma once
#include <windows.h>
#include <string>
#include "res/Texts.h"
#include "skin/PairGeometry.h"

namespace ui {

// Part of picture 150 behind the message (picture pixels), at every scale.
constexpr RECT kProgressMessageBkSrc{10, 32, 194, 72};

// The message rectangle: 40 design pixels high around the client's middle.
inline RECT ProgressMessageRect(const RECT& r, float s) {
    using skin::Trunc;
    const double f = s;
    int left = Trunc(r.left + 10 * f);
    int mid = r.top + skin::RectHeight(r) / 2;
    int top = Trunc(mid - 20 * f);
    int right = Trunc(r.right - 10 * f);
    int bottom = Trunc(top + 40 * f);
    return skin::MakeRect(left, top, right, bottom);
}

// A message shorter than two characters gives way to the general waiting text.
inline std::wstring ProgressMessageText(const std::wstring& text) {
    return text.size() >= 2 ? text : std::wstring(texts::kRepairing);
}

}  // namespace ui
