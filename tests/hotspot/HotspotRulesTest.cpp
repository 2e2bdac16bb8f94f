// The name as the hotspot sends it: its bytes in the system's code page, every character exact.
#include "hotspot/HotspotRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Repeat(const std::wstring& piece, size_t times) {
    std::wstring text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

const std::wstring kChinese = L"\u70ED";             // 热: 2 bytes at 936, none at 1252, 3 in UTF-8
const std::wstring kUmlaut = L"\u00E4";              // ä: 1 byte at 1252, none at 936, 2 in UTF-8
const std::wstring kHangul = L"\uBE44\uBC00\uBC88\uD638";
const std::wstring kPair = L"\xD83D\xDE00";          // U+1F600: 4 bytes in UTF-8 only

std::wstring Letters(size_t n) { return std::wstring(n, L'N'); }

struct NameCase {
    const char* name;
    unsigned int codePage;
    std::wstring ssid;
    HotspotTextFault fault;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SsidRuleTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SsidRuleTest, CountsTheBytesOfTheCodePageAndRefusesWhatItCannotHold) {
    const NameCase& c = GetParam();
    EXPECT_EQ(FirstHotspotTextFault(c.ssid, L"12345678", c.codePage), c.fault);
}

const HotspotTextFault kTaken = HotspotTextFault::None;
const HotspotTextFault kTooLong = HotspotTextFault::SsidTooLong;
const HotspotTextFault kNotThere = HotspotTextFault::SsidNotInCodePage;

INSTANTIATE_TEST_SUITE_P(
    Names, SsidRuleTest,
    ::testing::Values(
        // Chinese systems: two bytes a Chinese character.
        NameCase{"SixteenChineseAre32BytesAt936", 936, Repeat(kChinese, 16), kTaken},
        NameCase{"SeventeenChineseAre34BytesAt936", 936, Repeat(kChinese, 17), kTooLong},
        NameCase{"FifteenChineseAndALetterAre31BytesAt936", 936, Repeat(kChinese, 15) + L"A", kTaken},
        NameCase{"FifteenChineseAndTwoLettersAre32BytesAt936", 936, Repeat(kChinese, 15) + L"AB", kTaken},
        NameCase{"FifteenChineseAndThreeLettersAre33BytesAt936", 936, Repeat(kChinese, 15) + L"ABC", kTooLong},
        NameCase{"ThirtyLettersAndAChineseAre32BytesAt936", 936, Letters(30) + kChinese, kTaken},
        NameCase{"ThirtyOneLettersAndAChineseAre33BytesAt936", 936, Letters(31) + kChinese, kTooLong},
        NameCase{"ThirtyTwoLettersAt936", 936, Letters(32), kTaken},
        NameCase{"ThirtyThreeLettersAt936", 936, Letters(33), kTooLong},
        NameCase{"HangulAt936", 936, kHangul, kNotThere},
        NameCase{"UmlautWouldBeABestFitAt936", 936, L"M" + kUmlaut + L"nchen", kNotThere},
        NameCase{"EmojiAt936", 936, L"Net" + kPair, kNotThere},
        NameCase{"LoneSurrogateAt936", 936, L"Net\xD83D", kNotThere},
        // A character with no form is named before the length it would have.
        NameCase{"LongHangulAt936", 936, Repeat(kHangul, 10), kNotThere},
        NameCase{"HangulBeforeItsSpaceAt936", 936, kHangul + L" ", kNotThere},
        // Western systems: one byte a letter of the page, no Chinese at all.
        NameCase{"ChineseAt1252", 1252, L"\u70ED\u70B9", kNotThere},
        NameCase{"OneChineseAmongLettersAt1252", 1252, L"Office" + kChinese, kNotThere},
        NameCase{"ThirtyTwoUmlautsAre32BytesAt1252", 1252, Repeat(kUmlaut, 32), kTaken},
        NameCase{"ThirtyThreeUmlautsAre33BytesAt1252", 1252, Repeat(kUmlaut, 33), kTooLong},
        NameCase{"ThirtyOneLettersAndAnEuroAre32BytesAt1252", 1252, Letters(31) + L"\u20AC", kTaken},
        NameCase{"ThirtyTwoLettersAndAnEuroAre33BytesAt1252", 1252, Letters(32) + L"\u20AC", kTooLong},
        NameCase{"MacronWouldBeABestFitAt1252", 1252, L"\u0100nna", kNotThere},
        NameCase{"EmojiAt1252", 1252, kPair, kNotThere},
        // A system set to UTF-8: the bytes of UTF-8.
        NameCase{"TenChineseAndTwoAre32BytesAtUtf8", 65001, Repeat(kChinese, 10) + L"AB", kTaken},
        NameCase{"ElevenChineseAre33BytesAtUtf8", 65001, Repeat(kChinese, 11), kTooLong},
        NameCase{"SixteenUmlautsAre32BytesAtUtf8", 65001, Repeat(kUmlaut, 16), kTaken},
        NameCase{"SeventeenUmlautsAre34BytesAtUtf8", 65001, Repeat(kUmlaut, 17), kTooLong},
        NameCase{"EightPairsAre32BytesAtUtf8", 65001, Repeat(kPair, 8), kTaken},
        NameCase{"EightPairsAndOneAre33BytesAtUtf8", 65001, Repeat(kPair, 8) + L"a", kTooLong},
        NameCase{"LoneSurrogateAtUtf8", 65001, L"Net\xD83D", kNotThere}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace
