// Which folders the tool removes at exit, and the real removal through the command interpreter.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/FolderRemoval.h"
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
        {L"\\\\server\\share\\Wendrick", true},
    };
    for (const auto& c : cases) EXPECT_EQ(MayRemoveFolder(c.path, ours, kExe), c.remove) << std::string(c.path, c.path + wcslen(c.path));
}

TEST(FolderRemovalTest, ParentFolder) {
    EXPECT_EQ(folder_removal::ParentFolder(L"C:\\Tools\\Wendrick"), L"C:\\Tools");
    EXPECT_EQ(folder_removal::ParentFolder(L"C:\\Wendrick"), L"C:\\");
    EXPECT_EQ(folder_removal::ParentFolder(L"\\\\srv\\share\\W"), L"\\\\srv\\share\\");
    EXPECT_EQ(folder_removal::ParentFolder(L"C:\\"), L"");
    EXPECT_EQ(folder_removal::ParentFolder(L"relative"), L"");
}

TEST(FolderRemovalTest, CommandNamesEveryPathOnlyThroughItsVariable) {
    EXPECT_EQ(folder_removal::RemovalCommand(L"C:\\Windows\\System32\\timeout.exe", 2),
              L"\"\"C:\\Windows\\System32\\timeout.exe\" /t 3 /nobreak"
              L" & (if not exist \"%WENDRICK_TOOL_FILE1%\\*\" del /f /q /a \"%WENDRICK_TOOL_FILE1%\")"
              L" & (if not exist \"%WENDRICK_TOOL_FILE2%\\*\" del /f /q /a \"%WENDRICK_TOOL_FILE2%\")"
              L" & rmdir \"%WENDRICK_TOOL_DIR%\"\"");
    const EnvironmentOverrides variables =
        folder_removal::RemovalVariables(L"D:\\a & b", Files({L"TovrinWendrick.exe", L"WifiHotspot.ps1"}));
    const EnvironmentOverrides expected = {{L"WENDRICK_TOOL_DIR", L"D:\\a & b"},
                                           {L"WENDRICK_TOOL_FILE1", L"D:\\a & b\\TovrinWendrick.exe"},
                                           {L"WENDRICK_TOOL_FILE2", L"D:\\a & b\\WifiHotspot.ps1"}};
    EXPECT_EQ(variables, expected);
}

// A temporary folder under the system's temp folder, removed at the end whatever happened.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& leaf) {
        wchar_t buf[MAX_PATH];
        ::GetTempPathW(MAX_PATH, buf);
        std::wstring base = buf;
        if (!base.empty() && base.back() == L'\\') base.pop_back();
        m_parent = base + L"\\wendrick-removal-" + std::to_wstring(::GetCurrentProcessId());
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

bool WaitGone(const std::wstring& path, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 200) {
        if (!Exists(path)) return true;
        ::Sleep(200);
    }
    return !Exists(path);
}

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

TEST(FolderRemovalTest, RemovesOwnFolderWithBlanksAndOperatorsInItsPath) {
    // Split at the operators, the command would miss the folder or remove "my" beside it.
    TempFolder t(L"my 100 & (x) ^ 工具 folder");
    TempFolder sibling(L"my");
    t.AddFile(L"TovrinWendrick.exe");
    t.AddFile(L"CorvaneFeedbackInformation.dll");
    t.AddFile(L"WifiHotspot.ps1");
    ASSERT_TRUE(folder_removal::StartFolderRemoval(t.Path(), kExe));
    EXPECT_TRUE(WaitGone(t.Path(), 20000));
    EXPECT_TRUE(Exists(sibling.Path()));
    EXPECT_TRUE(Exists(t.Parent()));
}

// A program named like a system one in the interpreter's folder (the parent) or in our current
// folder would run with administrator rights in place of the interpreter or of timeout.
TEST(FolderRemovalTest, ProgramsNamedLikeSystemOnesBesideTheFolderNeverRun) {
    TempFolder t(L"tool");
    TempFolder current(L"current");
    t.AddFile(L"TovrinWendrick.exe");
    testsupport::PlantedMarkers planted({t.Parent(), current.Path()});
    ASSERT_TRUE(planted.Ok());
    wchar_t old[MAX_PATH * 4] = {};
    ::GetCurrentDirectoryW(MAX_PATH * 4, old);
    ASSERT_TRUE(::SetCurrentDirectoryW(current.Path().c_str()));
    const bool started = folder_removal::StartFolderRemoval(t.Path(), kExe);
    ::SetCurrentDirectoryW(old);
    ASSERT_TRUE(started);
    EXPECT_TRUE(WaitGone(t.Path(), 20000));
    for (const std::wstring& ran : planted.Ran()) ADD_FAILURE() << "ran: " << testsupport::ToUtf8(ran);
}

// What comes into the folder during the wait is not ours: it stays, and so does the folder.
struct LateEntry {
    const char* name;
    const wchar_t* file;    // created (with its folders) during the wait
    const wchar_t* before;  // one of our files removed first, or nullptr
};

class LateEntryTest : public ::testing::TestWithParam<LateEntry> {};

TEST_P(LateEntryTest, SurvivesWithTheFolderWhileOurFilesGo) {
    const LateEntry& c = GetParam();
    TempFolder t(L"late 100 & (x) 工具");
    const wchar_t* const ours[] = {L"TovrinWendrick.exe", L"CorvaneFeedbackInformation.dll", L"WifiHotspot.ps1"};
    for (const wchar_t* name : ours) t.AddFile(name);
    ASSERT_TRUE(folder_removal::StartFolderRemoval(t.Path(), kExe));

    if (c.before) ASSERT_TRUE(::DeleteFileW((t.Path() + L"\\" + c.before).c_str()));
    const std::wstring late = t.Path() + L"\\" + c.file;
    for (size_t slash = late.find(L'\\', t.Path().size() + 1); slash != std::wstring::npos;
         slash = late.find(L'\\', slash + 1)) {
        ::CreateDirectoryW(late.substr(0, slash).c_str(), nullptr);
    }
    ASSERT_TRUE(testsupport::WriteBytes(late, "keep me"));

    EXPECT_TRUE(WaitGone(t.Path() + L"\\TovrinWendrick.exe", 20000)) << "the removal did not run";
    ::Sleep(1500);
    for (const wchar_t* name : ours) {
        if (c.before && std::wstring(name) == c.before) continue;
        EXPECT_FALSE(Exists(t.Path() + L"\\" + name)) << testsupport::ToUtf8(name);
    }
    EXPECT_EQ(testsupport::ReadBytes(late), "keep me");
}

INSTANTIATE_TEST_SUITE_P(
    Wait, LateEntryTest,
    ::testing::Values(LateEntry{"File", L"我的文档.txt", nullptr},
                      LateEntry{"SubFolder", L"sub folder\\inside.txt", nullptr},
                      LateEntry{"FolderInPlaceOfOurScript", L"WifiHotspot.ps1\\inside.txt", L"WifiHotspot.ps1"}),
    [](const ::testing::TestParamInfo<LateEntry>& info) { return info.param.name; });

TEST(FolderRemovalTest, SharedFolderIsLeftAlone) {
    TempFolder t(L"shared");
    t.AddFile(L"TovrinWendrick.exe");
    t.AddFile(L"report.docx");
    EXPECT_FALSE(folder_removal::StartFolderRemoval(t.Path(), kExe));
    ::Sleep(300);
    EXPECT_TRUE(Exists(t.Path() + L"\\report.docx"));
}

TEST(FolderRemovalTest, PathNamingAVariableIsLeftStandingAndSoIsTheFolderItWouldExpandTo) {
    ::SetEnvironmentVariableW(L"WENDRICK_TEST_DECOY", L"decoy");
    TempFolder t(L"e2e %WENDRICK_TEST_DECOY% tool");
    TempFolder decoy(L"e2e decoy tool");
    t.AddFile(L"TovrinWendrick.exe");
    decoy.AddFile(L"TovrinWendrick.exe");
    EXPECT_FALSE(folder_removal::StartFolderRemoval(t.Path(), kExe));
    ::Sleep(1500);
    EXPECT_TRUE(Exists(t.Path()));
    EXPECT_TRUE(Exists(decoy.Path() + L"\\TovrinWendrick.exe"));
    ::SetEnvironmentVariableW(L"WENDRICK_TEST_DECOY", nullptr);
}

}  // namespace
