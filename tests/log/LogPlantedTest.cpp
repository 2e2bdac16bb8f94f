// What someone else may have put at the log's place before the tool writes: links, hard
// links and folders of other owners get no record, and nothing they point to is written,
// moved or replaced.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Handle.h"
#include "framework/Wine.h"
#include "log/LogFolder.h"
#include "log/LogSave.h"
#include "log/LogSaveCloseFile.h"
#include "tests/support/LogRecords.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

DWORD LinkCount(const std::wstring& path) {
    fw::UniqueFile file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                      FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!file || !::GetFileInformationByHandle(file.Get(), &info)) return 0;
    return info.nNumberOfLinks;
}

const size_t kBigBytes = 7 * 1024 * 1024;  // over the size limit, as a system library may be

class LogPlantedTest : public ::testing::Test {
protected:
    std::wstring ToolLog() const { return m_base / L"ToolLog"; }
    std::wstring Log() const { return m_base / L"ToolLog\\Wendrick.txt"; }
    std::wstring Decoy() const { return m_base / L"system32\\library.dll"; }
    void SetUp() override {
        ASSERT_TRUE(::CreateDirectoryW((m_base / L"system32").c_str(), nullptr));
        m_decoyBytes = "MZ decoy";
    }
    void MakeDecoy(size_t bytes = 0) {
        if (bytes) m_decoyBytes = std::string(bytes, 'd');
        ASSERT_TRUE(WriteBytes(Decoy(), m_decoyBytes));
    }
    void TearDown() override {
        if (!Exists(Decoy())) WriteBytes(Decoy(), "");
        for (const auto& link : m_links) RemoveSymlink(link);
    }
    bool Link(const std::wstring& target, const std::wstring& link, bool folder = false) {
        m_links.push_back(link);
        return MakeSymlink(target, link, folder);
    }
    void MakeToolLog() { ASSERT_TRUE(::CreateDirectoryW(ToolLog().c_str(), nullptr)); }
    // One record through the tool's facade, in its file (or dropped) when this returns.
    void WriteRecord() {
        CLogSave log(m_base.Path());
        log.WriteLog("planted", "Wendrick.txt", true);
        log.Flush();
    }
    void ExpectDecoyUntouched() {
        EXPECT_TRUE(Exists(Decoy())) << "the file a link points to was moved";
        EXPECT_TRUE(ReadBytes(Decoy()) == m_decoyBytes) << "the file a link points to was written";
        EXPECT_FALSE(Exists(ToolLog() + L"\\Wendrick.txtbak")) << "a link was rotated";
    }

    TempDir m_base{L"planted"};
    std::string m_decoyBytes;
    std::vector<std::wstring> m_links;  // removed before the folder goes
};

TEST_F(LogPlantedTest, LogThatLinksToAFileElsewhereGetsNoRecord) {
    MakeToolLog();
    MakeDecoy();
    ASSERT_TRUE(Link(Decoy(), Log()));
    WriteRecord();
    ExpectDecoyUntouched();
}

TEST_F(LogPlantedTest, LogThatLinksToABigFileNeitherMovesNorRewritesIt) {
    MakeToolLog();
    MakeDecoy(kBigBytes);
    ASSERT_TRUE(Link(Decoy(), Log()));
    WriteRecord();
    ExpectDecoyUntouched();
}

TEST_F(LogPlantedTest, LogThatLinksToAMissingFileDoesNotMakeIt) {
    MakeToolLog();
    MakeDecoy();
    ASSERT_TRUE(Link(Decoy(), Log()));
    ASSERT_TRUE(::DeleteFileW(Decoy().c_str()));
    WriteRecord();
    EXPECT_FALSE(Exists(Decoy()));
}

TEST_F(LogPlantedTest, HardLinkedLogGetsNoRecordAndIsNotRotated) {
    for (size_t bytes : {size_t(0), kBigBytes}) {
        SCOPED_TRACE(bytes);
        MakeToolLog();
        MakeDecoy(bytes);
        ASSERT_TRUE(::CreateHardLinkW(Log().c_str(), Decoy().c_str(), nullptr));
        WriteRecord();
        ExpectDecoyUntouched();
        EXPECT_EQ(LinkCount(Decoy()), 2u);
        RemoveTree(ToolLog());
    }
}

TEST_F(LogPlantedTest, ToolLogThatLinksToAnotherFolderGetsNoRecord) {
    ASSERT_TRUE(Link(m_base / L"system32", ToolLog(), true));
    WriteRecord();
    EXPECT_FALSE(Exists(m_base / L"system32\\Wendrick.txt"));
}

// The log is due for rotation, and its backup's name is a link: the backup stays as it is.
TEST_F(LogPlantedTest, BackupThatIsALinkIsNotReplaced) {
    MakeToolLog();
    MakeDecoy();
    ASSERT_TRUE(WriteBytes(Log(), std::string(CLogSaveCloseFile::kMaxFileBytes, 'f')));
    for (bool hard : {true, false}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        const std::wstring backup = ToolLog() + L"\\Wendrick.txtbak";
        if (!hard) ASSERT_TRUE(::DeleteFileW(backup.c_str()));
        ASSERT_TRUE(hard ? ::CreateHardLinkW(backup.c_str(), Decoy().c_str(), nullptr) != FALSE
                         : Link(Decoy(), backup));
        WriteRecord();
        EXPECT_EQ(ReadBytes(backup), m_decoyBytes);
        EXPECT_EQ(LinkCount(Decoy()), hard ? 2u : 1u);
        EXPECT_TRUE(Exists(Log())) << "the log was rotated onto the link";
        EXPECT_EQ(LogTexts(ReadBytes(Log()).substr(CLogSaveCloseFile::kMaxFileBytes)),
                  std::vector<std::string>(hard ? 1 : 2, "planted"));
    }
}

// ToolLog is the log folder of the maker's other tools too, some of them run without elevation:
// a folder or a log another account made is used as it is while each file passes the checks
// above, and a log is not taken over.
TEST_F(LogPlantedTest, FolderOrLogOfAnotherAccountTakesTheRecordAsItIs) {
    struct Case {
        const char* what;
        bool theirFolder;
        bool theirLog;
    } cases[] = {
        {"their folder", true, false},
        {"their folder and log", true, true},
        {"their log in a folder of ours", false, true},
    };
    const std::string theirs = "their own line\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeToolLog();
        if (c.theirLog) {
            ASSERT_TRUE(WriteBytes(Log(), theirs));
        }
        if ((c.theirFolder && !GiveToAnotherAccount(ToolLog())) || (c.theirLog && !GiveToAnotherAccount(Log()))) {
            GTEST_SKIP() << "this host does not let the test give a file to another account (Wine: root only)";
        }
        WriteRecord();
        const std::string bytes = ReadBytes(Log());
        const size_t before = c.theirLog ? theirs.size() : 0;
        EXPECT_EQ(bytes.substr(0, before), c.theirLog ? theirs : std::string());
        EXPECT_EQ(LogTexts(bytes.substr(before)), std::vector<std::string>{"planted"});
        EXPECT_EQ(OwnedByAnotherAccount(Log()), c.theirLog);
        RemoveTree(ToolLog());
    }
}

// An access list as ACEs, "type SID mask flags" in order, and whether it is protected.
struct AclShape {
    bool isProtected = false;
    std::vector<std::string> aces;
};

AclShape ShapeOf(PSECURITY_DESCRIPTOR sd) {
    AclShape shape;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(sd, &control, &revision);
    shape.isProtected = (control & SE_DACL_PROTECTED) != 0;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) || !present || !dacl) return shape;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace)) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        fw::UniqueLocal sid;
        ::ConvertSidToStringSidA(&allowed->SidStart, reinterpret_cast<LPSTR*>(sid.Put()));
        char text[160];
        snprintf(text, sizeof(text), "%d %s 0x%lx 0x%x", allowed->Header.AceType,
                 sid ? static_cast<const char*>(sid.Get()) : "?", static_cast<unsigned long>(allowed->Mask),
                 allowed->Header.AceFlags);
        shape.aces.push_back(text);
    }
    return shape;
}

AclShape ShapeOfList(const wchar_t* accessList) {
    fw::UniqueLocal sd;
    EXPECT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        accessList, SDDL_REVISION_1, reinterpret_cast<PSECURITY_DESCRIPTOR*>(sd.Put()), nullptr));
    return sd ? ShapeOf(sd.Get()) : AclShape();
}

struct ReadBack {
    AclShape shape;
    bool administratorsOwn = false;
    bool listsEveryone = false;
};

ReadBack ReadSecurity(const std::wstring& path) {
    ReadBack read;
    fw::UniqueLocal sd;
    PSID owner = nullptr;
    EXPECT_EQ(::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION |
                                      DACL_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                                      reinterpret_cast<PSECURITY_DESCRIPTOR*>(sd.Put())),
              static_cast<DWORD>(ERROR_SUCCESS))
        << ToUtf8(path);
    if (!sd) return read;
    read.shape = ShapeOf(sd.Get());
    read.administratorsOwn = owner && ::IsWellKnownSid(owner, WinBuiltinAdministratorsSid);
    for (const std::string& ace : read.shape.aces) {
        if (ace.find(" S-1-1-0 ") != std::string::npos) read.listsEveryone = true;
    }
    return read;
}

// Where the system keeps the list an object was made with, it reads back as made, owned by the
// Administrators (the tests run elevated on Windows). Wine keeps none: it derives a list from
// the Unix mode, so there the list the tool makes it with is judged as data.
void ExpectMadeWith(const std::wstring& path, const wchar_t* accessList, const std::vector<std::string>& aces) {
    SCOPED_TRACE(ToUtf8(path));
    const ReadBack read = ReadSecurity(path);
    if (fw::RunsUnderWine() && !read.shape.isProtected) {
        const AclShape made = ShapeOfList(accessList);
        EXPECT_TRUE(made.isProtected);
        EXPECT_EQ(made.aces, aces);
        return;
    }
    EXPECT_TRUE(read.shape.isProtected);
    EXPECT_EQ(read.shape.aces, aces);
    EXPECT_TRUE(read.administratorsOwn);
}

const std::vector<std::string> kFolderAces = {
    "0 S-1-5-18 0x1f01ff 0x3",      // SYSTEM: full control, of the folder and what is in it
    "0 S-1-5-32-544 0x1f01ff 0x3",  // Administrators: full control
    "0 S-1-3-0 0x1f01ff 0xb",       // CREATOR OWNER: full control of what one adds, not of the folder
    "0 S-1-5-32-545 0x1200a9 0x3",  // Users: read and traverse
    "0 S-1-5-32-545 0x6 0x0",       // Users: add files and folders, to this folder only
};

const std::vector<std::string> kLogFileAces = {
    "0 S-1-5-18 0x1f01ff 0x0",      // SYSTEM: full control
    "0 S-1-5-32-544 0x1f01ff 0x0",  // Administrators: full control
    "0 S-1-5-32-545 0x120089 0x0",  // Users: read
};

TEST(LogFolderSecurity, ToolLogIsMadeWithItsOwnProtectedList) {
    TempDir base(L"acl");
    CLogSave log(base.Path());
    ExpectMadeWith(base / L"ToolLog", wlog::kLogFolderAccessList, kFolderAces);
}

// The log folder of base after a log that was rotated once: the log and its backup.
std::wstring LogAndBackupIn(const TempDir& base) {
    {
        CLogSave log(base.Path());
        log.WriteLog(std::string(CLogSaveCloseFile::kMaxFileBytes, 'x'), "Wendrick.txt", true);  // rotated
        log.WriteLog("next", "Wendrick.txt", true);
    }
    return base / L"ToolLog\\";
}

// The folder lets users add files, which then inherit its list; the log and its backup (the
// same file, renamed) do not.
TEST(LogFolderSecurity, LogAndItsBackupAreMadeWithTheirOwnProtectedList) {
    TempDir base(L"acl");
    const std::wstring folder = LogAndBackupIn(base);
    ASSERT_TRUE(Exists(folder + L"Wendrick.txtbak"));
    for (const wchar_t* name : {L"Wendrick.txt", L"Wendrick.txtbak"}) {
        ExpectMadeWith(folder + name, wlog::kLogFileAccessList, kLogFileAces);
    }
}

// Wine does take a list into the Unix mode: a file made with the folder's defaults is readable
// by others and so lists Everyone; one made with the log's list does not.
TEST(LogFolderSecurity, UnderWineTheLogAndItsBackupAreNotReadableByOthers) {
    if (!fw::RunsUnderWine()) GTEST_SKIP() << "Windows keeps the list itself, read back in the test above";
    TempDir base(L"acl");
    const std::wstring folder = LogAndBackupIn(base);
    ASSERT_TRUE(Exists(folder + L"Wendrick.txtbak"));
    ASSERT_TRUE(WriteBytes(folder + L"beside.txt", "made with the defaults"));
    if (!ReadSecurity(folder + L"beside.txt").listsEveryone) {
        GTEST_SKIP() << "this Wine shows no trace of the list a file is made with";
    }
    for (const wchar_t* name : {L"Wendrick.txt", L"Wendrick.txtbak"}) {
        EXPECT_FALSE(ReadSecurity(folder + name).listsEveryone) << ToUtf8(name) << " was made without its list";
    }
}

// The owner is named where the token may name it, else left to the token; the caller reads
// make's own last error either way.
TEST(LogFolderSecurity, OwnerIsDroppedOnlyWhereTheTokenMayNotNameIt) {
    struct Case {
        const char* what;
        DWORD errorWithOwner;  // ERROR_SUCCESS: made
        DWORD errorWithout;
        std::vector<bool> ownersAsked;
        bool made;
        DWORD lastError;
    } cases[] = {
        {"made with the owner", ERROR_SUCCESS, ERROR_SUCCESS, {true}, true, ERROR_SUCCESS},
        {"owner refused", ERROR_INVALID_OWNER, ERROR_SUCCESS, {true, false}, true, ERROR_SUCCESS},
        {"owner refused, then exists", ERROR_INVALID_OWNER, ERROR_FILE_EXISTS, {true, false}, false,
         ERROR_FILE_EXISTS},
        {"exists", ERROR_FILE_EXISTS, ERROR_SUCCESS, {true}, false, ERROR_FILE_EXISTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> ownersAsked;
        const bool made = wlog::MakeWithAccessList(wlog::kLogFileAccessList, [&](SECURITY_ATTRIBUTES* attributes) {
            PSID owner = nullptr;
            BOOL defaulted = FALSE;
            EXPECT_TRUE(attributes && ::GetSecurityDescriptorOwner(attributes->lpSecurityDescriptor, &owner,
                                                                   &defaulted));
            ownersAsked.push_back(owner && ::IsWellKnownSid(owner, WinBuiltinAdministratorsSid));
            EXPECT_EQ(ShapeOf(attributes->lpSecurityDescriptor).aces, kLogFileAces);
            const DWORD error = ownersAsked.size() == 1 ? c.errorWithOwner : c.errorWithout;
            ::SetLastError(error);
            return error == ERROR_SUCCESS;
        });
        const DWORD lastError = ::GetLastError();
        EXPECT_EQ(ownersAsked, c.ownersAsked);
        EXPECT_EQ(made, c.made);
        if (!c.made) {
            EXPECT_EQ(lastError, c.lastError);
        }
    }
}

}  // namespace
