/*
 * Table-driven checks of three kinds of text helper: case-insensitive name comparison, conversion
 * to UTF-8 and conversion to a given code page. Each table row runs as a test of its own. The
 * exact converters are held to all or nothing: on success the output string is replaced, on
 * refusal they return false and leave it as it was. The lenient UTF-8 converter puts a replacement
 * character where a lone surrogate stood.
 */
#include "system/Text.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
};

class SameNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SameNameTest, ComparesOrdinallyIgnoringCase) {
    EXPECT_EQ(SameName(GetParam().a, GetParam().b), GetParam().same) << GetParam().a << L" / " << GetParam().b;
}

INSTANTIATE_TEST_SUITE_P(Names, SameNameTest, ::testing::Values(
    NameCase{L"Path", L"PATH", true},
    NameCase{L"WifiHotspot.ps1", L"wifihotspot.PS1", true},
    NameCase{L"", L"", true},
    NameCase{L"Path", L"Paths", false},
    NameCase{L"Path", L"Pat", false},
    // Ordinal: no linguistic folding of one letter into two.
    NameCase{L"stra\u00DFe", L"STRASSE", false}));

struct Utf8Case {
    const wchar_t* text;
    const char* lenient;  // what ToUtf8 gives
    bool exact;           // ToUtf8Exact succeeds, with the same bytes
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, EncodesAndRefusesOnlyWhatCannotBeKept) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(ToUtf8(c.text), c.lenient);
    // The marker text shows whether a refusal really left the output alone. It also shows that
    // empty input, which succeeds, overwrites the old content with "".
    std::string bytes = "untouched";
    EXPECT_EQ(ToUtf8Exact(c.text, &bytes), c.exact);
    EXPECT_EQ(bytes, c.exact ? std::string(c.lenient) : std::string("untouched"));
}

// The pair D83D DE00 is the single character U+1F600, hence four bytes. A lone D800 turns into EF
// BF BD (U+FFFD) in the lenient result and fails the exact call. The literals are split before "b"
// because a hex escape would take that letter as one more digit.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8Test, ::testing::Values(
    Utf8Case{L"", "", true},
    Utf8Case{L"Net 1", "Net 1", true},
    Utf8Case{L"\u70ED\u70B9", "\xE7\x83\xAD\xE7\x82\xB9", true},
    Utf8Case{L"\xD83D\xDE00", "\xF0\x9F\x98\x80", true},
    Utf8Case{L"a\xD800" L"b", "a\xEF\xBF\xBD" "b", false},
    Utf8Case{L"a\xDC00", "a\xEF\xBF\xBD", false}));

struct CodePageCase {
    const char* name;
    unsigned int codePage;
    std::wstring text;
    const char* bytes;  // null: refused
};

// gtest finds this overload by argument lookup and prints the row's name in messages instead of
// the bytes of the struct.
void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }

class CodePageExactTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageExactTest, EncodesOnlyWhatReadsBackAsTyped) {
    const CodePageCase& c = GetParam();
    std::string bytes = "untouched";
    // Null and "" differ here: null bytes expect a refusal, "" expects success with an empty
    // result.
    EXPECT_EQ(ToCodePageExact(c.text, c.codePage, &bytes), c.bytes != nullptr);
    EXPECT_EQ(bytes, c.bytes ? std::string(c.bytes) : std::string("untouched"));
}

// The lambda at the end names each test after its row, so row names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, CodePageExactTest, ::testing::Values(
    CodePageCase{"EmptyAt936", 936, L"", ""},
    CodePageCase{"ChineseAt936", 936, L"\u70ED\u70B9", "\xC8\xC8\xB5\xE3"},
    CodePageCase{"PinyinAt936", 936, L"\u00FC\u00E0", "\xA8\xB9\xA8\xA4"},
    // Best fit would make these "a" and "?" without a word.
    CodePageCase{"UmlautAt936", 936, L"a\u00E4", nullptr},
    CodePageCase{"HangulAt936", 936, L"\uBE44\uBC00", nullptr},
    CodePageCase{"QuestionMarkItself", 936, L"Net?", "Net?"},
    CodePageCase{"LoneSurrogateAt936", 936, L"a\xD800", nullptr},
    CodePageCase{"UmlautAndEuroAt1252", 1252, L"\u00E4\u20AC", "\xE4\x80"},
    CodePageCase{"ChineseAt1252", 1252, L"\u70ED", nullptr},
    CodePageCase{"MacronAt1252", 1252, L"\u0100", nullptr},
    // UTF-8 takes no best-fit flag and no default character.
    CodePageCase{"EmojiAtUtf8", 65001, L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    CodePageCase{"LoneSurrogateAtUtf8", 65001, L"a\xDC00", nullptr},
    // UTF-7 takes no flag at all.
    CodePageCase{"ChineseAtUtf7", 65000, L"\u70ED\u70B9", "+cO1wuQ-"}),
    [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

}  // namespace
