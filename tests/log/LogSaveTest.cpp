/*
 * Checks where the log facade puts its files, which unforced records it keeps and what survives
 * the end of a process. Typically a test prepares a temporary base folder, builds a CLogSave on
 * it, writes, flushes and compares the file's contents, because a record may still be queued when
 * WriteLog returns. The end-of-process cases let a child program write and read its file after it
 * has exited. The last test looks at the process-wide instance and its real folder instead.
 */
#include "log/LogSave.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <thread>

#include "framework/Handle.h"

#include "log/Gbk.h"
#include "tests/support/LogRecords.h"
#include "tests/support/TestSupport.h"
#include "tests/log/LogTestUtil.h"

using namespace testsupport;

namespace {

class LogSaveTest : public ::testing::Test {
protected:
    // A test with its own CLogSave sets m_log first, so that queued records reach the disk before
    // the read. With m_log null the file is read as it stands, which suits a child process that
    // has already exited.
    std::string LogBytes(const wchar_t* name = L"Wendrick.txt") {
        if (m_log) m_log->Flush();
        return ReadBytes(m_base / (std::wstring(L"ToolLog\\") + name));
    }
    void WriteConfig(const std::wstring& folder, const std::string& text) {
        ASSERT_TRUE(WriteBytes(folder + L"\\logCfg.ini", text));
    }

    TempDir m_base{L"appdata"};
    // Borrowed from the test body, where the log is a local, so it must not be used once the body
    // has ended.
    CLogSave* m_log = nullptr;  // flushed before the log is read
};

TEST_F(LogSaveTest, CreatesToolLogAndWritesForcedRecordsOnlyWithoutConfig) {
    CLogSave log(m_base.Path());
    m_log = &log;
    EXPECT_EQ(log.LogDir(), m_base.Path() + L"\\ToolLog\\");
    EXPECT_TRUE(::GetFileAttributesW((m_base / L"ToolLog").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(log.IsPrintOn());
    log.WriteLog("forced", "Wendrick.txt", true);
    log.WriteLog("optional", "Wendrick.txt", false);
    EXPECT_EQ(LogTexts(LogBytes()), std::vector<std::string>{"forced"});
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
    // Without this flush a record still in the queue would look like a dropped one, and the off
    // cases could pass for the wrong reason.
    log.Flush();
    EXPECT_EQ(Exists(m_base / L"ToolLog\\Wendrick.txt"), GetParam().on);
}

// The results fit reading a leading integer and asking whether it is exactly 1: "01", "+1" and
// "1abc" give 1, while "11" gives 11 and "-1" gives -1.
INSTANTIATE_TEST_SUITE_P(Values, LogPrintSwitchTest,
                         ::testing::Values(PrintCase{"1", true}, PrintCase{"01", true}, PrintCase{" 1 ", true},
                                           PrintCase{"\t1", true}, PrintCase{"+1", true}, PrintCase{"1abc", true},
                                           PrintCase{"2", false}, PrintCase{"yes", false}, PrintCase{"-1", false},
                                           PrintCase{"", false}, PrintCase{"11", false}, PrintCase{"0", false}));

// Calls the rule directly, so the blanks arrive as written, whatever reading an ini file does to
// them. In "- 1" the blank parts the sign from the digit, and the value counts as off.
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

// What stands at the log's place before the first record, and what stands there after it.
struct Entry {
    enum Kind { kAbsent, kFolder, kFile };
    const wchar_t* path;  // below the base folder
    Kind kind;
    const char* bytes;  // a file's
};

struct PlaceCase {
    const char* name;
    const wchar_t* base;  // the folder the log is given, below the base folder ("" for itself)
    // Made in list order, so a folder must come before the files inside it.
    std::vector<Entry> before;
    std::vector<Entry> after;
    std::vector<std::string> records;  // in the log given that folder
};

class LogPlaceTest : public LogSaveTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    std::wstring Below(const wchar_t* path) const { return *path ? m_base / path : m_base.Path(); }

    void Make(const Entry& e) const {
        const std::wstring path = Below(e.path);
        if (e.kind == Entry::kFolder) {
            ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr)) << ToUtf8(path);
        } else if (e.kind == Entry::kFile) {
            ASSERT_TRUE(WriteBytes(path, e.bytes)) << ToUtf8(path);
        }
    }

    void Check(const Entry& e) const {
        const std::wstring path = Below(e.path);
        const DWORD attrs = ::GetFileAttributesW(path.c_str());
        if (e.kind == Entry::kAbsent) {
            EXPECT_EQ(attrs, INVALID_FILE_ATTRIBUTES) << ToUtf8(path);
            return;
        }
        // A missing path yields INVALID_FILE_ATTRIBUTES, which has all bits set and would pass for
        // a folder in the next check, so absence is ruled out first.
        ASSERT_NE(attrs, INVALID_FILE_ATTRIBUTES) << ToUtf8(path);
        EXPECT_EQ((attrs & FILE_ATTRIBUTE_DIRECTORY) != 0, e.kind == Entry::kFolder) << ToUtf8(path);
        if (e.kind == Entry::kFile) {
            EXPECT_EQ(ReadBytes(path), e.bytes) << ToUtf8(path);
        }
    }
};

TEST_P(LogPlaceTest, FirstForcedRecord) {
    const PlaceCase& c = GetParam();
    for (const Entry& e : c.before) ASSERT_NO_FATAL_FAILURE(Make(e));
    CLogSave log(Below(c.base));
    log.WriteLog("r", "Wendrick.txt", true);
    log.Flush();
    for (const Entry& e : c.after) Check(e);
    // In the two dropping cases no such file can exist, and the read must then yield no records.
    EXPECT_EQ(LogTexts(ReadBytes(Below(c.base) + L"\\ToolLog\\Wendrick.txt")), c.records);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LogPlaceTest,
    ::testing::Values(
        PlaceCase{"ExistingToolLogFolderIsUsedUnchanged", L"",
                  {{L"ToolLog", Entry::kFolder, nullptr}, {L"ToolLog\\other.txt", Entry::kFile, "keep"}},
                  {{L"ToolLog\\other.txt", Entry::kFile, "keep"}},
                  {"r"}},
        PlaceCase{"FileNamedToolLogCountsAsPresentAndRecordsAreDropped", L"",
                  {{L"ToolLog", Entry::kFile, "a file"}},
                  {{L"ToolLog", Entry::kFile, "a file"}},
                  {}},
        PlaceCase{"MissingBaseFolderDropsRecordsQuietly", L"missing",
                  {},
                  {{L"missing", Entry::kAbsent, nullptr}},
                  {}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(LogSaveTest, DifferentFileNamesGiveFilesInTheSameFolder) {
    CLogSave log(m_base.Path());
    m_log = &log;
    log.WriteLog(ToGbk(L"\u4E2D\u6587"), "a.txt", true);
    log.WriteLog("b", "b.txt", true);
    EXPECT_EQ(LogTexts(LogBytes(L"a.txt")), std::vector<std::string>{"\xD6\xD0\xCE\xC4"});
    EXPECT_EQ(LogTexts(LogBytes(L"b.txt")), std::vector<std::string>{"b"});
}

// A record handed over just before the process ends is in the file when it has ended: a
// failed start logs and then leaves through std::exit.
class LogAtEndTest : public LogSaveTest, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(LogAtEndTest, EveryRecordHandedOverIsWritten) {
    constexpr int kRecords = 200;
    fw::UniqueHandle child(logtest::StartChild(L"end \"" + m_base.Path() + L"\" " + std::to_wstring(kRecords) + L" " +
                                               GetParam()));
    ASSERT_TRUE(child);
    // A child still running after the wait gives STILL_ACTIVE and one that rejects its arguments
    // gives 2, so neither can pass for a normal end.
    ASSERT_EQ(logtest::WaitExit(child.Get()), 0u);
    std::vector<std::string> expected;
    for (int i = 0; i < kRecords; ++i) {
        char text[16];
        snprintf(text, sizeof(text), "E-%04d", i);
        expected.push_back(text);
    }
    EXPECT_EQ(LogTexts(LogBytes()), expected);
}

// Returning from main and std::exit both destroy the child's static log, which has to write what
// is still queued. ExitProcess does not run that destructor, so this way of ending flushes first.
INSTANTIATE_TEST_SUITE_P(Ends, LogAtEndTest, ::testing::Values(L"return", L"exit", L"flush-then-ExitProcess"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             std::string name;
                             for (const wchar_t* c = info.param; *c; ++c) {
                                 // Test names may not contain dashes, so flush-then-ExitProcess
                                 // becomes flushthenExitProcess.
                                 if (iswalnum(*c)) name += static_cast<char>(*c);
                             }
                             return name;
                         });

TEST(LogSaveInstance, IsOneObjectForAllThreadsUnderCommonAppData) {
    CLogSave* seen[8] = {};
    std::vector<std::thread> threads;
    // Each thread writes its own slot and the joins come before the reads, so the array needs no
    // lock. Racing first calls must still agree on one address.
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &CLogSave::GetInstance(); });
    for (auto& t : threads) t.join();
    for (CLogSave* p : seen) EXPECT_EQ(p, seen[0]);
    const std::wstring common = EnvValue(L"ALLUSERSPROFILE");
    ASSERT_FALSE(common.empty());
    // Windows paths ignore case, and the environment variable may spell the folder differently
    // from the log.
    EXPECT_EQ(_wcsicmp(seen[0]->LogDir().c_str(), (common + L"\\ToolLog\\").c_str()), 0) << seen[0]->LogDir();
}

}  // namespace
