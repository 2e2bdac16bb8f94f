#include "skin/LineBreak.h"

#include <cwchar>
#include <vector>

namespace skin {

namespace {

// Marks that close or separate: they stay with the text before them.
bool IsClosing(wchar_t c) {
    return std::wcschr(L"，。、；：？！）》」』”’】〕〉…,.;:?!)]}%％", c) != nullptr && c != 0;
}

// Marks that open: they stay with the text after them.
bool IsOpening(wchar_t c) { return std::wcschr(L"（《「『“‘【〔〈([{", c) != nullptr && c != 0; }

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000; }

// Latin letters and digits: a word of them is never cut while it fits on a line.
bool IsWordChar(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// The end of text[from, to) without its trailing spaces.
size_t TrimEnd(const std::wstring& text, size_t from, size_t to) {
    while (to > from && IsSpace(text[to - 1])) --to;
    return to;
}

// Where a line that must cut a run ends: the last place that fits, moved back before a
// closing mark, an opening mark's text or a Latin word where that leaves anything on the line.
size_t ForcedEnd(const std::wstring& text, size_t start, size_t limit, int width, const MeasureText& measure) {
    size_t end = start + 1;  // at least one character, or the text would never end
    while (end < limit && measure(text.c_str() + start, static_cast<int>(end + 1 - start)) <= width) ++end;
    size_t keep = end;
    while (keep > start + 1 && keep < text.size() &&
           (IsClosing(text[keep]) || IsOpening(text[keep - 1]) || (IsWordChar(text[keep - 1]) && IsWordChar(text[keep]))))
        --keep;
    return keep > start + 1 || end == start + 1 ? keep : end;
}

}  // namespace

bool MayBreakBefore(const std::wstring& text, size_t i) {
    if (i == 0 || i >= text.size()) return false;
    const wchar_t before = text[i - 1], at = text[i];
    if (IsClosing(at) || IsOpening(before)) return false;
    return IsSpace(before) || IsClosing(before) || IsOpening(at);
}

std::wstring BreakLines(const std::wstring& text, int width, const MeasureText& measure) {
    if (width <= 0 || text.empty()) return text;
    std::wstring out;
    size_t start = 0;
    while (start < text.size()) {
        // A line the text breaks itself ends there.
        size_t paragraph = text.find(L'\n', start);
        const size_t limit = paragraph == std::wstring::npos ? text.size() : paragraph;
        if (start == limit) {  // an empty line of the text's own
            out += L'\n';
            ++start;
            continue;
        }
        size_t end = start;
        for (size_t i = start + 1; i <= limit; ++i) {
            if (i < limit && !MayBreakBefore(text, i)) continue;
            const size_t trimmed = TrimEnd(text, start, i);
            if (measure(text.c_str() + start, static_cast<int>(trimmed - start)) > width) break;
            end = i;
        }
        if (end == start) end = ForcedEnd(text, start, limit, width, measure);
        out.append(text, start, TrimEnd(text, start, end) - start);
        start = end;
        if (start == limit && paragraph != std::wstring::npos) ++start;  // the text's own break
        while (start < text.size() && start != limit && IsSpace(text[start])) ++start;
        if (start < text.size()) out += L'\n';
    }
    return out;
}

std::wstring BreakLines(HDC dc, const std::wstring& text, int width) {
    return BreakLines(text, width, [dc](const wchar_t* from, int count) {
        SIZE size{};
        if (count <= 0 || !::GetTextExtentPoint32W(dc, from, count, &size)) return 0;
        return static_cast<int>(size.cx);
    });
}

}  // namespace skin
