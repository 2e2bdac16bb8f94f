// One copy of the tool per folder: a second start in the same folder brings the first copy to
// the front and ends with status 0 before it shows, writes, records or removes anything; copies
// in two folders run side by side, and a second start finds the copy of its own folder.
#include "tests/e2e/E2eFixture.h"

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

struct SecondRun {
    long exitCode = -1;  // -1: still running after the wait (it was then ended)
    bool showedWindow = false;
};

// Starts exe once more, its library recording where settingsFile says, and watches it until it ends.
SecondRun RunSecondCopy(const std::wstring& exe, const std::wstring& settingsFile) {
    SecondRun run;
    ToolProcess second;
    if (!second.Start(exe, {{kFeedbackSettingsVariable, settingsFile}})) return run;
    const bool ended = WaitUntil([&] {
        if (!VisibleTopWindows(second.Id()).empty()) run.showedWindow = true;
        return !second.Running();
    }, 20000, 10);
    DWORD code = 0;
    if (ended && second.WaitExit(1000, &code)) run.exitCode = static_cast<long>(code);
    return run;
}

DWORD ForegroundProcess() {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &pid);
    return pid;
}

bool ComesToTheFront(DWORD pid) {
    return WaitUntil([&] { return ForegroundProcess() == pid; }, 5000);
}

// A script the way the first copy's creation leaves it while PowerShell runs.
const char kLiveScript[] = "$configuration.Passphrase = 'the first copy is using this'\r\n";

using SingleInstanceTest = ToolTest;

TEST_F(SingleInstanceTest, SecondStartRestoresTheMinimisedFirstCopyAndLeavesNoTrace) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    HWND frame = MainFrame();
    const std::wstring script = Folder().File(L"WifiHotspot.ps1");
    ASSERT_TRUE(testsupport::WriteBytes(script, kLiveScript));
    ClickControl(main, kMainMin);
    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(frame) != FALSE; }, 3000)) << "the frame was not minimised";
    ParkCursor();
    const std::vector<std::wstring> filesBefore = ListNames(Folder().Path());
    const size_t libraryCallsBefore = LibraryCalls().size();

    const SecondRun second = RunSecondCopy(Folder().Exe(), FeedbackSettingsFile());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.showedWindow);
    EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(frame) && ::IsWindowVisible(main); }, 5000))
        << "the first copy stayed minimised";
    EXPECT_TRUE(ComesToTheFront(Tool().Id()));

    // A removal started by the second copy would have run 3 seconds after its end.
    ::Sleep(4000);
    EXPECT_EQ(ListNames(Folder().Path()), filesBefore);
    EXPECT_EQ(testsupport::ReadBytes(script), kLiveScript) << "the second copy's start-up took the first's script";
    EXPECT_EQ(LibraryCalls().size(), libraryCallsBefore) << "the second copy loaded the feedback library";
    EXPECT_TRUE(LogMessages().empty());
    EXPECT_TRUE(PowerShellCalls().empty());

    // The first copy goes on as before.
    ASSERT_TRUE(Tool().Running());
    ::DeleteFileW(script.c_str());
    ClickCreate();
    EXPECT_EQ(U8(TakePrompt()), U8(L"请输入热点名称"));
}

TEST_F(SingleInstanceTest, SecondStartDuringACreationLeavesItsScriptAndItsRunAlone) {
    SetPowerShellPieces(L"8,8,8,8,8", 1500);  // about 7 seconds of PowerShell
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    HWND progress = CreateUntilProgress(L"Wendrick", L"12345678");
    ASSERT_TRUE(progress != nullptr);
    const std::wstring script = Folder().File(L"WifiHotspot.ps1");
    ASSERT_TRUE(testsupport::Exists(script)) << "the job's script is not there while PowerShell runs";

    const SecondRun second = RunSecondCopy(Folder().Exe(), FeedbackSettingsFile());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.showedWindow);
    EXPECT_TRUE(ComesToTheFront(Tool().Id()));
    EXPECT_TRUE(::IsWindowVisible(progress)) << "the creation ended before the second start was done";
    EXPECT_TRUE(testsupport::Exists(script)) << "the second copy's start-up deleted the running script";

    EXPECT_EQ(U8(TakePrompt(30000)), U8(L"创建热点成功"));
    ASSERT_EQ(PowerShellCalls().size(), 1u);
    EXPECT_EQ(CapturedScript(1), ExpectedScript(L"Wendrick", L"12345678"));
    EXPECT_TRUE(LogMessages().empty());
}

TEST_F(SingleInstanceTest, CopiesInTwoFoldersBothRunAndASecondStartFindsItsOwnFolder) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    ToolFolder otherFolder(L"other");
    ASSERT_TRUE(otherFolder.Ok());
    FeedbackSettings settings;
    settings.recordFile = WorkFile(L"other feedback calls.txt");
    const std::wstring settingsFile = WorkFile(L"other feedback settings.ini");
    ASSERT_TRUE(WriteSettingsFile(settings, settingsFile));
    ToolProcess other;
    ASSERT_TRUE(other.Start(otherFolder.Exe(), {{kFeedbackSettingsVariable, settingsFile}}));
    HWND otherMain = WaitForWindow([&] { return FindContentWith(other.Id(), kCreate); }, 20000);
    ASSERT_TRUE(otherMain != nullptr) << "the copy in the other folder did not start";
    HWND otherFrame = WaitForWindow([&] { return FindMainFrame(other.Id()); }, 5000);
    ASSERT_TRUE(otherFrame != nullptr);
    EXPECT_TRUE(Tool().Running());

    // Both frames carry the same title: each second start must pick its own folder's copy.
    struct Turn {
        HWND inFront;
        const ToolFolder* startIn;
        DWORD expected;
    };
    const Turn turns[] = {{MainFrame(), &otherFolder, other.Id()}, {otherFrame, &Folder(), Tool().Id()}};
    for (const Turn& turn : turns) {
        ::SetForegroundWindow(turn.inFront);
        DWORD inFrontPid = 0;
        ::GetWindowThreadProcessId(turn.inFront, &inFrontPid);
        ASSERT_TRUE(ComesToTheFront(inFrontPid));
        const SecondRun second = RunSecondCopy(turn.startIn->Exe(), FeedbackSettingsFile());
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_FALSE(second.showedWindow);
        EXPECT_TRUE(ComesToTheFront(turn.expected)) << "the copy of another folder came to the front";
    }
    EXPECT_TRUE(Tool().Running());
    EXPECT_TRUE(other.Running());
    other.Kill();
}

}  // namespace
}  // namespace e2e
