// The one rule for text that reaches a program through cmd inside double quotes.
#include "system/CmdText.h"

#include <gtest/gtest.h>

namespace {

struct CmdCase {
    const wchar_t* text;
    bool asIs;
};

class ReachesCmdAsIsTest : public ::testing::TestWithParam<CmdCase> {};

TEST_P(ReachesCmdAsIsTest, OnlyExpansionsQuotesAndLineEndsChangeAQuotedText) {
    EXPECT_EQ(ReachesCmdAsIs(GetParam().text), GetParam().asIs);
}

// Inside double quotes cmd takes & ^ ( ) and the like literally, but still expands percent signs.
// A single percent sign is refused as well, and so is a tab; an empty text passes.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReachesCmdAsIsTest,
    ::testing::Values(CmdCase{L"C:\\Tools\\WifiHotspot.ps1", true}, CmdCase{L"C:\\Program Files\\\u4E2D\u6587 tool", true},
                      CmdCase{L"C:\\a&b^c(d) e;f,g=h", true}, CmdCase{L"\\\\server\\share\\a&b", true},
                      CmdCase{L"", true}, CmdCase{L"C:\\a%PATH%b", false}, CmdCase{L"C:\\100%", false},
                      CmdCase{L"C:\\a!b!", false}, CmdCase{L"C:\\a\"b", false}, CmdCase{L"C:\\a\nb", false},
                      CmdCase{L"C:\\a\tb", false}));

// cmd /C strips the first and last quote of such a command, so the added pair is used up and the
// quotes around the program and its argument survive.
TEST(QuotedForCmdC, QuotesTheWholeCommandOnceMore) {
    EXPECT_EQ(QuotedForCmdC(L"\"C:\\p.exe\" -file \"a b\""), L"\"\"C:\\p.exe\" -file \"a b\"\"");
    EXPECT_EQ(QuotedForCmdC(L"set /p X=>nul"), L"\"set /p X=>nul\"");
}

}  // namespace
