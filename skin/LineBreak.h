// Where wrapped text ends its lines: between words or at punctuation, never inside a word
// (Chinese has no spaces, so a run of characters stays whole while it fits on a line) and
// never with a closing mark such as "）" or "，" at the start of a line.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

namespace skin {

// A line may end between text[i - 1] and text[i].
bool MayBreakBefore(const std::wstring& text, size_t i);

// Width in pixels of text[from, from + count).
using MeasureText = std::function<int(const wchar_t* from, int count)>;

// The text with a '\n' at the end of every line but the last, each line as long as fits in
// `width`; a run wider than a line is cut where it must, still not before a closing mark.
// Spaces at the ends of the lines go.
std::wstring BreakLines(const std::wstring& text, int width, const MeasureText& measure);
// The same in the font selected into `dc`.
std::wstring BreakLines(HDC dc, const std::wstring& text, int width);

}  // namespace skin
