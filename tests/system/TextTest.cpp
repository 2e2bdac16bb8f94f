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
    std::string bytes = "untouched";
    EXPECT_EQ(ToUtf8Exact(c.text, &bytes), c.exact);
    EXPECT_EQ(bytes, c.exact ? std::string(c.lenient) : std::string("untouched"));
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Test, ::testing::Values(
    Utf8Case{L"", "", true},
    Utf8Case{L"Net 1", "Net 1", true},
    Utf8Case{L"\u70ED\u70B9", "\xE7\x83\xAD\xE7\x82\xB9", true},
    Utf8Case{L"\xD83D\xDE00", "\xF0\x9F\x98\x80", true},
    Utf8Case{L"a\xD800" L"b", "a\xEF\xBF\xBD" "b", false},
    Utf8Case{L"a\xDC00", "a\xEF\xBF\xBD", false}));

}  // namespace
