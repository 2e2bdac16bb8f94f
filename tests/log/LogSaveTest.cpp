#include "log/LogSave.h"

#include <gtest/gtest.h>

#include <thread>

#include "log/Gbk.h"
#include "tests/support/TestSupport.h"
#include "tests/log/LogTestUtil.h"

using namespace testsupport;

namespace {

class LogSaveTest : public ::testing::Test {
protected:
    std::string LogBytes(const wchar_t* name = L"Wendrick.txt") const {
        return ReadBytes(m_base / (std::wstring(L"ToolLog\\") + name));
    }
    void WriteConfig(const std::wstring& folder, const std::string& text) {
        ASSERT_TRUE(WriteBytes(folder + L"\\logCfg.ini", text));
    }

    TempDir m_base{L"appdata"};
};

TEST_F(LogSaveTest, CreatesToolLogAndWritesForcedRecordsOnlyWithoutConfig) {
    CLogSave log(m_base.Path());
    EXPECT_EQ(log.LogDir(), m_base.Path() + L"\\ToolLog\\");
    EXPECT_TRUE(::GetFileAttributesW((m_base / L"ToolLog").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(log.IsPrintOn());
    log.WriteLog("forced", "Wendrick.txt", true);
    log.WriteLog("optional", "Wendrick.txt", false);
    EXPECT_EQ(logtest::Texts(LogBytes()), std::vector<std::string>{"forced"});
}

struct PrintCase {
    const char* value;
    bool on;
};

class LogPrintSwitchTest : public LogSaveTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(LogPrintSwitchTest, ReadsPrintFromLogCfgBesideToolLog) {
    WriteConfig(m_base.Path(), std::string("[Log]\r\nprint=") + GetParam().value + "\r\n");
    CLogSave log(m_base.Path());
    EXPECT_EQ(log.IsPrintOn(), GetParam().on);
    log.WriteLog("optional", "Wendrick.txt", false);
    EXPECT_EQ(Exists(m_base / L"ToolLog\\Wendrick.txt"), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Values, LogPrintSwitchTest,
                         ::testing::Values(PrintCase{"1", true}, PrintCase{"01", true}, PrintCase{" 1 ", true},
                                           PrintCase{"\t1", true}, PrintCase{"+1", true}, PrintCase{"1abc", true},
                                           PrintCase{"2", false}, PrintCase{"yes", false}, PrintCase{"-1", false},
                                           PrintCase{"", false}, PrintCase{"11", false}, PrintCase{"0", false}));

TEST_F(LogSaveTest, PrintValueRules) {
    EXPECT_TRUE(CLogSave::PrintValueIsOn(L"  1  "));
    EXPECT_FALSE(CLogSave::PrintValueIsOn(L"one"));
    EXPECT_FALSE(CLogSave::PrintValueIsOn(L"- 1"));
}

TEST_F(LogSaveTest, ConfigInsideToolLogHasNoEffect) {
    ::CreateDirectoryW((m_base / L"ToolLog").c_str(), nullptr);
    WriteConfig(m_base / L"ToolLog", "[Log]\r\nprint=1\r\n");
    CLogSave log(m_base.Path());
    EXPECT_FALSE(log.IsPrintOn());
}

TEST_F(LogSaveTest, ExistingToolLogFolderIsUsedUnchanged) {
    ::CreateDirectoryW((m_base / L"ToolLog").c_str(), nullptr);
    ASSERT_TRUE(WriteBytes(m_base / L"ToolLog\\other.txt", "keep"));
    CLogSave log(m_base.Path());
    log.WriteLog("r", "Wendrick.txt", true);
    EXPECT_EQ(ReadBytes(m_base / L"ToolLog\\other.txt"), "keep");
    EXPECT_EQ(logtest::Texts(LogBytes()), std::vector<std::string>{"r"});
}

TEST_F(LogSaveTest, FileNamedToolLogCountsAsPresentAndRecordsAreDropped) {
    ASSERT_TRUE(WriteBytes(m_base / L"ToolLog", "a file"));
    CLogSave log(m_base.Path());
    log.WriteLog("r", "Wendrick.txt", true);
    EXPECT_EQ(ReadBytes(m_base / L"ToolLog"), "a file");
    EXPECT_FALSE(::GetFileAttributesW((m_base / L"ToolLog").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(LogSaveTest, MissingBaseFolderDropsRecordsQuietly) {
    CLogSave log(m_base / L"missing");
    log.WriteLog("r", "Wendrick.txt", true);
    EXPECT_FALSE(Exists(m_base / L"missing"));
}

TEST_F(LogSaveTest, DifferentFileNamesGiveFilesInTheSameFolder) {
    CLogSave log(m_base.Path());
    log.WriteLog(ToGbk(L"\u4E2D\u6587"), "a.txt", true);
    log.WriteLog("b", "b.txt", true);
    EXPECT_EQ(logtest::Texts(LogBytes(L"a.txt")), std::vector<std::string>{"\xD6\xD0\xCE\xC4"});
    EXPECT_EQ(logtest::Texts(LogBytes(L"b.txt")), std::vector<std::string>{"b"});
}

TEST(LogSaveInstance, IsOneObjectForAllThreadsUnderCommonAppData) {
    CLogSave* seen[8] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &CLogSave::GetInstance(); });
    for (auto& t : threads) t.join();
    for (CLogSave* p : seen) EXPECT_EQ(p, seen[0]);
    const std::wstring common = EnvValue(L"ALLUSERSPROFILE");
    ASSERT_FALSE(common.empty());
    EXPECT_EQ(_wcsicmp(seen[0]->LogDir().c_str(), (common + L"\\ToolLog\\").c_str()), 0) << seen[0]->LogDir();
}

}  // namespace
