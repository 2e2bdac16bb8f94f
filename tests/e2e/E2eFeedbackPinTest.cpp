// The product's exe loads only the feedback library built with it, and that library takes no
// settings from anything the user can write: a library under its name that differs by a byte,
// or is another library altogether, ends the start as a failed load before its code runs; the
// real one starts the tool whatever settings lie beside it or are named in the environment.
#include "tests/e2e/E2eFixture.h"

#include <shlobj.h>

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

const wchar_t kLibrary[] = L"CorvaneFeedbackInformation.dll";

// Where earlier builds of the library kept their record of every call.
std::wstring CommonRecordFolder() {
    wchar_t common[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_APPDATA, TRUE)) return std::wstring();
    return std::wstring(common) + L"\\Corvane";
}

struct Planted {
    const char* name;
    bool (*plant)(ToolFolder& folder);  // puts a library under the real one's name
};

bool PlantMarker(ToolFolder& f) {
    return ::CopyFileW(BuiltMarkerDll().c_str(), f.File(kLibrary).c_str(), FALSE) != 0;
}
bool AppendOneByte(ToolFolder& f) {
    return testsupport::WriteBytes(f.File(kLibrary), testsupport::ReadBytes(f.File(kLibrary)) + std::string(1, '\0'));
}
// Our own library, but the test build with its hooks: not the one the product was built with.
bool PlantTestBuild(ToolFolder& f) {
    return ::CopyFileW(BuiltFeedbackDll().c_str(), f.File(kLibrary).c_str(), FALSE) != 0;
}

class RefusedLibraryTest : public ToolTest, public ::testing::WithParamInterface<Planted> {};

TEST_P(RefusedLibraryTest, EndsTheStartAsAFailedLoadWithoutRunningIt) {
    ASSERT_NO_FATAL_FAILURE(UseProductBuild());
    ASSERT_TRUE(GetParam().plant(Folder()));
    ASSERT_TRUE(StartTool());

    HWND prompt = WaitPrompt(20000);
    ASSERT_TRUE(prompt != nullptr) << "no prompt: the tool took the library";
    EXPECT_EQ(U8(PromptText(prompt)), U8(L"工具初始化失败"));
    EXPECT_TRUE(FindContentWith(Tool().Id(), IDC_BTN_CREATE) == nullptr);
    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));
    EXPECT_EQ(WaitExitCode(), 0);
    EXPECT_TRUE(LogHas(L"加载反馈DLL失败")) << "log: " << U8(LogFilePath());
    EXPECT_FALSE(testsupport::Exists(Folder().File(std::wstring(kLibrary) + L".ran")))
        << "the planted library's start-up code ran in the tool";
}

INSTANTIATE_TEST_SUITE_P(Pin, RefusedLibraryTest,
                         ::testing::Values(Planted{"MarkerUnderItsName", &PlantMarker},
                                           Planted{"RealOneWithAByteAppended", &AppendOneByte},
                                           Planted{"TestBuildOfOurLibrary", &PlantTestBuild}),
                         [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

using ProductLibraryTest = ToolTest;

// A settings file beside the tool and one named in its environment both switch the start to
// failing; the product's library reads neither, keeps no record, and stays unchangeable while loaded.
TEST_F(ProductLibraryTest, LoadsAndTakesNoSettingsFromTheFolderOrTheEnvironment) {
    ASSERT_NO_FATAL_FAILURE(UseProductBuild());
    testsupport::RemoveTree(CommonRecordFolder());
    const std::string failing = "[Test]\r\nFailInit=1\r\nNewVersion=1\r\nRecordFile=" +
                                U8(WorkFile(L"product calls.txt")) + "\r\n";
    ASSERT_TRUE(testsupport::WriteBytes(Folder().File(L"CorvaneFeedbackInformation.ini"), failing));
    Feedback().failInit = true;
    Feedback().newVersion = true;
    ASSERT_TRUE(StartTool());

    const DWORD pid = Tool().Id();
    HWND main = WaitForWindow([&] { return FindContentWith(pid, IDC_BTN_CREATE); }, 20000);
    ASSERT_TRUE(main != nullptr) << "the product's library took a test switch: " << U8(TakePrompt(1000));
    EXPECT_TRUE(LogMessages().empty());
    EXPECT_FALSE(testsupport::Exists(WorkFile(L"product calls.txt")));
    EXPECT_TRUE(LibraryCalls().empty()) << "the library recorded calls where the environment said";
    EXPECT_FALSE(testsupport::Exists(CommonRecordFolder())) << "the library keeps a record in the common folder";
    EXPECT_EQ(ListNames(Folder().Path()),
              (std::vector<std::wstring>{L"CorvaneFeedbackInformation.dll", L"CorvaneFeedbackInformation.ini",
                                         L"TovrinWendrick.exe"}));

    // Held while loaded: no one may put another library in its place.
    EXPECT_FALSE(::DeleteFileW(Folder().File(kLibrary).c_str()));
    EXPECT_FALSE(testsupport::WriteBytes(Folder().File(kLibrary), "MZ"));
    EXPECT_TRUE(Tool().Running());
}

}  // namespace
}  // namespace e2e
