// The tool under test's folder and the feedback settings of a run, as the test build's library
// reads them back.
#include "tests/support/ToolUnderTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::Exists;
using testsupport::FileSha256;
using testsupport::TempDir;
using testsupport::ToUtf8;

// As the test build's library reads a setting.
std::wstring Setting(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    std::wstring value(1024, L'\0');
    const DWORD n = ::GetPrivateProfileStringW(section, key, L"<none>", &value[0], 1024, file.c_str());
    value.resize(n);
    return value;
}

struct SettingsCase {
    // Becomes part of the test's name too, where GoogleTest takes only letters, digits and
    // underscores, and no name twice.
    const char* name;
    tool::FeedbackSettings settings;
    const wchar_t* failInit;
    const wchar_t* newVersion;
    const wchar_t* noBrowser;
};

// GoogleTest finds this through the namespace of SettingsCase; without it a failure would print
// the bytes of the struct.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class FeedbackSettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(FeedbackSettingsFile, ReadsBackAsWritten) {
    const SettingsCase& c = GetParam();
    TempDir dir(L"设置 settings");
    const std::wstring file = dir / L"feedback settings.ini";
    ASSERT_TRUE(tool::WriteFeedbackSettings(c.settings, file));
    EXPECT_EQ(Setting(file, L"Test", L"FailInit"), c.failInit);
    EXPECT_EQ(Setting(file, L"Test", L"NewVersion"), c.newVersion);
    EXPECT_EQ(Setting(file, L"Test", L"NoBrowser"), c.noBrowser);
    const std::wstring record = c.settings.recordFile.empty() ? L"<none>" : c.settings.recordFile;
    EXPECT_EQ(ToUtf8(Setting(file, L"Test", L"RecordFile")), ToUtf8(record));
}

// Each switch is the opposite of its default, so the file must read 1, 1, 0 where the defaults
// read 0, 0, 1.
tool::FeedbackSettings AllOn() {
    tool::FeedbackSettings s;
    s.failInit = true;
    s.newVersion = true;
    s.noBrowser = false;
    return s;
}

tool::FeedbackSettings RecordingInto(const std::wstring& path) {
    tool::FeedbackSettings s;
    s.recordFile = path;
    return s;
}

// The record path also holds a semicolon and an equals sign, which must not cut the value short,
// and a character that takes two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Settings, FeedbackSettingsFile,
    ::testing::Values(SettingsCase{"Defaults", tool::FeedbackSettings(), L"0", L"0", L"1"},
                      SettingsCase{"SwitchesTurned", AllOn(), L"1", L"1", L"0"},
                      // Outside the system's code page too: the file is UTF-16.
                      SettingsCase{"RecordPathOfAnyCharacters",
                                   RecordingInto(L"C:\\工具 tool\\Zürich ;record=1 \xD83D\xDE00.txt"),
                                   L"0", L"0", L"1"}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// The extra text opens a section after its own header, and the switches must still be found under
// [Test].
TEST(FeedbackSettingsFile, ExtraLinesMakeSectionsOfTheirOwn) {
    TempDir dir(L"settings");
    const std::wstring file = dir / L"feedback settings.ini";
    tool::FeedbackSettings s;
    s.extra = L"[Update]\r\nLatest=1.0.21.1009\r\n";
    ASSERT_TRUE(tool::WriteFeedbackSettings(s, file));
    EXPECT_EQ(Setting(file, L"Update", L"Latest"), L"1.0.21.1009");
    EXPECT_EQ(Setting(file, L"Test", L"NoBrowser"), L"1");
}

// The second call must overwrite the entry the first one added; appending again would give three
// entries.
TEST(NameFeedbackSettings, AddsTheVariableOnceAndPointsItAtTheLastFile) {
    EnvironmentOverrides env = {{L"PATH", L"C:\\bin"}};
    tool::NameFeedbackSettings(&env, L"C:\\a.ini");
    tool::NameFeedbackSettings(&env, L"C:\\b.ini");
    ASSERT_EQ(env.size(), 2u);
    EXPECT_EQ(env[0].first, L"PATH");
    EXPECT_EQ(env[1].first, tool::kFeedbackSettingsVariable);
    EXPECT_EQ(ToUtf8(env[1].second), "C:\\b.ini");
}

// A stale folder from an earlier run, with a read-only file in it.
void PlantStaleFolder(const std::wstring& path) {
    // An ASSERT that fails in here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr));
    const std::wstring stale = path + L"\\stale.txt";
    ASSERT_TRUE(testsupport::WriteBytes(stale, "from an earlier run"));
    // Windows refuses to delete a read-only file, so laying out the folder has to get past the
    // attribute first.
    ASSERT_TRUE(::SetFileAttributesW(stale.c_str(), FILE_ATTRIBUTE_READONLY));
}

TEST(ToolFolder, LaysOutTheBuildAfreshWhereAnEarlierOneStood) {
    struct Case {
        tool::Build build;
        const char* name;
    };
    for (const Case& c : {Case{tool::Build::kTest, "test build"}, Case{tool::Build::kProduct, "product"}}) {
        SCOPED_TRACE(c.name);
        TempDir base(L"工具 folder");
        const std::wstring path = base / L"Wendrick 工具";
        PlantStaleFolder(path);
        {
            // Lives in this block only, so its destructor has run by the time the path is checked
            // to be gone, while base still stands.
            tool::Folder folder(path, c.build);
            ASSERT_TRUE(folder.Ok());
            EXPECT_FALSE(Exists(folder.File(L"stale.txt")));
            // Both builds use the same two file names, so only the contents show which one was
            // laid out.
            EXPECT_EQ(FileSha256(folder.Exe()), FileSha256(tool::BuiltExe(c.build)));
            EXPECT_EQ(FileSha256(folder.FeedbackDll()), FileSha256(tool::BuiltFeedbackDll(c.build)));
            // A test may leave the folder and its files read-only; the folder goes all the same.
            ASSERT_TRUE(::SetFileAttributesW(folder.Exe().c_str(), FILE_ATTRIBUTE_READONLY));
            ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        EXPECT_FALSE(Exists(path));
    }
}

TEST(ToolFolder, ReplaceSwapsTheExeAndTheLibrary) {
    TempDir base(L"folder");
    const std::wstring other = base / L"other";
    ASSERT_TRUE(::CreateDirectoryW(other.c_str(), nullptr));
    ASSERT_TRUE(testsupport::WriteBytes(other + L"\\a.exe", "exe"));
    ASSERT_TRUE(testsupport::WriteBytes(other + L"\\a.dll", "dll"));
    tool::Folder folder(base / L"tool");
    ASSERT_TRUE(folder.Ok());
    // The sources are called a.exe and a.dll, but the results are read under the tool's own names,
    // so the copies must take those.
    ASSERT_TRUE(folder.Replace(other + L"\\a.exe", other + L"\\a.dll"));
    EXPECT_EQ(testsupport::ReadBytes(folder.Exe()), "exe");
    EXPECT_EQ(testsupport::ReadBytes(folder.FeedbackDll()), "dll");
    EXPECT_TRUE(folder.RemoveFeedbackDll());
    EXPECT_FALSE(Exists(folder.FeedbackDll()));
}

}  // namespace
