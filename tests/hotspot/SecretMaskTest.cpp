// The passphrase in the output record: every form in which PowerShell echoes it, and the lines
// it cannot be cut out of with certainty.
#include "hotspot/SecretMask.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "hotspot/WifiHotspot.h"
#include "res/Texts.h"
#include "tests/support/TestSupport.h"

namespace {

// The log takes text: a passphrase must never turn into text.
static_assert(!std::is_convertible<CPassphrase, std::wstring>::value, "a passphrase reads as text");
static_assert(!std::is_convertible<CPassphrase, const wchar_t*>::value, "a passphrase reads as text");

using testsupport::WithoutLineEnds;
using testsupport::Wrap;

bool IsQuote(wchar_t c) { return c == L'\'' || (c >= 0x2018 && c <= 0x201B); }

// The passphrase character by character (a surrogate pair is one).
std::vector<std::wstring> Characters(const std::wstring& text) {
    std::vector<std::wstring> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
        out.push_back(text.substr(i, pair ? 2 : 1));
        if (pair) ++i;
    }
    return out;
}

bool InConsolePage(const std::wstring& c) {
    BOOL lost = FALSE;
    char bytes[8];
    const int n = ::WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, c.data(), static_cast<int>(c.size()), bytes,
                                        sizeof(bytes), nullptr, &lost);
    return n > 0 && !lost;
}

// How a console in code page 936 prints one character of the passphrase; PowerShell's echo of
// a failing line may also show a tab as four spaces.
enum class Console { kTyped, kOneMarkPerPair, kTwoMarksPerPair, kTabsAsFourSpaces };

std::wstring Printed(const std::wstring& c, Console console, bool doubledQuotes) {
    std::wstring out = c;
    if (console == Console::kTabsAsFourSpaces) {
        if (c == L"\t") out = L"    ";
    } else if (console != Console::kTyped && !InConsolePage(c)) {
        out = c.size() == 2 && console == Console::kTwoMarksPerPair ? L"??" : L"?";
    }
    if (doubledQuotes && c.size() == 1 && IsQuote(c[0])) out += out;
    return out;
}

std::wstring PrintedAll(const std::wstring& secret, Console console, bool doubledQuotes) {
    std::wstring out;
    for (const std::wstring& c : Characters(secret)) out += Printed(c, console, doubledQuotes);
    return out;
}

// The first run of 4 consecutive characters of the secret, in any printed form, that the
// record still holds across its line ends; empty when there is none.
std::wstring LeakIn(const std::wstring& record, const std::wstring& secret) {
    const std::wstring flat = WithoutLineEnds(record);
    const std::vector<std::wstring> chars = Characters(secret);
    for (Console console :
         {Console::kTyped, Console::kOneMarkPerPair, Console::kTwoMarksPerPair, Console::kTabsAsFourSpaces}) {
        for (bool doubled : {false, true}) {
            for (size_t at = 0; at + 4 <= chars.size(); ++at) {
                std::wstring run;
                for (size_t k = at; k < at + 4; ++k) run += Printed(chars[k], console, doubled);
                if (flat.find(run) != std::wstring::npos) return run;
            }
        }
    }
    return std::wstring();
}

// What PowerShell prints when the assignment of line 22 fails, with the literal as printed.
std::wstring FailedAssignment(const std::wstring& literalText) {
    return L"Exception setting \"Passphrase\": \"The parameter is incorrect.\"\r\n"
           L"At C:\\Tools\\WifiHotspot.ps1:22 char:1\r\n"
           L"+ $configuration.Passphrase = '" + literalText + L"'\r\n"
           L"+ ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
           L"    + CategoryInfo          : NotSpecified: (:) [], SetValueInvocationException\r\n"
           L"Status : Failed\r\n";
}

struct EchoCase {
    const char* name;
    std::wstring password;
    Console console;
    size_t width;       // 0: lines are not wrapped
    bool lineWithheld;  // the echo line gives way to the marker
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class SecretMaskEchoTest : public ::testing::TestWithParam<EchoCase> {};

TEST_P(SecretMaskEchoTest, RecordHoldsNoRunOfThePassphrase) {
    const EchoCase& c = GetParam();
    std::wstring echo = FailedAssignment(PrintedAll(c.password, c.console, true)) + L"Passphrase : " +
                        PrintedAll(c.password, c.console, false) + L"\r\n";
    if (c.width) echo = Wrap(echo, c.width);
    const std::wstring record = CWifiHotspot::MaskedOutputTail(echo, c.password);
    EXPECT_EQ(LeakIn(record, c.password), L"") << testsupport::ToUtf8(record);
    // What does not hold the passphrase stays.
    const std::wstring flat = WithoutLineEnds(record);
    EXPECT_NE(flat.find(L"22 char:1"), std::wstring::npos) << testsupport::ToUtf8(record);
    EXPECT_NE(flat.find(L"Status : Failed"), std::wstring::npos) << testsupport::ToUtf8(record);
    EXPECT_EQ(record.find(texts::kLogLineWithheld) != std::wstring::npos, c.lineWithheld)
        << testsupport::ToUtf8(record);
}

const std::wstring kHangul = L"\uBE44\uBC00\uBC88\uD638\uC785\uB2C8\uB2E4\uC694";  // 8 syllables outside 936
const std::wstring kEmoji = L"\xD83D\xDE00";                                       // U+1F600
const std::wstring kEmojiPassword = kEmoji + L"ab" + kEmoji + kEmoji + L"cd" + kEmoji;
const std::wstring kUmlaut = L"P\u00E4ssw\u00F6rt\u00E41";
const std::wstring kSixty = L"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWX";
const std::wstring kQuotes = L"it's'\u2018a\u2019'\u201Apass\u201B";
const std::wstring kTabs = L"ab\tcd\tef\tgh";
// Shares whole words with the text around its echo.
const std::wstring kLikeTheText = L"Passphrase = '+ $configuration";

INSTANTIATE_TEST_SUITE_P(
    Echoes, SecretMaskEchoTest,
    ::testing::Values(
        EchoCase{"HangulAsTyped", kHangul, Console::kTyped, 0, false},
        EchoCase{"HangulAsMarks", kHangul, Console::kOneMarkPerPair, 0, true},
        EchoCase{"EmojiAsTyped", kEmojiPassword, Console::kTyped, 0, false},
        EchoCase{"EmojiAsOneMark", kEmojiPassword, Console::kOneMarkPerPair, 0, true},
        EchoCase{"EmojiAsTwoMarks", kEmojiPassword, Console::kTwoMarksPerPair, 0, true},
        EchoCase{"UmlautAsTyped", kUmlaut, Console::kTyped, 0, false},
        EchoCase{"UmlautAsMarks", kUmlaut, Console::kOneMarkPerPair, 0, true},
        EchoCase{"SixtyWrappedAt80", kSixty, Console::kTyped, 80, false},
        EchoCase{"SixtyWrappedAt7", kSixty, Console::kTyped, 7, false},
        EchoCase{"DoubledQuotes", kQuotes, Console::kTyped, 0, false},
        EchoCase{"DoubledQuotesAsMarksWrappedAt33", kQuotes, Console::kOneMarkPerPair, 33, true},
        EchoCase{"SharesTheSurroundingText", kLikeTheText, Console::kTyped, 0, false},
        EchoCase{"HangulAsMarksWrappedAt40", kHangul, Console::kOneMarkPerPair, 40, true},
        EchoCase{"TabsAsTyped", kTabs, Console::kTyped, 0, false},
        EchoCase{"TabsAsFourSpaces", kTabs, Console::kTabsAsFourSpaces, 0, true},
        EchoCase{"TabsAsFourSpacesWrappedAt30", kTabs, Console::kTabsAsFourSpaces, 30, true}),
    [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

// Wherever the console breaks the line, no piece of 4 is left on either side.
TEST(SecretMask, AnyWrapWidthLeavesNoRun) {
    for (size_t width = 1; width <= 100; ++width) {
        const std::wstring record = CWifiHotspot::MaskedOutputTail(Wrap(FailedAssignment(kSixty), width), kSixty);
        ASSERT_EQ(LeakIn(record, kSixty), L"") << "width " << width << ": " << testsupport::ToUtf8(record);
        EXPECT_NE(WithoutLineEnds(record).find(L"Status : Failed"), std::wstring::npos) << width;
    }
}

TEST(SecretMask, MasksOnlyTheRunsAndKeepsTheLineEnds) {
    EXPECT_EQ(MaskSecret(L"x 12345678 y\r\nz\n'1234'5\r", L"12345678"), L"x ******** y\r\nz\n'********'5\r");
    // Three characters in a row are no run; two runs side by side are one mask.
    EXPECT_EQ(MaskSecret(L"123 678 12345678 5678", L"12345678"), L"123 678 ******** ********");
    EXPECT_EQ(MaskSecret(L"nothing", L""), L"nothing");
}

TEST(SecretMask, ShortSecretIsMaskedWhole) {
    EXPECT_EQ(MaskSecret(L"x a'b y 'a''b' z a'ba'b", L"a'b"), L"x ******** y '********' z ********");
}

TEST(SecretMask, MarksFromTheSsidAloneDoNotHideALineWhenThePassphraseHasNone) {
    const std::wstring echo = L"+ $configuration.Ssid = '" + std::wstring(8, L'?') + L"'\r\n";
    EXPECT_EQ(MaskSecret(echo, L"12345678"), echo);
}

TEST(MaskedOutputTail, MasksBeforeItCutsTheTail) {
    const std::wstring password = L"secret-passphrase";
    const std::wstring output =
        std::wstring(20000, L'x') + L"\r\n" + password + std::wstring(CWifiHotspot::kOutputTailChars - 8, L'y');
    const std::wstring tail = CWifiHotspot::MaskedOutputTail(output, password);
    EXPECT_EQ(tail.size(), CWifiHotspot::kOutputTailChars);
    EXPECT_EQ(LeakIn(tail, password), L"");
}

}  // namespace
