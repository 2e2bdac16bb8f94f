// Which folders the tool removes at exit, and the real removal through the command interpreter.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/FolderRemoval.h"
#include "framework/Handle.h"
#include "system/FolderHold.h"
#include "tests/support/TestSupport.h"

namespace {

using folder_removal::FolderEntry;
using folder_removal::MayRemoveFolder;

const std::wstring kExe = L"TovrinWendrick.exe";

std::vector<FolderEntry> Files(std::initializer_list<const wchar_t*> names) {
    std::vector<FolderEntry> list;
    for (const wchar_t* n : names) list.push_back(FolderEntry{n, false});
    return list;
}

TEST(FolderRemovalTest, OwnFilesOnly) {
    struct Case {
        const char* what;
        std::vector<FolderEntry> entries;
        bool remove;
    } cases[] = {
        {"empty", {}, true},
        {"exe alone", Files({L"TovrinWendrick.exe"}), true},
        {"everything of ours", Files({L"TovrinWendrick.exe", L"CorvaneFeedbackInformation.dll",
                                      L"WifiHotspot.ps1"}), true},
        {"a settings file under the library's name", Files({L"TovrinWendrick.exe", L"CorvaneFeedbackInformation.ini"}),
         false},
        {"other case", Files({L"tovrinwendrick.EXE", L"corvanefeedbackinformation.DLL"}), true},
        {"foreign file", Files({L"TovrinWendrick.exe", L"notes.txt"}), false},
        {"desktop.ini", Files({L"TovrinWendrick.exe", L"desktop.ini"}), false},
        {"another exe", Files({L"TovrinWendrick.exe", L"Setup.exe"}), false},
        {"script name with suffix", Files({L"WifiHotspot.ps1.bak"}), false},
        {"script's draft", Files({L"TovrinWendrick.exe", L"WifiHotspot.ps1.new"}), true},
        {"sub-folder", {FolderEntry{L"TovrinWendrick.exe", false}, FolderEntry{L"data", true}}, false},
        {"folder named like our file", {FolderEntry{L"WifiHotspot.ps1", true}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayRemoveFolder(L"C:\\Tools\\Wendrick", c.entries, kExe), c.remove) << c.what;
}

TEST(FolderRemovalTest, RenamedExecutableCountsAsOurs) {
    EXPECT_TRUE(MayRemoveFolder(L"C:\\T", Files({L"wendrick (1).exe"}), L"wendrick (1).exe"));
    EXPECT_FALSE(MayRemoveFolder(L"C:\\T", Files({L"TovrinWendrick.exe"}), L"wendrick (1).exe"));
    // Its full path reaches the interpreter like the folder's, so the same characters keep it.
    EXPECT_FALSE(MayRemoveFolder(L"C:\\T", Files({L"w 100%.exe"}), L"w 100%.exe"));
    EXPECT_FALSE(MayRemoveFolder(L"C:\\T", Files({L"w!x!.exe"}), L"w!x!.exe"));
}

TEST(FolderRemovalTest, RootsAndOddPathsAreNeverRemoved) {
    const auto ours = Files({L"TovrinWendrick.exe"});
    struct {
        const wchar_t* path;
        bool remove;
    } cases[] = {
        {L"", false},
        {L"C:", false},
        {L"C:\\", false},
        {L"Tools\\Wendrick", false},
        {L"\\Tools", false},
        {L"\\\\server\\share", false},
        {L"\\\\server\\share\\", false},
        {L"\\\\?\\C:\\Tools", false},
        {L"C:\\Tools\\", false},
        {L"C:/Tools", false},
        {L"C:\\Tools", true},
        {L"D:\\My Tools\\100 & (more) ^ 工具\\Wendrick", true},
        {L"D:\\My Tools\\100% & more\\Wendrick", false},
        {L"D:\\%USERPROFILE% tools\\Wendrick", false},
        {L"D:\\Tools!x!\\Wendrick", false},
        // A share cannot be the interpreter's current folder, which holds the folder at the end.
        {L"\\\\server\\share\\Wendrick", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MayRemoveFolder(c.path, ours, kExe), c.remove) << std::string(c.path, c.path + wcslen(c.path));
}

TEST(FolderRemovalTest, ParentFolder) {
    EXPECT_EQ(folder_removal::ParentFolder(L"C:\\Tools\\Wendrick"), L"C:\\Tools");
    EXPECT_EQ(folder_removal::ParentFolder(L"C:\\Wendrick"), L"C:\\");
    EXPECT_EQ(folder_removal::ParentFolder(L"\\\\srv\\share\\W"), L"");
    EXPECT_EQ(folder_removal::ParentFolder(L"C:\\"), L"");
    EXPECT_EQ(folder_removal::ParentFolder(L"relative"), L"");
}

TEST(FolderRemovalTest, CommandsNameEveryPathOnlyThroughItsVariable) {
    struct Case {
        const char* what;
        std::wstring command;
        std::wstring attempt;
        std::wstring target;
        int tries;
    } cases[] = {
        {"exe", folder_removal::ExeCommand(), L"del /f /q /a \"%WENDRICK_TOOL_EXE%\"", L"\"%WENDRICK_TOOL_EXE%\"",
         folder_removal::kExeTries},
        {"folder", folder_removal::FolderCommand(), L"rmdir \"%WENDRICK_TOOL_DIR%\"", L"\"%WENDRICK_TOOL_DIR%\"",
         folder_removal::kFolderTries},
    };
    for (const Case& c : cases) {
        std::wstring expected = L"\"set /p WENDRICK_END=>nul";
        for (int i = 0; i < c.tries; ++i) {
            expected += L" & if exist " + c.target + L" (" + c.attempt + L" >nul 2>nul & if exist " + c.target +
                        L" \"%WENDRICK_PING%\" -n 2 127.0.0.1 >nul)";
        }
        expected += L"\"";
        EXPECT_EQ(c.command, expected) << c.what;
        EXPECT_LE(c.command.size() + 10, kMaxCommandLineChars) << c.what;
    }
    const EnvironmentOverrides variables =
        folder_removal::RemovalVariables(L"D:\\a & b", L"TovrinWendrick.exe", L"C:\\W\\System32\\ping.exe");
    const EnvironmentOverrides want = {{L"WENDRICK_TOOL_DIR", L"D:\\a & b"},
                                       {L"WENDRICK_TOOL_EXE", L"D:\\a & b\\TovrinWendrick.ex?"},
                                       {L"WENDRICK_PING", L"C:\\W\\System32\\ping.exe"}};
    EXPECT_EQ(variables, want);
}

TEST(FolderRemovalTest, ExeIsNamedWithAWildcardSoDelTakesOnlyAFile) {
    EXPECT_EQ(folder_removal::ExePattern(L"TovrinWendrick.exe"), L"TovrinWendrick.ex?");
    EXPECT_EQ(folder_removal::ExePattern(L"wendrick (1).exe"), L"wendrick (1).ex?");
    EXPECT_EQ(folder_removal::ExePattern(L"w"), L"?");
}

// A temporary folder under the system's temp folder, removed at the end whatever happened.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& leaf) {
        wchar_t buf[MAX_PATH];
        ::GetTempPathW(MAX_PATH, buf);
        std::wstring base = buf;
        if (!base.empty() && base.back() == L'\\') base.pop_back();
        // Process ids come again from run to run under Wine: the start's tick count keeps runs apart.
        static const std::wstring run =
            std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64());
        m_parent = base + L"\\wendrick-removal-" + run;
        ::CreateDirectoryW(m_parent.c_str(), nullptr);
        m_path = m_parent + L"\\" + leaf;
        ::CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~TempFolder() { RemoveTree(m_parent); }
    const std::wstring& Path() const { return m_path; }
    const std::wstring& Parent() const { return m_parent; }
    void AddFile(const std::wstring& name) const {
        HANDLE h = ::CreateFileW((m_path + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ::WriteFile(h, "x", 1, &written, nullptr);
        ::CloseHandle(h);
    }

    static void RemoveTree(const std::wstring& dir) {
        WIN32_FIND_DATAW d{};
        HANDLE f = ::FindFirstFileW((dir + L"\\*").c_str(), &d);
        if (f != INVALID_HANDLE_VALUE) {
            do {
                std::wstring n = d.cFileName;
                if (n == L"." || n == L"..") continue;
                std::wstring p = dir + L"\\" + n;
                if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(p);
                else ::DeleteFileW(p.c_str());
            } while (::FindNextFileW(f, &d));
            ::FindClose(f);
        }
        ::RemoveDirectoryW(dir.c_str());
    }

private:
    std::wstring m_parent;
    std::wstring m_path;
};

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(FolderRemovalTest, ListFolderSeesFilesAndFolders) {
    TempFolder t(L"list");
    t.AddFile(L"TovrinWendrick.exe");
    ::CreateDirectoryW((t.Path() + L"\\sub").c_str(), nullptr);
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(folder_removal::ListFolder(t.Path(), &entries));
    ASSERT_EQ(entries.size(), 2u);
    int dirs = 0;
    for (const auto& e : entries) dirs += e.isDirectory ? 1 : 0;
    EXPECT_EQ(dirs, 1);
    EXPECT_FALSE(folder_removal::ListFolder(t.Path() + L"\\missing", &entries));
}

// One run of the tool as the removal sees it: the folder held from its start, the removal
// started at the close, and the end of the run (the pipe's write end and the hold closed, as
// the system closes them when the process ends).
class ToolRun {
public:
    explicit ToolRun(const std::wstring& folder) : m_folder(HoldFolder(folder, true)) {}
    bool Held() const { return m_folder.Valid(); }
    bool Close(const std::wstring& exeName = kExe) {
        return folder_removal::StartFolderRemoval(m_folder.Get(), exeName, &m_end, &m_helper);
    }
    void End() {
        m_end.Reset();
        m_folder.Reset();
    }
    // Waits for the helper to end; a deadline only so that a broken removal fails the test.
    bool HelperEnded() const {
        return m_helper && ::WaitForSingleObject(m_helper.Get(), 120000) == WAIT_OBJECT_0;
    }
    bool HelperRunning() const { return m_helper && ::WaitForSingleObject(m_helper.Get(), 0) == WAIT_TIMEOUT; }

private:
    fw::UniqueFile m_folder;
    fw::UniqueHandle m_end;
    fw::UniqueHandle m_helper;
};

TEST(FolderRemovalTest, RemovesOwnFolderWithBlanksAndOperatorsInItsPath) {
    // Split at the operators, the command would miss the folder or remove "my" beside it.
    TempFolder t(L"my 100 & (x) ^ 工具 folder");
    TempFolder sibling(L"my");
    t.AddFile(L"TovrinWendrick.exe");
    t.AddFile(L"CorvaneFeedbackInformation.dll");
    t.AddFile(L"WifiHotspot.ps1");
    ToolRun run(t.Path());
    ASSERT_TRUE(run.Held());
    ASSERT_TRUE(run.Close());
    // Before the end every file but the exe is gone already, through its own handle; the exe
    // and the folder wait for the end.
    EXPECT_FALSE(Exists(t.Path() + L"\\CorvaneFeedbackInformation.dll"));
    EXPECT_FALSE(Exists(t.Path() + L"\\WifiHotspot.ps1"));
    EXPECT_TRUE(Exists(t.Path() + L"\\TovrinWendrick.exe"));
    EXPECT_TRUE(run.HelperRunning()) << "the helper did not wait for the end";
    run.End();
    ASSERT_TRUE(run.HelperEnded());
    EXPECT_FALSE(Exists(t.Path()));
    EXPECT_TRUE(Exists(sibling.Path()));
    EXPECT_TRUE(Exists(t.Parent()));
}

// While the run lasts and until the helper has left it, the folder cannot be renamed: a racer
// that renames it away and puts a link to a victim folder in its place never gets the chance
// to have the victim's files of our names deleted.
TEST(FolderRemovalTest, RenamedAwayAndReplacedByALinkAfterTheEndTheVictimStaysWhole) {
    TempFolder t(L"raced tool");
    TempFolder victim(L"victim");
    const wchar_t* const names[] = {L"TovrinWendrick.exe", L"CorvaneFeedbackInformation.dll", L"WifiHotspot.ps1"};
    for (const wchar_t* name : names) {
        t.AddFile(name);
        ASSERT_TRUE(testsupport::WriteBytes(victim.Path() + L"\\" + name, "victim's"));
    }
    ToolRun run(t.Path());
    ASSERT_TRUE(run.Held());
    ASSERT_TRUE(::MoveFileW(t.Path().c_str(), (t.Path() + L" away").c_str()) == FALSE) << "renamed while held";
    ASSERT_TRUE(run.Close());
    run.End();
    const std::wstring away = t.Path() + L" away";
    bool renamed = false;
    int tries = 0;
    // Until the helper has ended; once it has, there is nothing left to race.
    while (run.HelperRunning()) {
        ++tries;
        if (::MoveFileW(t.Path().c_str(), away.c_str())) {
            renamed = true;
            ASSERT_TRUE(testsupport::MakeSymlink(victim.Path(), t.Path(), true));
            break;
        }
    }
    ASSERT_TRUE(run.HelperEnded());
    if (renamed) testsupport::RemoveSymlink(t.Path());
    for (const wchar_t* name : names) {
        EXPECT_EQ(testsupport::ReadBytes(victim.Path() + L"\\" + name), "victim's") << testsupport::ToUtf8(name);
    }
    std::vector<FolderEntry> left;
    ASSERT_TRUE(folder_removal::ListFolder(victim.Path(), &left));
    EXPECT_EQ(left.size(), 3u);
    if (!renamed) {
        EXPECT_FALSE(Exists(t.Path())) << "untouched, the folder stayed";
    }
    RecordProperty("renameTries", tries);
}

// A program named like a system one in the interpreter's folder (the parent) or in our current
// folder would run with administrator rights in place of the interpreter or of ping.
TEST(FolderRemovalTest, ProgramsNamedLikeSystemOnesBesideTheFolderNeverRun) {
    TempFolder t(L"tool");
    TempFolder current(L"current");
    t.AddFile(L"TovrinWendrick.exe");
    testsupport::PlantedMarkers planted({t.Parent(), current.Path()});
    ASSERT_TRUE(planted.Ok());
    ToolRun run(t.Path());
    {
        testsupport::ScopedCurrentFolder inCurrent(current.Path());
        ASSERT_TRUE(run.Close());
    }
    run.End();
    ASSERT_TRUE(run.HelperEnded());
    EXPECT_FALSE(Exists(t.Path()));
    for (const std::wstring& ran : planted.Ran()) ADD_FAILURE() << "ran: " << testsupport::ToUtf8(ran);
}

// What comes into the folder between the check and the end is not ours: it stays, and so does
// the folder that holds it.
struct LateEntry {
    const char* name;
    const wchar_t* file;  // created (with its folders) before the end
};

class LateEntryTest : public ::testing::TestWithParam<LateEntry> {};

TEST_P(LateEntryTest, SurvivesWithTheFolderWhileOurFilesGo) {
    const LateEntry& c = GetParam();
    TempFolder t(L"late 100 & (x) 工具");
    const wchar_t* const ours[] = {L"TovrinWendrick.exe", L"CorvaneFeedbackInformation.dll", L"WifiHotspot.ps1"};
    for (const wchar_t* name : ours) t.AddFile(name);
    ToolRun run(t.Path());
    ASSERT_TRUE(run.Close());

    const std::wstring late = t.Path() + L"\\" + c.file;
    for (size_t slash = late.find(L'\\', t.Path().size() + 1); slash != std::wstring::npos;
         slash = late.find(L'\\', slash + 1)) {
        ASSERT_TRUE(::CreateDirectoryW(late.substr(0, slash).c_str(), nullptr));
    }
    ASSERT_TRUE(testsupport::WriteBytes(late, "keep me"));
    run.End();
    ASSERT_TRUE(run.HelperEnded());
    const std::wstring entry = std::wstring(c.file).substr(0, std::wstring(c.file).find(L'\\'));
    for (const wchar_t* name : ours) {
        if (entry != name) {
            EXPECT_FALSE(Exists(t.Path() + L"\\" + name)) << testsupport::ToUtf8(name);
        }
    }
    EXPECT_EQ(testsupport::ReadBytes(late), "keep me");
}

INSTANTIATE_TEST_SUITE_P(
    Wait, LateEntryTest,
    ::testing::Values(LateEntry{"File", L"我的文档.txt"}, LateEntry{"SubFolder", L"sub folder\\inside.txt"},
                      LateEntry{"FolderInPlaceOfOurScript", L"WifiHotspot.ps1\\inside.txt"},
                      // del takes the exe by a wildcard: a folder under the exe's name keeps what it holds.
                      LateEntry{"FolderNamedLikeTheExe", L"TovrinWendrick.exa\\inside.txt"}),
    [](const ::testing::TestParamInfo<LateEntry>& info) { return info.param.name; });

// A link, a folder or a second name where one of our files was checked is never followed or
// deleted through: the folder stays, and what the link points to stays whole.
TEST(FolderRemovalTest, OwnFileThatIsALinkOrHasAnotherNameStaysWithTheFolder) {
    struct Case {
        const char* what;
        bool (*make)(const std::wstring& name, const std::wstring& target);
    } cases[] = {
        {"hard link", [](const std::wstring& n, const std::wstring& t) { return ::CreateHardLinkW(n.c_str(), t.c_str(), nullptr) != FALSE; }},
        {"symbolic link", [](const std::wstring& n, const std::wstring& t) { return testsupport::MakeSymlink(t, n, false); }},
    };
    for (const Case& c : cases) {
        TempFolder t(L"linked " + testsupport::FromUtf8(c.what));
        TempFolder elsewhere(L"elsewhere " + testsupport::FromUtf8(c.what));
        t.AddFile(L"TovrinWendrick.exe");
        const std::wstring target = elsewhere.Path() + L"\\keep.dll";
        ASSERT_TRUE(testsupport::WriteBytes(target, "keep me"));
        ASSERT_TRUE(c.make(t.Path() + L"\\CorvaneFeedbackInformation.dll", target)) << c.what;
        ToolRun run(t.Path());
        EXPECT_FALSE(run.Close()) << c.what;
        run.End();
        EXPECT_EQ(testsupport::ReadBytes(target), "keep me") << c.what;
        EXPECT_TRUE(Exists(t.Path() + L"\\TovrinWendrick.exe")) << c.what;
        testsupport::RemoveSymlink(t.Path() + L"\\CorvaneFeedbackInformation.dll");
    }
}

TEST(FolderRemovalTest, AFolderThatIsALinkIsNeverHeldNorRemoved) {
    TempFolder victim(L"victim");
    ASSERT_TRUE(testsupport::WriteBytes(victim.Path() + L"\\TovrinWendrick.exe", "victim's"));
    const std::wstring link = victim.Parent() + L"\\link to victim";
    ASSERT_TRUE(testsupport::MakeSymlink(victim.Path(), link, true));
    EXPECT_FALSE(HoldFolder(link, true).Valid());
    EXPECT_FALSE(folder_removal::StartFolderRemoval(nullptr, kExe, nullptr));
    EXPECT_EQ(testsupport::ReadBytes(victim.Path() + L"\\TovrinWendrick.exe"), "victim's");
    testsupport::RemoveSymlink(link);
}

TEST(FolderRemovalTest, SharedFolderIsLeftAlone) {
    TempFolder t(L"shared");
    t.AddFile(L"TovrinWendrick.exe");
    t.AddFile(L"WifiHotspot.ps1");
    t.AddFile(L"report.docx");
    ToolRun run(t.Path());
    EXPECT_FALSE(run.Close());
    run.End();
    EXPECT_TRUE(Exists(t.Path() + L"\\report.docx"));
    // Nothing of ours went either: the check comes before any deletion.
    EXPECT_TRUE(Exists(t.Path() + L"\\WifiHotspot.ps1"));
}

TEST(FolderRemovalTest, PathNamingAVariableIsLeftStandingAndSoIsTheFolderItWouldExpandTo) {
    testsupport::ScopedEnv decoyName(L"WENDRICK_TEST_DECOY", L"decoy");
    TempFolder t(L"e2e %WENDRICK_TEST_DECOY% tool");
    TempFolder decoy(L"e2e decoy tool");
    t.AddFile(L"TovrinWendrick.exe");
    decoy.AddFile(L"TovrinWendrick.exe");
    ToolRun run(t.Path());
    EXPECT_FALSE(run.Close());
    run.End();
    EXPECT_TRUE(Exists(t.Path()));
    EXPECT_TRUE(Exists(decoy.Path() + L"\\TovrinWendrick.exe"));
}

}  // namespace
