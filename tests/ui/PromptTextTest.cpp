// The prompt's texts break between words or at punctuation: the rule on small cases, then
// every prompt text in the font and at the width the prompt has at 96, 120, 144 and 192 DPI,
// drawn as the message static draws it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "framework/Gdi.h"
#include "res/Texts.h"
#include "skin/BufferedPaint.h"
#include "skin/ControlLayout.h"
#include "skin/LineBreak.h"
#include "tests/support/Dib.h"
#include "tests/support/TestSupport.h"
#include "ui/PromptLayout.h"

namespace {

// Tests the line breaker in two stages. The first breaks short strings with a made-up measurer, so
// its results depend on no installed font. The second measures with a real GDI font, finds each
// resulting line again in the source text to judge where it was broken, and then compares two
// bitmaps pixel by pixel: one from the production drawing call, one from DrawTextW given the lines
// already broken. Font and message rectangle both derive from the one DPI parameter, so measuring
// and drawing share a width.
std::string U8(const std::wstring& text) { return testsupport::ToUtf8(text); }

struct RuleCase {
    const char* name;
    const wchar_t* text;
    // The test multiplies this by 10: with 5, "abc def" needs 70 pixels but has 50, so it breaks
    // at the space, which belongs to neither line.
    int widthInChars;  // every character 10 pixels wide
    const wchar_t* lines;
};

// A cut can move back to obey the punctuation rule: in 甲乙丙）丁 at width 3 the first three characters
// fit, but ） would then start the next line, so 丙 goes down with it. Width 0 leaves the text
// unbroken.
const RuleCase kRuleCases[] = {
    {"at a space", L"abc def", 5, L"abc\ndef"},
    {"after a comma", L"甲乙，丙丁", 4, L"甲乙，\n丙丁"},
    {"before an opening bracket", L"甲乙（丙丁）", 5, L"甲乙\n（丙丁）"},
    {"closing bracket stays behind", L"甲乙（丙丁）戊", 5, L"甲乙\n（丙丁）戊"},
    {"a run wider than a line is cut", L"甲乙丙丁戊己", 4, L"甲乙丙丁\n戊己"},
    {"a cut never starts a line with a closing mark", L"甲乙丙）丁", 3, L"甲乙\n丙）丁"},
    {"a Latin word stays whole", L"甲乙 abcd", 5, L"甲乙\nabcd"},
    {"a Latin word wider than a line is cut", L"abcdefgh", 4, L"abcd\nefgh"},
    {"fits on one line", L"甲乙，丙丁", 9, L"甲乙，丙丁"},
    {"own line breaks stay", L"甲\n\n乙", 5, L"甲\n\n乙"},
    {"no width", L"甲乙丙", 0, L"甲乙丙"},
};

TEST(LineBreakRule, Cases) {
    // Ignores the characters themselves, so Latin and Chinese ones count alike.
    const skin::MeasureText tens = [](const wchar_t*, int count) { return 10 * count; };
    for (const RuleCase& c : kRuleCases) {
        EXPECT_EQ(U8(skin::BreakLines(c.text, c.widthInChars * 10, tens)), U8(c.lines)) << c.name;
    }
}

// Every text a prompt shows.
const wchar_t* const kPromptTexts[] = {
    texts::kEnterSsid,     texts::kEnterPassword,     texts::kPasswordTooShort, texts::kConfirmCreate,
    texts::kCreateFailedBang, texts::kCreateSucceeded, texts::kCreateFailed,    texts::kSsidTooLong,
    texts::kSsidEdgeSpace, texts::kPasswordTooLong,   texts::kPasswordNotAscii, texts::kPasswordEdgeSpace,
    texts::kInitFailed,    texts::kUnsupportedOs,     texts::kNewVersion,       texts::kSsidNotInCodePage,
};

// The dialog font of the prompt's template at `dpi`, as the dialog manager makes it.
fw::Font PromptFont(int dpi) {
    // The negative height asks for character height without internal leading. MulDiv rounds to
    // nearest: 10 points give 13 pixels at 96 DPI, 17 at 120, 20 at 144 and 27 at 192.
    return fw::Font(::CreateFontW(-::MulDiv(10, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                  L"宋体"));
}

// The message area of the prompt at that scale.
RECT MessageArea(int dpi) {
    const float s = dpi / 96.0f;
    const RECT client{0, 0, skin::Scaled(s, 326), skin::Scaled(s, 146)};
    const RECT m = ui::ComputePromptLayout(client, s).message;
    // Moved to the origin so that right and bottom are also width and height; the bitmap size and
    // the line width are read from them directly.
    return RECT{0, 0, m.right - m.left, m.bottom - m.top};
}

// Pixels of `draw` into a white DIB of rc's size, black text in `font`.
std::vector<uint32_t> Drawn(HFONT font, const RECT& rc, const std::function<void(HDC, RECT*)>& draw) {
    fw::WindowDC screen(nullptr);
    fw::MemoryDC mem(screen.Get());
    void* bits = nullptr;
    fw::Bitmap dib(testsupport::CreateTopDownDib(screen.Get(), rc.right, rc.bottom, &bits));
    std::vector<uint32_t> px;
    // An empty result means failure, which callers must check: two failed drawings would compare
    // equal.
    if (!mem || !dib || !bits) return px;
    fw::SelectScope selectBitmap(mem.Get(), dib.Get());
    fw::SelectScope selectFont(mem.Get(), font);
    ::PatBlt(mem.Get(), 0, 0, rc.right, rc.bottom, WHITENESS);
    ::SetBkMode(mem.Get(), TRANSPARENT);
    // A copy, because the callback may move the rectangle's edges.
    RECT target = rc;
    draw(mem.Get(), &target);
    ::GdiFlush();
    // One uint32_t per pixel; rows of 32-bit pixels need no padding, so a single copy takes the
    // whole image.
    px.resize(static_cast<size_t>(rc.right) * rc.bottom);
    std::memcpy(px.data(), bits, px.size() * sizeof(uint32_t));
    return px;
}

class PromptTextBreaks : public ::testing::TestWithParam<int> {};

TEST_P(PromptTextBreaks, BetweenWordsOrAtPunctuationAsTheMessageDrawsThem) {
    const int dpi = GetParam();
    fw::Font font = PromptFont(dpi);
    ASSERT_TRUE(font);
    const RECT area = MessageArea(dpi);
    const skin::TextLayout layout = skin::DrawTextFormatLayout(skin::TextFormat::WrappedEditLeft);
    fw::WindowDC screen(nullptr);
    fw::MemoryDC measureDc(screen.Get());
    // The font must be selected before BreakLines or GetTextExtentPoint32W measures, or the widths
    // would be those of the context's default font.
    fw::SelectScope select(measureDc.Get(), font.Get());
    for (const wchar_t* text : kPromptTexts) {
        const std::wstring t = text;
        SCOPED_TRACE(U8(t));
        const std::wstring lines = skin::BreakLines(measureDc.Get(), t, area.right);
        // Every line ends where the text may break, and fits.
        size_t at = 0;
        // The <= also visits an empty last line after a trailing break; the final step sets from
        // to size + 1 and ends the loop.
        for (size_t from = 0; from <= lines.size();) {
            size_t end = lines.find(L'\n', from);
            if (end == std::wstring::npos) end = lines.size();
            const std::wstring line = lines.substr(from, end - from);
            SIZE size{};
            ::GetTextExtentPoint32W(measureDc.Get(), line.c_str(), static_cast<int>(line.size()), &size);
            EXPECT_LE(size.cx, area.right) << "line too wide: " << U8(line);
            // Searching on from the end of the previous line keeps the lines in order, even where
            // the text repeats itself.
            at = t.find(line, at);
            ASSERT_NE(at, std::wstring::npos) << "line not from the text: " << U8(line);
            at += line.size();
            if (end < lines.size()) {
                // Spaces at a break are dropped from the lines, so the next line's first character
                // lies beyond them.
                size_t next = at;
                while (next < t.size() && t[next] == L' ') ++next;
                EXPECT_TRUE(skin::MayBreakBefore(t, next))
                    << "a line ends inside a word: " << U8(line) << " | " << U8(t.substr(next));
                // If only spaces followed the break, t[next] would be the terminating null, which
                // wcschr also finds, so a needless last break fails here too.
                EXPECT_EQ(std::wcschr(L"，。、；：？！）》", t[next]), nullptr)
                    << "a line starts with a closing mark: " << U8(t.substr(next));
            }
            from = end + 1;
        }
        // The message draws exactly these lines: the system breaks none of them again.
        const std::vector<uint32_t> drawn = Drawn(font.Get(), area, [&](HDC dc, RECT* rc) {
            skin::DrawLaidOutText(dc, t, rc, layout);
        });
        // DT_WORDBREAK is cleared for the drawing, so only the line feeds in lines can start a new
        // line; the measured height gives the vertical offset first.
        const std::vector<uint32_t> expected = Drawn(font.Get(), area, [&](HDC dc, RECT* rc) {
            RECT measured = skin::MeasureRect(*rc);
            ::DrawTextW(dc, lines.c_str(), -1, &measured, layout.measureFlags);
            rc->top += skin::WrappedTextOffset(rc->bottom - rc->top, measured.bottom - measured.top);
            ::DrawTextW(dc, lines.c_str(), -1, rc, layout.drawFlags & ~static_cast<UINT>(DT_WORDBREAK));
        });
        ASSERT_FALSE(drawn.empty());
        EXPECT_TRUE(drawn == expected) << "the message does not draw the lines " << U8(lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, PromptTextBreaks, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) { return "dpi" + std::to_string(info.param); });

}  // namespace
