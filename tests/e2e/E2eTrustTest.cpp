// The tool as a careful attacker and an unlucky user meet it: a waiting window that will not
// close before its job ends, a passphrase that PowerShell echoes, a script left by a killed
// run, and a name that is not valid UTF-16.
#include "tests/e2e/E2eFixture.h"

#include <cstdio>

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

using testsupport::WithoutLineEnds;
using testsupport::Wrap;

// ---- The waiting window -----------------------------------------------------------------------

using ProgressWindowTest = ToolTest;

// Keys, the close commands and a second creation, while PowerShell takes its time.
TEST_F(ProgressWindowTest, OutlivesEveryCloseAttemptAndASecondCreation) {
    SetPowerShellPieces(L"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", 800);  // about 13 seconds
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    HWND content = CreateUntilProgress(L"Wendrick", L"12345678");
    ASSERT_TRUE(content != nullptr);
    HWND frame = ::GetWindow(content, GW_OWNER);
    ASSERT_TRUE(frame != nullptr);
    auto stillWaiting = [&] {
        return ::IsWindowVisible(content) && ::IsWindowVisible(frame) && !::IsWindowEnabled(MainFrame());
    };

    // As a user would: click the waiting window, then the keys that close or confirm a dialog.
    ClickAt(CenterOf(WindowRectOf(content)));
    ParkCursor();
    PressChord(VK_MENU, VK_F4);
    ::Sleep(300);
    EXPECT_TRUE(stillWaiting()) << "Alt+F4 on the content";
    for (WORD key : {VK_ESCAPE, VK_RETURN}) {
        PressKey(key);
        ::Sleep(300);
        EXPECT_TRUE(stillWaiting()) << "key " << key;
    }
    // The frame's edge just beside the content, where its picture takes the click.
    const RECT contentRect = WindowRectOf(content);
    ClickAt(POINT{contentRect.left - 3, (contentRect.top + contentRect.bottom) / 2});
    ParkCursor();
    ::SetForegroundWindow(frame);
    PressChord(VK_MENU, VK_F4);
    ::Sleep(300);
    EXPECT_TRUE(stillWaiting()) << "Alt+F4 on the frame";
    // What other programs, or the window system, may send to either window.
    struct Posted {
        UINT msg;
        WPARAM wp;
    };
    const Posted posted[] = {{WM_CLOSE, 0}, {WM_SYSCOMMAND, SC_CLOSE}, {WM_COMMAND, IDCANCEL}, {WM_COMMAND, IDOK}};
    for (HWND target : {frame, content}) {
        for (const Posted& p : posted) {
            ::PostMessageW(target, p.msg, p.wp, 0);
            ::Sleep(200);
            EXPECT_TRUE(stillWaiting()) << "message " << p.msg << " " << p.wp << (target == frame ? " to the frame" : " to the content");
        }
    }

    // A click on create that reaches the disabled main window all the same starts no second job.
    MoveCursorTo(CenterOf(WindowRectOf(::GetDlgItem(MainContent(), IDC_BTN_CREATE))));
    ::PostMessageW(MainContent(), WM_COMMAND, MAKEWPARAM(IDC_BTN_CREATE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(MainContent(), IDC_BTN_CREATE)));
    HWND second = WaitPrompt(5000);
    ParkCursor();
    ASSERT_TRUE(second != nullptr) << "the forged click showed no confirmation";
    ASSERT_EQ(U8(PromptText(second)), U8(L"您确定创建热点吗？"));
    ASSERT_TRUE(AnswerPrompt(second, IDC_PROMPT_FIRST));
    EXPECT_EQ(U8(TakePrompt()), U8(L"创建热点失败！"));
    EXPECT_TRUE(stillWaiting()) << "the second creation ended the first one's waiting window";
    EXPECT_TRUE(WaitUntil([&] { return LogHas(L"创建WIFI热点任务正在运行"); }, 3000));

    // Only the job's own end closes it, with its own outcome.
    EXPECT_EQ(U8(TakePrompt(30000)), U8(L"创建热点成功"));
    EXPECT_FALSE(::IsWindowVisible(content));
    EXPECT_EQ(PowerShellCalls().size(), 1u);
    EXPECT_TRUE(Tool().Running());
}

// ---- The passphrase that PowerShell echoes -----------------------------------------------------

// The passphrase as a console in code page 936 prints it: what it cannot show becomes '?'.
std::wstring ConsoleForm(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        BOOL lost = FALSE;
        char bytes[8];
        const int n = ::WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof(bytes), nullptr, &lost);
        out += n > 0 && !lost ? c : L'?';
    }
    return out;
}

std::wstring Doubled(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        out += c;
        if (c == L'\'') out += c;
    }
    return out;
}

struct EchoCase {
    const char* name;
    std::wstring password;
    bool withheld;  // the line with the echo gives way to the marker
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class PassphraseEchoTest : public ToolTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(PassphraseEchoTest, LeavesNoRunOfItInTheLog) {
    const std::wstring& password = GetParam().password;
    const std::wstring printed = ConsoleForm(password);
    const std::wstring echo = Wrap(L"Exception setting \"Passphrase\": \"The parameter is incorrect.\"\r\n"
                                   L"At " + Folder().File(L"WifiHotspot.ps1") + L":22 char:1\r\n"
                                   L"+ $configuration.Passphrase = '" + Doubled(printed) + L"'\r\n"
                                   L"+ ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
                                   L"    + CategoryInfo          : NotSpecified: (:) [], SetValueInvocationException\r\n",
                                   80);
    SetPowerShellOutput(ToGbk(echo) + kOutputSuccessBeforeStatus);
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", password)), U8(L"创建热点失败"));
    ASSERT_TRUE(WaitUntil([&] { return LogHas(L"创建WIFI热点文件失败1"); }, 3000));
    std::wstring all;
    for (const LogRecord& record : ReadLog()) all += record.text + L"\n";
    const std::wstring flat = WithoutLineEnds(all);
    for (const std::wstring& form : {password, Doubled(password), printed, Doubled(printed)}) {
        for (size_t at = 0; at + 4 <= form.size(); ++at) {
            EXPECT_EQ(flat.find(form.substr(at, 4)), std::wstring::npos) << "at " << at << " in " << U8(all);
        }
    }
    EXPECT_NE(flat.find(L"CategoryInfo"), std::wstring::npos) << U8(all);
    EXPECT_EQ(all.find(L"[此行可能含有密码，已略去]") != std::wstring::npos, GetParam().withheld) << U8(all);
}

INSTANTIATE_TEST_SUITE_P(
    Echo, PassphraseEchoTest,
    ::testing::Values(EchoCase{"SixtyCharactersWrappedAt80",
                               L"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWX", false},
                      EchoCase{"WithQuotesSharingTheText", L"Passphrase = 'it''s $configuration", false}),
    [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

// ---- The script a killed run left ------------------------------------------------------------

using LeftoverScriptTest = ToolTest;

const char kLeftover[] = "$configuration.Passphrase = 'left by a killed run'\r\n";
const DWORD kStubborn = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM;

TEST_F(LeftoverScriptTest, IsGoneBeforeTheWindowShows) {
    const std::wstring script = Folder().File(L"WifiHotspot.ps1");
    ASSERT_TRUE(testsupport::WriteBytes(script, kLeftover));
    ASSERT_TRUE(::SetFileAttributesW(script.c_str(), kStubborn));
    ASSERT_TRUE(StartTool());
    bool scriptWhenShown = true;
    ASSERT_TRUE(WaitUntil([&] {
        if (VisibleTopWindows(Tool().Id()).empty()) return false;
        scriptWhenShown = testsupport::Exists(script);
        return true;
    }, 20000, 5));
    EXPECT_FALSE(scriptWhenShown) << "a window showed while the leftover script was still there";
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    EXPECT_FALSE(testsupport::Exists(script));
}

TEST_F(LeftoverScriptTest, LeftWhileTheToolRunsDoesNotBlockTheNextCreation) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    const std::wstring script = Folder().File(L"WifiHotspot.ps1");
    ASSERT_TRUE(testsupport::WriteBytes(script, kLeftover));
    ASSERT_TRUE(::SetFileAttributesW(script.c_str(), kStubborn));
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点成功"));
    EXPECT_EQ(CapturedScript(1), ExpectedScript(L"Wendrick", L"12345678"));
    EXPECT_FALSE(testsupport::Exists(script));
}

// ---- A name that is not valid UTF-16 -------------------------------------------------------------

// (A passphrase like that never gets this far: it is not printable ASCII. Nor does a name: no
// code page has a form for a lone surrogate, so the create command refuses it before the job.)
using BrokenNameTest = ToolTest;

TEST_F(BrokenNameTest, LoneSurrogateIsRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    HWND prompt = FillAndCreate(std::wstring(L"Wend\xD83D") + L"rick", L"12345678");
    ASSERT_TRUE(prompt != nullptr);
    EXPECT_EQ(U8(PromptText(prompt)), U8(L"热点名称含有当前系统不支持的字符，请重新输入热点名称"));
    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));
    EXPECT_TRUE(WaitProgress(500) == nullptr) << "a name the code page cannot hold started a creation";
    EXPECT_TRUE(LogMessages().empty());
    EXPECT_TRUE(PowerShellCalls().empty()) << "PowerShell ran with a name other than the typed one";
    EXPECT_FALSE(testsupport::Exists(Folder().File(L"WifiHotspot.ps1")));
    EXPECT_TRUE(Tool().Running());
}

}  // namespace
}  // namespace e2e
