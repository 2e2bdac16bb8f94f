// One copy of the tool per folder: a second start in the same folder brings the first copy to
// the front and ends with status 0 before it shows, writes, records or removes anything; copies
// in two folders run side by side, and a second start finds the copy of its own folder. A
// program beside the exe that poses as the first copy is never restored or put in front.
#include "tests/e2e/E2eFixture.h"

#include "system/FileIdentity.h"
#include "tests/support/Pump.h"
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
    ClickControl(main, IDC_MAIN_MIN);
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
    SetPowerShellPieces(L"8,8", 300);
    // PowerShell runs until the second start is done, however long that takes.
    HoldPowerShell();
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    HWND progress = CreateUntilProgress(L"Wendrick", L"12345678");
    ASSERT_TRUE(progress != nullptr);
    // The job starts once the waiting window shows: PowerShell's own record says it runs.
    ASSERT_TRUE(WaitUntil([&] { return !PowerShellCalls().empty(); }, 30000)) << "PowerShell did not start";
    const std::wstring script = Folder().File(L"WifiHotspot.ps1");
    ASSERT_TRUE(testsupport::Exists(script)) << "the job's script is not there while PowerShell runs";

    const SecondRun second = RunSecondCopy(Folder().Exe(), FeedbackSettingsFile());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.showedWindow);
    EXPECT_TRUE(ComesToTheFront(Tool().Id()));
    EXPECT_TRUE(::IsWindowVisible(progress)) << "the creation ended before the second start was done";
    EXPECT_TRUE(testsupport::Exists(script)) << "the second copy's start-up deleted the running script";

    ReleasePowerShell();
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
    ASSERT_TRUE(WriteFeedbackSettings(settings, settingsFile));
    ToolProcess other;
    ASSERT_TRUE(other.Start(otherFolder.Exe(), {{kFeedbackSettingsVariable, settingsFile}}));
    HWND otherMain = WaitForWindow([&] { return FindContentWith(other.Id(), IDC_BTN_CREATE); }, 20000);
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

// ---- A program that poses as the first copy ----------------------------------------------------

const UINT kLookAlikeSeen = WM_APP + 7;  // answered by "seen" in its field
const int kLookAlikeField = 100;
const wchar_t kLookAlikeName[] = L"WendrickHelper.exe";

std::wstring ImageOf(HANDLE process) {
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    return ::QueryFullProcessImageNameW(process, 0, path, &size) ? std::wstring(path, size) : std::wstring();
}

// The look-alike, started from the tool's folder: as an ordinary program of the user (with the
// limited token that goes with ours), or elevated like ourselves.
class LookAlike {
public:
    ~LookAlike() {
        if (m_process) ::TerminateProcess(m_process.Get(), 0);
    }
    // Empty when it started; else why not.
    std::string Start(const std::wstring& exe, bool elevated) {
        STARTUPINFOW si = {sizeof(si)};
        PROCESS_INFORMATION pi = {};
        std::wstring line = L"\"" + exe + L"\"";
        BOOL started = FALSE;
        if (elevated) {
            started = ::CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
        } else {
            fw::UniqueHandle limited = LimitedToken();
            if (!limited) return "no limited token to start an ordinary program with";
            started = ::CreateProcessAsUserW(limited.Get(), exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                                             nullptr, &si, &pi);
        }
        if (!started) return "the look-alike did not start: " + std::to_string(::GetLastError());
        ::CloseHandle(pi.hThread);
        m_process.Reset(pi.hProcess);
        m_pid = pi.dwProcessId;
        m_dialog = WaitForWindow([&] {
            for (HWND w : VisibleTopWindows(m_pid)) {
                if (WindowText(w) == L"Wendrick") return w;
            }
            return static_cast<HWND>(nullptr);
        }, 20000);
        return m_dialog ? std::string() : "the look-alike showed no window";
    }
    DWORD Id() const { return m_pid; }
    HANDLE Handle() const { return m_process.Get(); }
    HWND Dialog() const { return m_dialog; }
    bool Elevated() const {
        HANDLE raw = nullptr;
        if (!::OpenProcessToken(m_process.Get(), TOKEN_QUERY, &raw)) return false;
        fw::UniqueHandle token(raw);
        TOKEN_ELEVATION elevation = {};
        DWORD size = 0;
        return ::GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof(elevation), &size) &&
               elevation.TokenIsElevated != 0;
    }
    // Whether it has handled everything posted to it so far.
    bool Settled() {
        ::SetDlgItemTextW(m_dialog, kLookAlikeField, L"");
        if (!::PostMessageW(m_dialog, kLookAlikeSeen, 0, 0)) return false;
        return WaitUntil([&] { return ControlText(m_dialog, kLookAlikeField) == L"seen"; }, 10000);
    }

private:
    static fw::UniqueHandle LimitedToken() {
        HANDLE raw = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return fw::UniqueHandle();
        fw::UniqueHandle ours(raw);
        TOKEN_LINKED_TOKEN linked = {};
        DWORD size = 0;
        if (!::GetTokenInformation(ours.Get(), TokenLinkedToken, &linked, sizeof(linked), &size)) return fw::UniqueHandle();
        fw::UniqueHandle impersonation(linked.LinkedToken);
        HANDLE primary = nullptr;
        if (!::DuplicateTokenEx(impersonation.Get(), MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenPrimary,
                                &primary)) {
            return fw::UniqueHandle();
        }
        return fw::UniqueHandle(primary);
    }

    fw::UniqueHandle m_process;
    DWORD m_pid = 0;
    HWND m_dialog = nullptr;
};

// A window of the test's own that stands in front while the second copy starts, so that a
// window put in front by it is told apart from one that was there already.
class Bystander {
public:
    Bystander()
        : m_wnd(::CreateWindowExW(0, L"STATIC", L"bystander", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr)) {}
    ~Bystander() {
        if (m_wnd) ::DestroyWindow(m_wnd);
    }
    bool InFront() {
        if (!m_wnd) return false;
        ::SetForegroundWindow(m_wnd);
        return testsupport::PumpUntil([&] { return ::GetForegroundWindow() == m_wnd; }, 5000);
    }

private:
    HWND m_wnd;
};

struct PoseCase {
    const char* name;
    bool elevated;
    // After it started, its file is renamed away and its name made a second link to the tool's
    // exe: its image's name then opens as the tool's own file.
    bool takesTheExesFile;
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class LookAlikeTest : public ToolTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(LookAlikeTest, GetsNoRestoreNoFrontAndTheStartEndsWithItsRecord) {
    const PoseCase& c = GetParam();
    const std::wstring planted = Folder().File(kLookAlikeName);
    ASSERT_TRUE(::CopyFileW(WinePath(WENDRICK_E2E_LOOK_ALIKE_EXE).c_str(), planted.c_str(), FALSE));
    LookAlike lookAlike;
    const std::string why = lookAlike.Start(planted, c.elevated);
    if (!c.elevated && why == "no limited token to start an ordinary program with") GTEST_SKIP() << why;
    ASSERT_EQ(why, "");
    ASSERT_EQ(lookAlike.Elevated(), c.elevated) << "the look-alike does not run as the case says";
    if (c.takesTheExesFile) {
        ASSERT_TRUE(::MoveFileW(planted.c_str(), Folder().File(L"WendrickHelper.old").c_str())) << ::GetLastError();
        ASSERT_TRUE(::CreateHardLinkW(planted.c_str(), Folder().Exe().c_str(), nullptr)) << ::GetLastError();
        FileIdentity image, tool;
        ASSERT_TRUE(IdentityOfPath(Folder().Exe(), &tool));
        if (!IdentityOfPath(ImageOf(lookAlike.Handle()), &image) || !(image == tool)) {
            GTEST_SKIP() << "this system names a renamed program's image by its new name";
        }
    }
    ::ShowWindow(lookAlike.Dialog(), SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(lookAlike.Dialog()) != FALSE; }, 5000));
    ASSERT_TRUE(lookAlike.Settled());
    Bystander bystander;
    ASSERT_TRUE(bystander.InFront());

    const SecondRun second = RunSecondCopy(Folder().Exe(), FeedbackSettingsFile());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.showedWindow);
    // What the second copy posted is handled by now.
    ASSERT_TRUE(lookAlike.Settled());
    EXPECT_TRUE(::IsIconic(lookAlike.Dialog())) << "the look-alike was restored";
    EXPECT_NE(ForegroundProcess(), lookAlike.Id()) << "the look-alike was put in front";
    EXPECT_TRUE(WaitUntil([&] { return LogHas(L"此文件夹中已有本工具在运行，未找到其窗口"); }, 5000))
        << "the start ended without its record";
    EXPECT_EQ(LogMessages().size(), 1u);
    EXPECT_EQ(LibraryCalls().size(), 0u) << "the second copy loaded the feedback library";
}

INSTANTIATE_TEST_SUITE_P(
    Poses, LookAlikeTest,
    ::testing::Values(PoseCase{"OrdinaryProgramBesideTheExe", false, false},
                      PoseCase{"ElevatedProgramBesideTheExe", true, false},
                      PoseCase{"OrdinaryProgramUnderTheExesFile", false, true}),
    [](const ::testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

// With the real first copy running, the second start puts that one in front, not the look-alike
// that stands above it.
TEST_F(SingleInstanceTest, RealFirstCopyComesToTheFrontNotALookAlikeAboveIt) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    HWND frame = MainFrame();
    // The tool is minimised by its own button while it is the active window: clicked just after
    // another window went away, the click would meet the tool's activation under way.
    ClickControl(MainContent(), IDC_MAIN_MIN);
    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(frame); }, 5000)) << "the minimise button did not minimise";
    ParkCursor();
    const std::wstring planted = Folder().File(kLookAlikeName);
    ASSERT_TRUE(::CopyFileW(WinePath(WENDRICK_E2E_LOOK_ALIKE_EXE).c_str(), planted.c_str(), FALSE));
    LookAlike lookAlike;
    ASSERT_EQ(lookAlike.Start(planted, true), "");
    ::ShowWindow(lookAlike.Dialog(), SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(frame) && ::IsIconic(lookAlike.Dialog()); }, 5000));

    const SecondRun second = RunSecondCopy(Folder().Exe(), FeedbackSettingsFile());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(frame); }, 5000)) << "the first copy stayed minimised";
    EXPECT_TRUE(ComesToTheFront(Tool().Id()));
    ASSERT_TRUE(lookAlike.Settled());
    EXPECT_TRUE(::IsIconic(lookAlike.Dialog())) << "the look-alike was restored";
    EXPECT_NE(ForegroundProcess(), lookAlike.Id());
    EXPECT_TRUE(LogMessages().empty());
}

}  // namespace
}  // namespace e2e
