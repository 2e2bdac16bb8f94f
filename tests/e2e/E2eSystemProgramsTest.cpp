// The programs the tool starts with administrator rights (the command interpreter, PowerShell
// and timeout) come from the system folder only: programs of those names planted in the tool's
// folder, in its parent and in the current folder of a tool started from there never run,
// neither during a creation nor at the folder removal.
#include "tests/e2e/E2eFixture.h"

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

struct Planting {
    const char* name;
    const wchar_t* folderName;  // of the tool's folder, inside a parent of the test's own
    bool inToolFolder;          // markers there too, which then keep the folder at the end
};

const Planting kPlantings[] = {
    {"ToolFolderAndParent", L"Wendrick 工具 e2e", true},
    // cmd then works in the tool's folder, so a bare "powershell" would be looked up there.
    {"ToolFolderNamedWithOperators", L"e2e & (工具)", true},
    {"ParentOnly", L"Wendrick 工具 e2e", false},
};

class SystemProgramsTest : public ToolTest, public ::testing::WithParamInterface<Planting> {};

TEST_P(SystemProgramsTest, ProgramsNamedLikeSystemOnesNeverRun) {
    const Planting& p = GetParam();
    const std::wstring parentName = L"planted " + std::to_wstring(::GetCurrentProcessId()) + L" " + testsupport::FromUtf8(p.name);
    const std::wstring parent = TempRoot() + L"\\" + parentName;
    testsupport::RemoveTree(parent);
    ASSERT_TRUE(::CreateDirectoryW(parent.c_str(), nullptr));
    struct RemoveParent {
        std::wstring path;
        ~RemoveParent() { testsupport::RemoveTree(path); }
    } removeParent{parent};
    UseFolderNamed(parentName + L"\\" + p.folderName);

    // The tool starts with its parent as current folder.
    std::vector<std::wstring> folders = {parent};
    if (p.inToolFolder) folders.push_back(Folder().Path());
    testsupport::PlantedMarkers planted(folders);
    ASSERT_TRUE(planted.Ok());

    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点成功"));
    EXPECT_EQ(PowerShellCalls().size(), 1u) << "the system's PowerShell did not run";

    ASSERT_NO_FATAL_FAILURE(CloseAsSolved(main));
    if (p.inToolFolder) {
        ::Sleep(6000);
        EXPECT_TRUE(FolderExists(Folder().Path())) << "a folder with foreign programs in it was removed";
    } else {
        EXPECT_TRUE(WaitUntil([&] { return !FolderExists(Folder().Path()); }, kFolderGoneMs)) << "the tool's folder stayed";
        ::Sleep(1000);
    }
    for (const std::wstring& ran : planted.Ran()) ADD_FAILURE() << "a planted program ran: " << U8(ran);
}

INSTANTIATE_TEST_SUITE_P(Planted, SystemProgramsTest, ::testing::ValuesIn(kPlantings),
                         [](const ::testing::TestParamInfo<Planting>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
