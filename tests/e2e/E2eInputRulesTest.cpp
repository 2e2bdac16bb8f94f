// Only what the system's hotspot takes reaches the script: names and passphrases outside its
// rules, typed for real, each get their prompt, and nothing is written, run or logged.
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
    {"NameOf33Bytes", L"热点热点热点热点热点热", L"12345678",
     L"热点名称不能超过32个字节（一个汉字占3个字节），请重新输入热点名称"},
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
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(prompt, kPromptFirst)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(prompt, kPromptSecond))) << "a notice has a single confirm button";
        if (std::string(c.name) == "PassphraseInHangulAndUmlauts") {
            Screenshot(WindowRectOf(::GetWindow(prompt, GW_OWNER)), L"prompt-rule", true);
        }
        ASSERT_TRUE(AnswerPrompt(prompt, kPromptFirst));
        EXPECT_TRUE(WaitProgress(500) == nullptr) << "a refused text started a creation";
    }
    EXPECT_TRUE(PowerShellCalls().empty());
    EXPECT_FALSE(testsupport::Exists(Folder().File(L"WifiHotspot.ps1")));
    EXPECT_TRUE(LogMessages().empty()) << "a refused text left a record";
    EXPECT_TRUE(Tool().Running());
}

}  // namespace
}  // namespace e2e
