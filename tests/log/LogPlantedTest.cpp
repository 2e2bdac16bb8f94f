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

// Owners: the rule on its own, since Wine reports the user as every file's owner and keeps
// no owner that is set.
TEST(LogFolderOwner, OnlySystemAndAdministratorsOrTheMappedUser) {
    struct Case {
        const char* sid;
        const char* mapped;  // the user the file system reports for every file, if it does
        bool trusted;
    } cases[] = {
        {"S-1-5-18", nullptr, true},
        {"S-1-5-32-544", nullptr, true},
        {"S-1-5-32-545", nullptr, false},          // Users
        {"S-1-1-0", nullptr, false},               // Everyone
        {"S-1-5-11", nullptr, false},              // Authenticated Users
        {"S-1-5-21-1-2-3-1001", nullptr, false},   // a user, the tool's own included
        {"S-1-5-21-1-2-3-1001", "S-1-5-21-1-2-3-1001", true},
        {"S-1-5-21-1-2-3-1002", "S-1-5-21-1-2-3-1001", false},
        {"S-1-5-32-544", "S-1-5-21-1-2-3-1001", true},
    };
    for (const Case& c : cases) {
        PSID sid = nullptr, mapped = nullptr;
        ASSERT_TRUE(::ConvertStringSidToSidA(c.sid, &sid));
        if (c.mapped) ASSERT_TRUE(::ConvertStringSidToSidA(c.mapped, &mapped));
        EXPECT_EQ(wlog::IsTrustedOwner(sid, mapped), c.trusted) << c.sid << " / " << (c.mapped ? c.mapped : "-");
        ::LocalFree(sid);
        ::LocalFree(mapped);
    }
    EXPECT_FALSE(wlog::IsTrustedOwner(nullptr, nullptr));
}

// The access list of a folder, as ACEs: (SID, mask, flags) in order, and whether it is protected.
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
        LPSTR sid = nullptr;
        ::ConvertSidToStringSidA(&allowed->SidStart, &sid);
        char text[160];
        snprintf(text, sizeof(text), "%d %s 0x%lx 0x%x", allowed->Header.AceType, sid ? sid : "?",
                 static_cast<unsigned long>(allowed->Mask), allowed->Header.AceFlags);
        ::LocalFree(sid);
        shape.aces.push_back(text);
    }
    return shape;
}

const std::vector<std::string> kExpectedAces = {
    "0 S-1-5-18 0x1f01ff 0x3",      // SYSTEM: full control, for the folder and what is in it
    "0 S-1-5-32-544 0x1f01ff 0x3",  // Administrators: full control
    "0 S-1-5-32-545 0x120089 0x3",  // Users: read
};

TEST(LogFolderSecurity, ToolLogIsMadeWithItsOwnProtectedList) {
    TempDir base(L"acl");
    CLogSave log(base.Path());
    PSECURITY_DESCRIPTOR sd = nullptr;
    PSID owner = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW((base / L"ToolLog").c_str(), SE_FILE_OBJECT,
                                      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                                      nullptr, nullptr, &sd),
              static_cast<DWORD>(ERROR_SUCCESS));
    const AclShape shape = ShapeOf(sd);
    const bool administratorsOwn = ::IsWellKnownSid(owner, WinBuiltinAdministratorsSid) != FALSE;
    ::LocalFree(sd);
    if (fw::RunsUnderWine() && !shape.isProtected) {
        // Wine derives a file's list from its Unix mode and keeps none that is set: what is
        // left to read here is the list the folder was made with.
        PSECURITY_DESCRIPTOR made = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(wlog::kLogFolderSddl, SDDL_REVISION_1,
                                                                          &made, nullptr));
        const AclShape madeShape = ShapeOf(made);
        ::LocalFree(made);
        EXPECT_TRUE(madeShape.isProtected);
        EXPECT_EQ(madeShape.aces, kExpectedAces);
        return;
    }
    EXPECT_TRUE(shape.isProtected);
    EXPECT_EQ(shape.aces, kExpectedAces);
    EXPECT_TRUE(administratorsOwn);
}

}  // namespace
