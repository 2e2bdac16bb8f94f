// What the file system calls a path: the forms a path is given in, the name a handle ends at,
// and what an open as itself shows of a link.
#include "system/PathIdentity.h"

#include <gtest/gtest.h>

#include <functional>

#include "system/Text.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

// One path and the three forms expected from it. The pointers refer to string literals, which live
// as long as the program, so copies of a case stay valid.
struct FormCase {
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    const wchar_t* path;
    const wchar_t* plain;     // WithoutLongPrefix
    const wchar_t* native;    // NativePathOf
    const wchar_t* onVolume;  // VolumeRelative
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class PathFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(PathFormTest, EveryPrefixIsReadOneWay) {
    const FormCase& c = GetParam();
    EXPECT_EQ(WithoutLongPrefix(c.path), c.plain);
    EXPECT_EQ(NativePathOf(c.path), c.native);
    // A drive letter is dropped, so C:\Tools\a gives \Tools\a, but server and share stay in the
    // result for a share. A drive root still gives a single backslash, not an empty string.
    EXPECT_EQ(VolumeRelative(c.path), c.onVolume);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PathFormTest,
    ::testing::Values(
        FormCase{"Drive", L"C:\\Tools\\a b.txt", L"C:\\Tools\\a b.txt", L"\\??\\C:\\Tools\\a b.txt", L"\\Tools\\a b.txt"},
        FormCase{"DriveRoot", L"C:\\", L"C:\\", L"\\??\\C:\\", L"\\"},
        FormCase{"OtherDrive", L"Z:\\tmp\\x", L"Z:\\tmp\\x", L"\\??\\Z:\\tmp\\x", L"\\tmp\\x"},
        FormCase{"LongDrive", L"\\\\?\\C:\\Tools\\a", L"C:\\Tools\\a", L"\\??\\C:\\Tools\\a", L"\\Tools\\a"},
        FormCase{"NativeDrive", L"\\??\\C:\\Tools\\a", L"C:\\Tools\\a", L"\\??\\C:\\Tools\\a", L"\\Tools\\a"},
        FormCase{"Share", L"\\\\server\\share\\a", L"\\\\server\\share\\a", L"\\??\\UNC\\server\\share\\a",
                 L"\\server\\share\\a"},
        FormCase{"LongShare", L"\\\\?\\UNC\\server\\share\\a", L"\\\\server\\share\\a",
                 L"\\??\\UNC\\server\\share\\a", L"\\server\\share\\a"},
        FormCase{"NativeShare", L"\\??\\UNC\\server\\share\\a", L"\\\\server\\share\\a",
                 L"\\??\\UNC\\server\\share\\a", L"\\server\\share\\a"}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST(FullPathOf, TakesARelativePathFromTheCurrentFolderAndDropsDots) {
    TempDir dir{L"full path"};
    wchar_t before[MAX_PATH] = {};
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, before), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(dir.Path().c_str()));
    // The result is kept and checked only after the old current folder is back. That folder
    // belongs to the whole process, and Windows will not remove a folder while it is a current
    // one. No folder `sub` is made, so sub\.. must cancel out in the text alone.
    const std::wstring full = FullPathOf(L"sub\\..\\log.txt");
    ::SetCurrentDirectoryW(before);
    EXPECT_TRUE(SameName(full, dir / L"log.txt")) << testsupport::ToUtf8(full);
    EXPECT_EQ(FullPathOf(L""), L"") << "what cannot be made full stays as it is";
}

// What lies at a name, made by each case from the file `file` and the folder `folder`.
struct NameCase {
    const char* name;
    // Returns false when the thing could not be made, which skips the case instead of failing it:
    // creating symbolic links can need a right that the account lacks.
    std::function<bool(const std::wstring& file, const std::wstring& folder, const std::wstring& at)> make;
    bool itself;  // the open shows what lies at the name, no link
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Each case starts with a file and a folder to copy or point at, and an unused third name, At(),
// where `make` puts its result.
class OpenAsItselfTest : public ::testing::TestWithParam<NameCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteBytes(File(), "the file"));
        ASSERT_TRUE(::CreateDirectoryW(Folder().c_str(), nullptr));
    }
    // The link itself goes first: the folder's removal must not reach what it points to.
    void TearDown() override {
        // TearDown also runs after a skipped body, so there may be no link at At() by now. The
        // other cases leave their file or folder to m_dir.
        if (!GetParam().itself) testsupport::RemoveSymlink(At());
    }
    std::wstring File() const { return m_dir / L"file.txt"; }
    std::wstring Folder() const { return m_dir / L"folder"; }
    std::wstring At() const { return m_dir / L"name 名字"; }

    TempDir m_dir{L"as itself"};
};

TEST_P(OpenAsItselfTest, ShowsALinkAsALinkAndEverythingElseAtItsOwnName) {
    const NameCase& c = GetParam();
    if (!c.make(File(), Folder(), At())) GTEST_SKIP() << "no " << c.name << " could be made here";
    const fw::UniqueFile opened = OpenAsItself(At(), FILE_READ_ATTRIBUTES);
    ASSERT_TRUE(opened);
    BY_HANDLE_FILE_INFORMATION info = {};
    ASSERT_TRUE(::GetFileInformationByHandle(opened.Get(), &info));
    // The attribute belongs to the link. An open that followed the link would show the attributes
    // of its target, without this bit.
    const bool showsLink = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Both halves are needed for a plain result: no link was opened, and the handle's own name is
    // the one asked for. For a link the first half is already false, so the whole is false as
    // c.itself expects.
    EXPECT_EQ(!showsLink && EndsAtItsOwnName(opened.Get(), At()), c.itself);
    if (c.itself) {
        // The expected folder is put in canonical form first, since a handle's final path can
        // spell a folder differently from the path it was opened by, for instance with long names
        // in place of short ones. The hard link case must end at this name and not at file.txt.
        EXPECT_TRUE(SameName(FinalPathOf(opened.Get()), CanonicalFolderPath(m_dir.Path()) + L"\\name 名字"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpenAsItselfTest,
    ::testing::Values(
        NameCase{"PlainFile", [](const std::wstring& f, const std::wstring&, const std::wstring& at) {
                     return ::CopyFileW(f.c_str(), at.c_str(), TRUE) != FALSE;
                 }, true},
        NameCase{"SecondNameOfAHardLink", [](const std::wstring& f, const std::wstring&, const std::wstring& at) {
                     return ::CreateHardLinkW(at.c_str(), f.c_str(), nullptr) != FALSE;
                 }, true},
        NameCase{"Folder", [](const std::wstring&, const std::wstring&, const std::wstring& at) {
                     return ::CreateDirectoryW(at.c_str(), nullptr) != FALSE;
                 }, true},
        NameCase{"LinkToAFile", [](const std::wstring& f, const std::wstring&, const std::wstring& at) {
                     return testsupport::MakeSymlink(f, at, false);
                 }, false},
        NameCase{"LinkToAFolder", [](const std::wstring&, const std::wstring& d, const std::wstring& at) {
                     return testsupport::MakeSymlink(d, at, true);
                 }, false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(OpenAsItself, NothingThereIsNoHandleAndSaysSo) {
    TempDir dir{L"as itself"};
    const fw::UniqueFile missing = OpenAsItself(dir / L"none.txt", FILE_READ_ATTRIBUTES);
    EXPECT_FALSE(missing);
    // Callers can tell a missing file from other failures only if the error of the failed open
    // survives until they read it, so no other system call belongs between the two.
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(EndsAtItsOwnName, OtherLettersAreTheSameNameAndAnotherNameIsNot) {
    TempDir dir{L"own name"};
    ASSERT_TRUE(testsupport::WriteBytes(dir / L"Script.ps1", "x"));
    ASSERT_TRUE(testsupport::WriteBytes(dir / L"Other.ps1", "y"));
    const fw::UniqueFile opened = OpenAsItself(dir / L"Script.ps1", FILE_READ_ATTRIBUTES);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(EndsAtItsOwnName(opened.Get(), dir / L"SCRIPT.PS1"));
    // Other.ps1 exists too, so the answer has to come from comparing names and not from whether
    // something lies there.
    EXPECT_FALSE(EndsAtItsOwnName(opened.Get(), dir / L"Other.ps1"));
    // The last part matches, but that alone is not enough.
    EXPECT_FALSE(EndsAtItsOwnName(opened.Get(), L"Script.ps1")) << "a name without its folder";
}

TEST(FinalPathOf, NamesAnOpenFolderWithoutPrefixAsItsVolumePathDoes) {
    TempDir dir{L"final 路径"};
    // The handle is opened on a folder here, so OpenAsItself has to accept folders as well as
    // files.
    const fw::UniqueFile folder = OpenAsItself(dir.Path(), FILE_READ_ATTRIBUTES);
    ASSERT_TRUE(folder);
    const std::wstring final = FinalPathOf(folder.Get());
    ASSERT_FALSE(final.empty());
    EXPECT_NE(final.compare(0, 2, L"\\\\"), 0) << testsupport::ToUtf8(final);
    EXPECT_TRUE(SameName(final, CanonicalFolderPath(dir.Path())));
    // The volume path has no drive: where the final path is C:\a, both sides are \a.
    EXPECT_TRUE(SameName(VolumePathOf(folder.Get()), VolumeRelative(final)));
    // With no usable handle, both functions return an empty string, which a caller has to test for
    // before using the name.
    EXPECT_EQ(FinalPathOf(INVALID_HANDLE_VALUE), L"");
    EXPECT_EQ(VolumePathOf(INVALID_HANDLE_VALUE), L"");
}

TEST(CanonicalFolderPath, EverySpellingOfAFolderIsOneName) {
    TempDir dir{L"canonical"};
    const std::wstring canonical = CanonicalFolderPath(dir.Path());
    ASSERT_FALSE(canonical.empty());
    // Without a closing backslash a caller can append \name directly, as the check in
    // OpenAsItselfTest does.
    EXPECT_NE(canonical.back(), L'\\');
    // A trailing backslash, dots through a folder `sub` that is never made, and a doubled
    // backslash. All must give exactly the same text, letter case included.
    for (const std::wstring& spelling : {dir.Path() + L"\\", dir.Path() + L"\\.\\sub\\..", dir.Path() + L"\\\\"}) {
        EXPECT_EQ(CanonicalFolderPath(spelling), canonical) << testsupport::ToUtf8(spelling);
    }
    // Dropping it would leave C:, which Windows reads as the current folder on that drive.
    EXPECT_EQ(CanonicalFolderPath(L"C:\\"), L"C:\\") << "a root keeps its backslash";
    // The trailing backslash goes in this case as well, though there is no folder to open.
    EXPECT_TRUE(SameName(CanonicalFolderPath(dir / L"missing\\"), dir / L"missing")) << "the full path when it cannot be opened";
}

// Attributes the file has before it is deleted; the expected result is the same for each set.
struct DeleteCase {
    const char* name;
    DWORD attributes;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteThroughHandleTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteThroughHandleTest, DeletesTheFileTheHandleIsOpenOn) {
    TempDir dir{L"delete"};
    const std::wstring file = dir / L"script.ps1";
    ASSERT_TRUE(testsupport::WriteBytes(file, "secret"));
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), GetParam().attributes));
    {
        // DELETE is the right to remove the file. Windows normally refuses to delete a read-only
        // file, so the handle also asks for the right to change its attributes.
        const fw::UniqueFile opened = OpenAsItself(file, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
        ASSERT_TRUE(opened);
        // The second argument is the file's current attributes, read by name while the handle is
        // open, so the read-only cases pass that bit in.
        EXPECT_TRUE(DeleteThroughHandle(opened.Get(), ::GetFileAttributesW(file.c_str())));
    }
    // Checked after the block has closed the handle, since a deleted file's name can remain until
    // the last handle to it is gone.
    EXPECT_FALSE(testsupport::Exists(file));
}

INSTANTIATE_TEST_SUITE_P(Attributes, DeleteThroughHandleTest,
                         ::testing::Values(DeleteCase{"Normal", FILE_ATTRIBUTE_NORMAL},
                                           DeleteCase{"ReadOnly", FILE_ATTRIBUTE_READONLY},
                                           DeleteCase{"ReadOnlyAndHidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST(DeleteThroughHandle, AHandleWithoutDeleteAccessDeletesNothing) {
    TempDir dir{L"delete"};
    const std::wstring file = dir / L"script.ps1";
    ASSERT_TRUE(testsupport::WriteBytes(file, "secret"));
    {
        // The same kind of open as in the test above, but without DELETE, so the rights of the
        // handle decide the outcome.
        const fw::UniqueFile opened = OpenAsItself(file, FILE_READ_ATTRIBUTES);
        ASSERT_TRUE(opened);
        EXPECT_FALSE(DeleteThroughHandle(opened.Get(), FILE_ATTRIBUTE_NORMAL));
    }
    // Checked after the handle is closed, when a deletion that had been marked on it would have
    // taken effect.
    EXPECT_TRUE(testsupport::Exists(file));
}

}  // namespace
