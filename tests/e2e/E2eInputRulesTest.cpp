// Only what the system's hotspot takes reaches the script: names and passphrases outside its
// rules, typed for real, each get their prompt, and nothing is written, run or logged. The name
// is measured in the code page the tool runs with.
#include "tests/e2e/E2eFixture.h"

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

struct Refused {
    const char* name;
    std::wstring ssid;
    std::wstring password;
    const wchar_t* prompt;
};

const wchar_t kNotAscii[] = L"密码只能由英文字母、数字、空格和英文符号组成，请重新输入密码";

// In this order in one run; each refused attempt leaves the fields as they are for the next.
const Refused kRefused[] = {
    {"NameOf33Letters", std::wstring(33, L'N'), L"12345678", L"热点名称不能超过32个字节，请重新输入热点名称"},
    {"NameEndingInASpace", L"Wendrick ", L"12345678", L"热点名称的开头和结尾不能是空格，请重新输入热点名称"},
    {"PassphraseOf64", L"Wendrick", std::wstring(64, L'p'), L"密码不能多于63位，请重新输入密码"},
    {"PassphraseStartingWithASpace", L"Wendrick", L" 12345678", L"密码的开头和结尾不能是空格，请重新输入密码"},
    {"PassphraseInHangulAndUmlauts", L"Wendrick", L"\uBE44\uBC00\u00E4\u00E4\uBC88\uD638\u00E4pw", kNotAscii},
    {"PassphraseWithALoneSurrogate", L"Wendrick", std::wstring(L"1234\xD83D") + L"5678", kNotAscii},
};

using InputRulesTest = ToolTest;

TEST_F(InputRulesTest, RefusedTextsGetTheirPromptAndNothingIsWrittenRunOrLogged) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    for (const Refused& c : kRefused) {
        SCOPED_TRACE(c.name);
        HWND prompt = FillAndCreate(c.ssid, c.password);
        ASSERT_TRUE(prompt != nullptr);
        EXPECT_EQ(U8(PromptText(prompt)), U8(c.prompt));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(prompt, IDC_PROMPT_FIRST)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(prompt, IDC_PROMPT_SECOND))) << "a notice has a single confirm button";
        if (std::string(c.name) == "PassphraseInHangulAndUmlauts") {
            Screenshot(WindowRectOf(::GetWindow(prompt, GW_OWNER)), L"prompt-rule", true);
        }
        ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));
        EXPECT_TRUE(WaitProgress(500) == nullptr) << "a refused text started a creation";
    }
    EXPECT_TRUE(PowerShellCalls().empty());
    EXPECT_FALSE(testsupport::Exists(Folder().File(L"WifiHotspot.ps1")));
    EXPECT_TRUE(LogMessages().empty()) << "a refused text left a record";
    EXPECT_TRUE(Tool().Running());
}

// ---- The name in the system's code page ---------------------------------------------------------

struct NameAttempt {
    std::wstring ssid;
    const wchar_t* prompt;  // null: taken, the confirmation comes
};

struct CodePageCase {
    const char* name;
    UINT codePage;
    std::vector<NameAttempt> attempts;  // in this order in one run
};

void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }

std::wstring Repeat(const std::wstring& piece, size_t times) {
    std::wstring text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

const wchar_t kTooLong[] = L"热点名称不能超过32个字节，请重新输入热点名称";
const wchar_t kNotInCodePage[] = L"热点名称含有当前系统不支持的字符，请重新输入热点名称";

class NameCodePageTest : public ToolTest, public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(NameCodePageTest, NameIsMeasuredInTheSystemsCodePage) {
    const CodePageCase& c = GetParam();
    // Under Wine the tool's code page follows the locale the suite runs in.
    if (::GetACP() != c.codePage) {
        GTEST_SKIP() << "the tool runs with code page " << ::GetACP() << " here; this case runs with "
                     << c.codePage << (c.codePage == 1252 ? " (WENDRICK_TEST_LOCALE=C.UTF-8)" : " (zh_CN.UTF-8)");
    }
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    for (const NameAttempt& attempt : c.attempts) {
        SCOPED_TRACE(U8(attempt.ssid));
        HWND prompt = FillAndCreate(attempt.ssid, L"12345678");
        ASSERT_TRUE(prompt != nullptr);
        EXPECT_EQ(U8(PromptText(prompt)), U8(attempt.prompt ? attempt.prompt : L"您确定创建热点吗？"));
        // The confirmation is declined: a taken name only has to get this far.
        ASSERT_TRUE(AnswerPrompt(prompt, attempt.prompt ? IDC_PROMPT_FIRST : IDC_PROMPT_SECOND));
        EXPECT_TRUE(WaitProgress(500) == nullptr);
    }
    EXPECT_TRUE(PowerShellCalls().empty());
    EXPECT_TRUE(LogMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, NameCodePageTest,
    ::testing::Values(
        CodePageCase{"Chinese936", 936,
                     {{Repeat(L"热", 17), kTooLong},
                      {L"\uBE44\uBC00\uBC88\uD638", kNotInCodePage},
                      {L"K\u00E4se", kNotInCodePage},
                      {Repeat(L"热", 15) + L"ABC", kTooLong},
                      {Repeat(L"热", 16), nullptr}}},
        CodePageCase{"Western1252", 1252,
                     {{L"热点", kNotInCodePage},
                      {Repeat(L"\u00E4", 33), kTooLong},
                      {Repeat(L"\u00E4", 32), nullptr}}}),
    [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
