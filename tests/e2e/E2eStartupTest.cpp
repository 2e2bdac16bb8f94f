// The tool's start: the checks that end it with a prompt, the Windows versions it admits, and
// the update check that ends it when our library reports a newer version.
#include "tests/e2e/E2eFixture.h"

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

// Wine reads this key per program, by the exe's file name, so a Version value here changes the
// Windows version that the tool sees and leaves the test process alone. It takes effect only while
// the tool runs under exactly this file name.
const wchar_t kAppDefaults[] = L"Software\\Wine\\AppDefaults\\TovrinWendrick.exe";

// Each fault is set up before the tool starts: a file removed from its folder, a flag in the
// feedback settings, or a registry value.
enum class Fault { kLibraryMissing, kInitFails, kWindowsVersion };

struct StartupFailure {
    const char* name;
    Fault fault;
    const wchar_t* wineVersion;  // for kWindowsVersion
    const wchar_t* prompt;
    const wchar_t* logRecord;
    int libraryCalls;            // lines in the library's record
};

// The two library rows show the same prompt, so the log record and the call count tell them apart:
// 0 calls with the library gone, 1 when the failing init call is itself recorded. The version rows
// expect 0, so a refused system must end the start before any recorded library call.
const StartupFailure kFailures[] = {
    {"LibraryMissing", Fault::kLibraryMissing, nullptr, L"工具初始化失败", L"加载反馈DLL失败", 0},
    {"InitFails", Fault::kInitFails, nullptr, L"工具初始化失败", L"初始化反馈DLL失败", 1},
    {"WindowsXp", Fault::kWindowsVersion, L"winxp", L"此工具不支持当前系统", L"此工具不支持当前系统", 0},
    {"WindowsVista", Fault::kWindowsVersion, L"vista", L"此工具不支持当前系统", L"此工具不支持当前系统", 0},
};

class StartupFailureTest : public ToolTest, public ::testing::WithParamInterface<StartupFailure> {};

TEST_P(StartupFailureTest, PromptLogRecordAndExitStatusZero) {
    const StartupFailure& c = GetParam();
    // Declared outside the if so that the registry value outlives the tool's whole run; inside the
    // block it would be destroyed before StartTool. It stays null for the other faults.
    std::unique_ptr<ScopedRegistryValue> version;
    if (c.fault == Fault::kLibraryMissing) {
        ASSERT_TRUE(Folder().RemoveFeedbackDll());
    }
    if (c.fault == Fault::kInitFails) Feedback().failInit = true;
    if (c.fault == Fault::kWindowsVersion) {
        version = std::make_unique<ScopedRegistryValue>(kAppDefaults, L"Version", c.wineVersion);
        ASSERT_TRUE(version->Ok());
    }
    ASSERT_TRUE(StartTool());
    // Listed after the fault is set up, so a library removed above is absent from both listings
    // and does not count as a change.
    const std::vector<std::wstring> filesBefore = ListNames(Folder().Path());

    HWND prompt = WaitPrompt(20000);
    ASSERT_TRUE(prompt != nullptr) << "no prompt appeared";
    EXPECT_EQ(testsupport::ToUtf8(PromptText(prompt)), testsupport::ToUtf8(c.prompt));
    // The checks run before the pair is shown: the prompt stands alone.
    HWND mainContent = FindContentWith(Tool().Id(), IDC_BTN_CREATE);
    EXPECT_TRUE(mainContent == nullptr) << "the main window is visible behind the start-up prompt";
    // A single confirm button, no cancel.
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(prompt, IDC_PROMPT_FIRST)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(prompt, IDC_PROMPT_SECOND)));
    // The prompt is owned by another window, and the picture is taken over that owner's rectangle.
    Screenshot(WindowRectOf(::GetWindow(prompt, GW_OWNER)), std::wstring(L"e2e-startup-") +
                                                                 testsupport::FromUtf8(c.name));

    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));
    // The log and the library's record are read only after the process has ended, so nothing
    // written late is missed.
    EXPECT_EQ(WaitExitCode(), 0);
    EXPECT_TRUE(LogHas(c.logRecord)) << "log: " << testsupport::ToUtf8(LogFilePath());
    EXPECT_TRUE(LogIsGbk());
    for (const LogRecord& record : ReadLog()) EXPECT_TRUE(record.Stamped()) << testsupport::ToUtf8(record.text);
    EXPECT_EQ(static_cast<int>(LibraryCalls().size()), c.libraryCalls);
    EXPECT_EQ(CountLibraryCalls(L"GetToolIsNewVersion"), 0);

    // No feedback dialog and no folder removal on this path: the folder keeps every file.
    ::Sleep(4500);
    // The wait before this outlasts the 3 seconds after which a folder removal would run.
    EXPECT_EQ(ListNames(Folder().Path()), filesBefore);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Start, StartupFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<StartupFailure>& info) { return info.param.name; });

class AdmittedVersionTest : public ToolTest, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(AdmittedVersionTest, MainWindowAppears) {
    ScopedRegistryValue version(kAppDefaults, L"Version", GetParam());
    ASSERT_TRUE(version.Ok());
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    EXPECT_TRUE(FindContentWith(Tool().Id(), IDC_PROMPT_MESSAGE) == nullptr);
    // The counterpart of the refused versions, which expect no library call: an admitted one gets
    // as far as init, once.
    EXPECT_EQ(CountLibraryCalls(L"InitFreedbackDll"), 1);
    EXPECT_TRUE(LogMessages().empty());
}

// Without a name function the cases are numbered: win7 is /0 and win10 is /1.
INSTANTIATE_TEST_SUITE_P(Start, AdmittedVersionTest, ::testing::Values(L"win7", L"win10"));

using UpdateCheckTest = ToolTest;

TEST_F(UpdateCheckTest, NewerVersionShowsThePromptOpensTheDownloadAndEnds) {
    Feedback().newVersion = true;
    ASSERT_TRUE(StartTool());
    const std::vector<std::wstring> filesBefore = ListNames(Folder().Path());
    HWND prompt = WaitPrompt(20000);
    ASSERT_TRUE(prompt != nullptr);
    EXPECT_EQ(testsupport::ToUtf8(PromptText(prompt)),
              testsupport::ToUtf8(L"检测到当前工具有新的版本更新，请下载最新版本使用。"));
    // Shown from the timer, after the pair: the main window stands behind the prompt.
    EXPECT_TRUE(FindContentWith(Tool().Id(), IDC_BTN_CREATE) != nullptr);
    // Checked while the prompt is still open; the ordered list after the exit could not show that
    // the page waited for the answer.
    EXPECT_EQ(CountLibraryCalls(L"OpenToolDownUrl"), 0) << "the download page opened before the prompt was closed";
    Screenshot(WindowRectOf(::GetWindow(prompt, GW_OWNER)), L"e2e-update-prompt");

    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));
    EXPECT_EQ(WaitExitCode(), 0);
    const std::vector<std::wstring> calls = LibraryCalls();
    // Fatal, because the lines below index the list and a shorter one would be read past its end.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], L"InitFreedbackDll");
    EXPECT_EQ(calls[1], L"GetToolIsNewVersion 10135 1.0.21.1008");
    EXPECT_EQ(calls[2], L"OpenToolDownUrl");
    EXPECT_TRUE(LogMessages().empty());
    ::Sleep(4500);
    EXPECT_EQ(ListNames(Folder().Path()), filesBefore) << "the folder was touched after an update exit";
}

TEST_F(UpdateCheckTest, ClosingTheUpdatePromptByItsCrossEndsTheToolToo) {
    Feedback().newVersion = true;
    ASSERT_TRUE(StartTool());
    HWND prompt = WaitPrompt(20000);
    ASSERT_TRUE(prompt != nullptr);
    // The cross counts as a confirmation, not a refusal: the download page must still open, once.
    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_CLOSE));
    EXPECT_EQ(WaitExitCode(), 0);
    EXPECT_EQ(CountLibraryCalls(L"OpenToolDownUrl"), 1);
}

TEST_F(UpdateCheckTest, UpToDateAsksOnceAndShowsNothing) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    ::Sleep(1000);
    EXPECT_TRUE(FindContentWith(Tool().Id(), IDC_PROMPT_MESSAGE) == nullptr);
    // Counted a second after the window was found, which gives a repeating check time to show up
    // as a second call.
    EXPECT_EQ(CountLibraryCalls(L"GetToolIsNewVersion 10135 1.0.21.1008"), 1);
    EXPECT_TRUE(Tool().Running());
}

}  // namespace
}  // namespace e2e
