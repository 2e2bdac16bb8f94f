// Closing the tool: the feedback dialog and its answers to our library, the keys and the
// margins that must not answer, and what happens to the tool's folder after the exit, also
// to what comes into it during the wait.
#include "tests/e2e/E2eFixture.h"

#include <ctime>
#include <cwchar>
#include <thread>

#include "log/LogFile.h"
#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

enum class CloseBy { kCloseButton, kTaskBar };

struct Answer {
    const char* name;
    CloseBy closeBy;
    int button;
    int code;
};

const Answer kAnswers[] = {
    {"Solved", CloseBy::kCloseButton, IDC_FEEDBACK_SOLVED, 1},
    {"NotSolved", CloseBy::kCloseButton, IDC_FEEDBACK_UNSOLVED, 2},
    {"Closed", CloseBy::kCloseButton, IDC_FEEDBACK_CLOSE, 3},
    {"TaskBarThenClosed", CloseBy::kTaskBar, IDC_FEEDBACK_CLOSE, 3},
};

class FeedbackAnswerTest : public ToolTest, public ::testing::WithParamInterface<Answer> {};

// Splits "CustomerFeedbackEx 10135 1.0.21.1008 1 1700000000" into its words.
std::vector<std::wstring> Words(const std::wstring& line) {
    std::vector<std::wstring> words;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(L' ', start);
        if (end == std::wstring::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

TEST_P(FeedbackAnswerTest, ReachesTheLibraryEndsTheToolAndTheOwnFolderGoes) {
    const Answer& a = GetParam();
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    if (a.closeBy == CloseBy::kCloseButton) {
        ClickControl(main, IDC_MAIN_CLOSE);
    } else {
        // What the task bar's close does: the system command to the frame.
        ::PostMessageW(MainFrame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    HWND dialog = WaitFeedbackDialog();
    ASSERT_TRUE(dialog != nullptr) << "closing did not show the feedback dialog";
    EXPECT_TRUE(Tool().Running());
    if (a.code == 1) Screenshot(WindowRectOf(::GetWindow(dialog, GW_OWNER)), L"e2e-feedback", true);
    const size_t before = LibraryCalls().size();

    // The keys and the 9-pixel margin of the big buttons do not answer.
    ClickAt(POINT{ClientRectOnScreen(dialog).left + 100, ClientRectOnScreen(dialog).top + 60});
    for (WORD key : {VK_RETURN, VK_ESCAPE}) PressKey(key);
    if (a.button != IDC_FEEDBACK_CLOSE) {
        const RECT rc = WindowRectOf(::GetDlgItem(dialog, a.button));
        ClickAt(POINT{rc.left + 5, (rc.top + rc.bottom) / 2});
        ClickAt(POINT{(rc.left + rc.right) / 2, rc.top + 4});
    }
    ::Sleep(500);
    EXPECT_EQ(LibraryCalls().size(), before) << "a key or a click on the margin answered";
    EXPECT_TRUE(::IsWindowVisible(dialog));

    // More solutions opens its page each time and leaves the dialog open.
    ClickControl(dialog, IDC_FEEDBACK_MORE);
    ClickControl(dialog, IDC_FEEDBACK_MORE);
    EXPECT_TRUE(WaitUntil([&] { return CountLibraryCalls(L"OpenUrl https://www.corvane.example/solutions") == 2; },
                          3000));
    EXPECT_TRUE(::IsWindowVisible(dialog));

    const long long now = static_cast<long long>(std::time(nullptr));
    ClickControl(dialog, a.button);
    EXPECT_EQ(WaitExitCode(), 0);

    const std::vector<std::wstring> calls = LibraryCalls();
    ASSERT_EQ(calls.size(), before + 4) << "library calls after the answer";
    const std::vector<std::wstring> answer = Words(calls[before + 2]);
    ASSERT_EQ(answer.size(), 5u) << U8(calls[before + 2]);
    EXPECT_EQ(answer[0], L"CustomerFeedbackEx");
    EXPECT_EQ(answer[1], L"10135");
    EXPECT_EQ(answer[2], L"1.0.21.1008");
    EXPECT_EQ(answer[3], std::to_wstring(a.code));
    const long long sent = _wtoi64(answer[4].c_str());
    EXPECT_LE(std::llabs(sent - now), 60) << "the answer's time is not the current time: " << U8(answer[4]);
    EXPECT_EQ(calls[before + 3], L"FeedbackQuestion 10135 1.0.21.1008");

    // Once the tool has ended, the removal takes the folder that held only the tool's files.
    EXPECT_TRUE(WaitUntil([&] { return !FolderExists(Folder().Path()); }, kFolderGoneMs)) << "the tool's folder stayed";
}

INSTANTIATE_TEST_SUITE_P(Close, FeedbackAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<Answer>& info) { return info.param.name; });

struct Foreign {
    const char* name;
    const wchar_t* entry;
    bool folder;
};

class SharedFolderTest : public ToolTest, public ::testing::WithParamInterface<Foreign> {};

TEST_P(SharedFolderTest, AFolderWithSomethingElseInItStandsWithEveryFile) {
    const Foreign& f = GetParam();
    const std::wstring path = Folder().File(f.entry);
    if (f.folder) {
        ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr));
        ASSERT_TRUE(testsupport::WriteBytes(path + L"\\inside.txt", "keep me"));
    } else {
        ASSERT_TRUE(testsupport::WriteBytes(path, "keep me"));
    }
    ASSERT_TRUE(StartTool());
    const std::vector<std::wstring> before = ListNames(Folder().Path());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    ASSERT_NO_FATAL_FAILURE(CloseAsSolved(main));
    ::Sleep(6000);
    ASSERT_TRUE(FolderExists(Folder().Path()));
    EXPECT_EQ(ListNames(Folder().Path()), before);
    if (f.folder) {
        EXPECT_EQ(testsupport::ReadBytes(path + L"\\inside.txt"), "keep me");
    } else {
        EXPECT_EQ(testsupport::ReadBytes(path), "keep me");
    }
}

INSTANTIATE_TEST_SUITE_P(Close, SharedFolderTest,
                         ::testing::Values(Foreign{"ForeignFile", L"我的文档 notes.txt", false},
                                           Foreign{"SubFolder", L"sub folder", true}),
                         [](const ::testing::TestParamInfo<Foreign>& info) { return info.param.name; });

// The check at the close sees only the tool's files; what comes into the folder after it is
// not the tool's and stays, and so does the folder that holds it. The test holds the exe, so
// the removal waits for it after the end: that is when the entry comes.
struct LateAddition {
    const char* name;
    const wchar_t* entry;
    bool folder;
    bool replacesOurFile;  // the entry takes the place of one of the tool's files
};

class LateAdditionTest : public ToolTest, public ::testing::WithParamInterface<LateAddition> {};

TEST_P(LateAdditionTest, WhatComesDuringTheWaitStaysWithTheFolder) {
    const LateAddition& a = GetParam();
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    fw::UniqueFile exe(::CreateFileW(Folder().Exe().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     0, nullptr));
    ASSERT_TRUE(exe) << "the exe could not be held";
    ASSERT_NO_FATAL_FAILURE(CloseAsSolved(main));

    const std::wstring path = Folder().File(a.entry);
    const std::wstring file = a.folder ? path + L"\\inside.txt" : path;
    // Our own files but the exe went before the end.
    if (a.replacesOurFile) ASSERT_FALSE(testsupport::Exists(path));
    if (a.folder) ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr));
    ASSERT_TRUE(testsupport::WriteBytes(file, "keep me"));
    exe.Reset();

    EXPECT_TRUE(WaitUntil([&] { return !testsupport::Exists(Folder().Exe()); }, kFolderGoneMs)) << "the removal did not run";
    // Nothing takes a folder that is not empty, so this state stays.
    ASSERT_TRUE(FolderExists(Folder().Path())) << "the folder went with what came into it after the check";
    EXPECT_EQ(ListNames(Folder().Path()), std::vector<std::wstring>{a.entry}) << "the tool's own files stayed";
    EXPECT_EQ(testsupport::ReadBytes(file), "keep me");
}

INSTANTIATE_TEST_SUITE_P(Close, LateAdditionTest,
                         ::testing::Values(LateAddition{"File", L"我的文档 notes.txt", false, false},
                                           LateAddition{"SubFolder", L"sub folder", true, false},
                                           LateAddition{"FolderInPlaceOfTheLibrary", L"CorvaneFeedbackInformation.dll",
                                                        true, true}),
                         [](const ::testing::TestParamInfo<LateAddition>& info) { return info.param.name; });

// The removal's rmdir opens the folder for deleting, and while it is open no listing of the
// folder is allowed: a listing then is no state of the folder, and the harness waits it out.
TEST(FolderListing, WaitsOutAnOpenForTheFolderRemoval) {
    testsupport::TempDir folder(L"e2e listing");
    ASSERT_TRUE(testsupport::WriteBytes(folder / L"keep.txt", "keep me"));
    fw::UniqueFile removal(::CreateFileW(folder.Path().c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(removal);
    std::thread release([&] {
        ::Sleep(300);
        removal.Reset();
    });
    const std::vector<std::wstring> names = ListNames(folder.Path());
    release.join();
    EXPECT_EQ(names, std::vector<std::wstring>{L"keep.txt"});
}

// A racer renames the tool's folder away once the tool has ended and puts a link to a victim
// folder in its place: the folder is held until the exe is gone, so the rename fails, and the
// victim's files of our names stay whole whatever the race brings.
TEST_F(ToolTest, FolderRenamedAwayAfterTheEndAndReplacedByALinkLeavesTheVictimWhole) {
    testsupport::TempDir victim(L"e2e victim");
    const wchar_t* const names[] = {L"TovrinWendrick.exe", L"CorvaneFeedbackInformation.dll",
                                    L"CorvaneFeedbackInformation.ini", L"WifiHotspot.ps1"};
    for (const wchar_t* name : names) ASSERT_TRUE(testsupport::WriteBytes(victim / name, "victim's"));
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    ASSERT_NO_FATAL_FAILURE(CloseAsSolved(main));

    const std::wstring folder = Folder().Path();
    const std::wstring away = folder + L" away";
    bool linked = false;
    // Until the folder is gone; a link in its place ends the race too.
    WaitUntil([&] {
        if (!FolderExists(folder)) return true;
        if (!::MoveFileW(folder.c_str(), away.c_str())) return false;
        linked = testsupport::MakeSymlink(victim.Path(), folder, true);
        return true;
    }, 30000, 0);
    // A rename that comes only once the exe is gone finds an empty folder: harmless.
    const bool renamedFull = linked && !ListNames(away).empty();
    if (renamedFull) {
        // What the removal would do through the link, it does within its tries.
        WaitUntil([&] { return testsupport::ReadBytes(victim / L"TovrinWendrick.exe") != "victim's"; }, 20000);
    }
    for (const wchar_t* name : names) EXPECT_EQ(testsupport::ReadBytes(victim / name), "victim's") << U8(name);
    EXPECT_EQ(ListNames(victim.Path()).size(), 4u);
    EXPECT_FALSE(renamedFull) << "the folder was renamed away after the end while it held the exe";
    if (!linked) {
        EXPECT_FALSE(FolderExists(folder)) << "the tool's folder stayed";
    }
    if (linked) testsupport::RemoveSymlink(folder);
    if (FolderExists(away)) testsupport::RemoveTree(away);
}

// Milliseconds from the file's last write to the process's end; -1 when either is unknown.
long long MsFromLastWriteToExit(const std::wstring& file, HANDLE process) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    FILETIME created = {}, exited = {}, kernel = {}, user = {};
    if (!::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) ||
        !::GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        return -1;
    }
    auto ticks = [](const FILETIME& t) { return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (ticks(exited) - ticks(data.ftLastWriteTime)) / 10000;
}

// Another program holds the log sharing nothing: the end does not wait for it to let go (the
// records the two failed creations queued wait one second together, not five seconds each), and
// the folder still goes whole.
TEST_F(ToolTest, HeldLogDoesNotStallTheEndAndTheFolderGoesWhole) {
    SetPowerShellOutput(kOutputNoStatus);
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    // A first failure makes the log and its folder as the tool makes them.
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点失败"));
    fw::UniqueFile log;
    ASSERT_TRUE(WaitUntil([&] {
        log.Reset(::CreateFileW(LogFilePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        return log.Valid();
    }, 20000)) << "the log could not be held";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点失败"));
    ClickControl(main, IDC_MAIN_CLOSE);
    HWND dialog = WaitFeedbackDialog();
    ASSERT_TRUE(dialog != nullptr) << "closing did not show the feedback dialog";
    ClickControl(dialog, IDC_FEEDBACK_SOLVED);
    // Held until the tool has ended: an end that waits for the log never comes.
    EXPECT_EQ(WaitExitCode(kFolderGoneMs), 0) << "the end waited for the held log";
    // Timed on the tool's own clock, from the answer's record to the process's end, so a slow
    // test adds nothing: the queued records wait one second together, not five seconds each.
    const long long endMs = MsFromLastWriteToExit(Feedback().recordFile, Tool().Handle());
    EXPECT_GE(endMs, 0) << "no end time";
    EXPECT_LT(endMs, 2 * static_cast<long long>(wlog::kBusyWaitMs)) << "the end waited for each held record";
    log.Reset();
    EXPECT_TRUE(WaitUntil([&] { return !FolderExists(Folder().Path()); }, kFolderGoneMs)) << "the tool's folder stayed";
}

// cmd would split at & or ( if the tool's folder path reached it as text, and an interpreter
// that expands a variable's value twice (Wine's cmd does) would follow a %NAME% or !NAME! in it.
// A folder with & ( ) ^ in its name goes as one folder; one holding % or ! is left standing,
// and a decoy folder where the expanded path would point must survive in any case.
struct SpecialName {
    const char* name;
    const wchar_t* folder;
    const wchar_t* variable;  // the variable the name holds, or nullptr
};

class LiteralPathTest : public ToolTest, public ::testing::WithParamInterface<SpecialName> {};

TEST_P(LiteralPathTest, SpecialCharactersInTheFolderNameAreTakenLiterally) {
    const SpecialName& c = GetParam();
    UseFolderNamed(c.folder);
    std::wstring decoy;
    if (c.variable) {
        AddEnvironment(L"WENDRICK_E2E_DECOY", L"decoy");
        decoy = Folder().Path();
        decoy.replace(decoy.find(c.variable), wcslen(c.variable), L"decoy");
        ASSERT_TRUE(::CreateDirectoryW(decoy.c_str(), nullptr));
        ASSERT_TRUE(testsupport::WriteBytes(decoy + L"\\TovrinWendrick.exe", "not the tool"));
    }
    struct RemoveDecoy {
        std::wstring path;
        ~RemoveDecoy() {
            if (!path.empty()) testsupport::RemoveTree(path);
        }
    } removeDecoy{decoy};

    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点成功"));
    EXPECT_EQ(CapturedScript(1), ExpectedScript(L"Wendrick", L"12345678"));
    EXPECT_FALSE(testsupport::Exists(Folder().File(L"WifiHotspot.ps1")));

    ASSERT_NO_FATAL_FAILURE(CloseAsSolved(main));
    const std::vector<std::wstring> files = ListNames(Folder().Path());
    if (!c.variable) {
        const bool gone = WaitUntil([&] { return !FolderExists(Folder().Path()); }, kFolderGoneMs);
        std::wstring names;
        for (const std::wstring& n : ListNames(Folder().Path())) names += n + L"; ";
        EXPECT_TRUE(gone) << "the tool's folder stayed, holding: " << U8(names);
        return;
    }
    ::Sleep(6000);
    EXPECT_TRUE(FolderExists(decoy)) << "the removal took the folder that the expanded path names";
    EXPECT_EQ(testsupport::ReadBytes(decoy + L"\\TovrinWendrick.exe"), "not the tool");
    EXPECT_TRUE(FolderExists(Folder().Path())) << "a folder whose path an interpreter may expand was removed";
    EXPECT_EQ(ListNames(Folder().Path()), files);
}

INSTANTIATE_TEST_SUITE_P(
    Close, LiteralPathTest,
    ::testing::Values(SpecialName{"AmpersandBracketsCaret", L"e2e & (工具) ^x", nullptr},
                      SpecialName{"PercentVariable", L"e2e %WENDRICK_E2E_DECOY% & 工具", L"%WENDRICK_E2E_DECOY%"},
                      SpecialName{"BangVariable", L"e2e !WENDRICK_E2E_DECOY! 工具", L"!WENDRICK_E2E_DECOY!"}),
    [](const ::testing::TestParamInfo<SpecialName>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
