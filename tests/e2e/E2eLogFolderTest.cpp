// What stands at the log's place before the tool starts: through links planted there a failed
// creation's record reaches no file or folder they point to; a ToolLog another account made
// (a sibling tool run without elevation) gets the record and stays as it was.
#include "tests/e2e/E2eFixture.h"

#include <string>

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

using testsupport::Exists;
using testsupport::GiveToAnotherAccount;
using testsupport::OwnedByAnotherAccount;
using testsupport::MakeSymlink;
using testsupport::ReadBytes;
using testsupport::RemoveSymlink;
using testsupport::RemoveTree;
using testsupport::WriteBytes;

enum class Planted {
    kLogLinksToAFile,                // ToolLog\Wendrick.txt -> a file in the system folder
    kToolLogLinksToAnEmptyFolder,    // ToolLog -> a folder elsewhere
    kToolLogLinksToAFolderWithALog,  // ToolLog -> a folder elsewhere that holds a Wendrick.txt
};

const char kDecoyBytes[] = "MZ decoy: not the tool's log\r\n";

std::wstring FolderOf(const std::wstring& file) { return file.substr(0, file.rfind(L'\\')); }

std::wstring SystemFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetSystemDirectoryW(path, MAX_PATH);
    return path;
}

// A case of its own at the log's place: whatever the prefix holds there stands aside for the
// case and comes back after it.
class LogPlaceTest : public ToolTest {
protected:
    void SetToolLogAside() {
        m_toolLog = FolderOf(LogFilePath());
        m_aside = m_toolLog + L" aside " + std::to_wstring(::GetCurrentProcessId());
        if (FolderExists(m_toolLog) || Exists(m_toolLog)) {
            ASSERT_TRUE(::MoveFileW(m_toolLog.c_str(), m_aside.c_str()));
            m_movedAside = true;
        }
    }
    // After the tool is gone, and after any link in the log's place is.
    void RestoreToolLog() {
        RemoveTree(m_toolLog);
        if (m_movedAside) {
            EXPECT_TRUE(::MoveFileW(m_aside.c_str(), m_toolLog.c_str())) << "the prefix's ToolLog";
        }
    }

    std::wstring m_toolLog;  // the log's folder
    std::wstring m_aside;    // what stood there before the case
    bool m_movedAside = false;
};

class PlantedLogTest : public LogPlaceTest, public ::testing::WithParamInterface<Planted> {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        const std::wstring id = std::to_wstring(::GetCurrentProcessId());
        SetToolLogAside();
        m_elsewhere = TempRoot() + L"\\linked ToolLog " + id;
        RemoveTree(m_elsewhere);
        ASSERT_TRUE(::CreateDirectoryW(m_elsewhere.c_str(), nullptr));

        if (GetParam() == Planted::kLogLinksToAFile) {
            m_decoy = SystemFolder() + L"\\wendrick e2e decoy " + id + L".dll";
            ASSERT_TRUE(WriteBytes(m_decoy, kDecoyBytes));
            ASSERT_TRUE(::CreateDirectoryW(m_toolLog.c_str(), nullptr));
            Link(m_decoy, LogFilePath(), false);
        } else {
            if (GetParam() == Planted::kToolLogLinksToAFolderWithALog) {
                m_decoy = m_elsewhere + L"\\Wendrick.txt";
                ASSERT_TRUE(WriteBytes(m_decoy, kDecoyBytes));
            }
            Link(m_elsewhere, m_toolLog, true);
        }
    }

    void TearDown() override {
        ToolTest::TearDown();  // the tool is gone before its log folder is
        // The links first: removing a tree through a link to a folder would empty that folder.
        for (const std::wstring& link : m_links) RemoveSymlink(link);
        RestoreToolLog();
        RemoveTree(m_elsewhere);
        if (!m_decoy.empty()) ::DeleteFileW(m_decoy.c_str());
    }

    void Link(const std::wstring& target, const std::wstring& link, bool folder) {
        m_links.push_back(link);
        ASSERT_TRUE(MakeSymlink(target, link, folder)) << U8(link);
    }

    void ExpectNothingWrittenThroughTheLinks() {
        if (!m_decoy.empty()) {
            EXPECT_TRUE(Exists(m_decoy)) << "the file a link points to was moved";
            EXPECT_EQ(ReadBytes(m_decoy), kDecoyBytes) << "the file a link points to was written";
        }
        EXPECT_EQ(ListNames(m_elsewhere).size(), GetParam() == Planted::kToolLogLinksToAFolderWithALog ? 1u : 0u)
            << "something was made in the folder the log's folder links to";
        EXPECT_FALSE(Exists(m_elsewhere + L"\\Wendrick.txtbak"));
        EXPECT_FALSE(Exists(m_decoy + L"bak")) << "the file a link points to was rotated";
    }

    std::wstring m_elsewhere;  // the folder ToolLog links to
    std::wstring m_decoy;      // a file with known bytes a link leads to
    std::vector<std::wstring> m_links;
};

TEST_P(PlantedLogTest, FailureIsReportedAndItsRecordGoesThroughNoLink) {
    SetPowerShellOutput(kOutputNoStatus);
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点失败"));
    ::Sleep(1000);  // the writer's thread has had its turn with the record
    EXPECT_TRUE(Tool().Running());
    ExpectNothingWrittenThroughTheLinks();

    // With the links gone the same failure is recorded: the first one did reach the writer.
    // The tool makes its folder only at start-up, so a plain one stands in for the link.
    for (const std::wstring& link : m_links) RemoveSymlink(link);
    m_links.clear();
    if (GetParam() != Planted::kLogLinksToAFile) {
        ASSERT_TRUE(::CreateDirectoryW(m_toolLog.c_str(), nullptr));
    }
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点失败"));
    EXPECT_TRUE(WaitUntil([&] { return LogHas(L"创建WIFI热点文件失败"); }, 3000)) << "no record in the log once it is clean";
    ExpectNothingWrittenThroughTheLinks();
}

INSTANTIATE_TEST_SUITE_P(LogFolder, PlantedLogTest,
                         ::testing::Values(Planted::kLogLinksToAFile, Planted::kToolLogLinksToAnEmptyFolder,
                                           Planted::kToolLogLinksToAFolderWithALog),
                         [](const ::testing::TestParamInfo<Planted>& info) {
                             switch (info.param) {
                                 case Planted::kLogLinksToAFile: return "LogLinksToAFile";
                                 case Planted::kToolLogLinksToAnEmptyFolder: return "ToolLogLinksToAnEmptyFolder";
                                 default: return "ToolLogLinksToAFolderWithALog";
                             }
                         });

const char kSiblingBytes[] = "a sibling tool's own record\r\n";

// ToolLog made before the start by another account, holding that account's own log.
class SharedToolLogTest : public LogPlaceTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        SetToolLogAside();
        ASSERT_TRUE(::CreateDirectoryW(m_toolLog.c_str(), nullptr));
        ASSERT_TRUE(WriteBytes(Sibling(), kSiblingBytes));
        if (!GiveToAnotherAccount(Sibling()) || !GiveToAnotherAccount(m_toolLog)) {
            GTEST_SKIP() << "this host does not let the test give a folder to another account (Wine: root only)";
        }
    }
    void TearDown() override {
        ToolTest::TearDown();
        RestoreToolLog();
    }
    std::wstring Sibling() const { return m_toolLog + L"\\Sibling.txt"; }
};

TEST_F(SharedToolLogTest, ToolLogOfAnotherAccountGetsTheRecordAndStaysTheirs) {
    SetPowerShellOutput(kOutputNoStatus);
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点失败"));
    EXPECT_TRUE(WaitUntil([&] { return LogHas(L"创建WIFI热点文件失败"); }, 10000)) << "no record in their ToolLog";
    EXPECT_TRUE(OwnedByAnotherAccount(m_toolLog));
    EXPECT_TRUE(OwnedByAnotherAccount(Sibling()));
    EXPECT_EQ(ReadBytes(Sibling()), kSiblingBytes);
}

}  // namespace
}  // namespace e2e
