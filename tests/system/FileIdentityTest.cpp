// One file under any of its names is one identity; another file, even with the same bytes, is
// another.
#include "system/FileIdentity.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <functional>

#include "framework/Handle.h"
#include "system/FileCheck.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

// Lowers the whole path, folders included, one wchar_t at a time.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// One way to put something at a second name, and whether both names must then give equal
// identities.
struct NameCase {
    const char* name;
    // Makes a second name at `other` for what lies at `file`, or something else there.
    std::function<bool(const std::wstring& file, const std::wstring& other)> make;
    bool same;
};

// GoogleTest finds this by overload when it prints a parameter; otherwise it would dump the bytes
// of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class FileIdentityTest : public ::testing::TestWithParam<NameCase> {
protected:
    TempDir m_dir{L"identity 工具"};
};

TEST_P(FileIdentityTest, OneFileIsOneIdentityUnderEveryName) {
    const std::wstring file = m_dir / L"Tool.exe";
    const std::wstring other = m_dir / L"Other.exe";
    ASSERT_TRUE(testsupport::WriteBytes(file, "MZ the tool"));
    // A false result means the second name was not set up, so the test stops before comparing
    // identities that would say nothing.
    ASSERT_TRUE(GetParam().make(file, other)) << "fixture";
    FileIdentity a, b;
    ASSERT_TRUE(IdentityOfPath(file, &a));
    ASSERT_TRUE(IdentityOfPath(other, &b));
    // Both files still exist here, so an identity cannot match merely because the system gave a
    // removed file's number to a new one.
    EXPECT_EQ(a == b, GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileIdentityTest,
    ::testing::Values(
        NameCase{"HardLink", [](const std::wstring& f, const std::wstring& o) {
                     return ::CreateHardLinkW(o.c_str(), f.c_str(), nullptr) != FALSE;
                 }, true},
        NameCase{"CopyWithTheSameBytes", [](const std::wstring& f, const std::wstring& o) {
                     return ::CopyFileW(f.c_str(), o.c_str(), TRUE) != FALSE;
                 }, false},
        NameCase{"FileReplacedUnderItsName", [](const std::wstring& f, const std::wstring& o) {
                     // The first file moves to `o` and a new one with the same bytes takes its old
                     // name. Neither name nor content may therefore decide the identity.
                     return ::MoveFileW(f.c_str(), o.c_str()) && testsupport::WriteBytes(f, "MZ the tool");
                 }, false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(FileIdentity, SpellingsOfOneNameAgreeAndNothingThereHasNone) {
    TempDir dir{L"identity"};
    const std::wstring file = dir / L"Tool.exe";
    ASSERT_TRUE(testsupport::WriteBytes(file, "MZ"));
    FileIdentity a, b;
    ASSERT_TRUE(IdentityOfPath(file, &a));
    // The file was created as Tool.exe; asking for it in lowercase relies on Windows finding names
    // without regard to case.
    ASSERT_TRUE(IdentityOfPath(Lower(file), &b));
    EXPECT_TRUE(a == b);
    // Failure is told by the return value, so `b` is not looked at afterwards.
    EXPECT_FALSE(IdentityOfPath(dir / L"Missing.exe", &b));
}

TEST(FileIdentityTest, DiffersBetweenFilesAndFailsOnAClosedHandle) {
    TempDir dir(L"identity");
    ASSERT_TRUE(testsupport::WriteBytes(dir / L"a", "same"));
    ASSERT_TRUE(testsupport::WriteBytes(dir / L"b", "same"));
    // Both handles stay open through the comparison, so the two files exist side by side while
    // their identities are read.
    fw::UniqueFile a(OpenHeldForReading(dir / L"a"));
    fw::UniqueFile b(OpenHeldForReading(dir / L"b"));
    FileIdentity ia;
    FileIdentity ib;
    ASSERT_TRUE(IdentityOfHandle(a.Get(), &ia));
    ASSERT_TRUE(IdentityOfHandle(b.Get(), &ib));
    EXPECT_NE(ia, ib);
    // INVALID_HANDLE_VALUE is what CreateFileW returns on failure, so an open that failed must end
    // in false here and not in an identity.
    EXPECT_FALSE(IdentityOfHandle(INVALID_HANDLE_VALUE, &ia));
}

}  // namespace
