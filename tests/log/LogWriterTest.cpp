#include "log/LogSaveCloseFile.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/Handle.h"
#include "log/Gbk.h"
#include "tests/support/TestSupport.h"
#include "tests/log/LogTestUtil.h"

using namespace testsupport;

namespace {

class LogWriterTest : public ::testing::Test {
protected:
    std::wstring File(const wchar_t* name = L"w.txt") const { return m_dir / name; }
    std::string Bytes(const wchar_t* name = L"w.txt") const { return ReadBytes(File(name)); }

    TempDir m_dir{L"writer"};
    CLogSaveCloseFile m_writer{m_dir.Path() + L"\\"};
};

TEST_F(LogWriterTest, RecordIsLocalTimePrefixTextAndCrLf) {
    SYSTEMTIME before = {};
    ::GetLocalTime(&before);
    m_writer.WriteText("hello", "w.txt");
    const std::string bytes = Bytes();
    ASSERT_EQ(bytes.size(), logtest::kPrefixBytes + 5 + 2);
    EXPECT_TRUE(logtest::HasPrefix(bytes)) << bytes;
    EXPECT_EQ(bytes.substr(logtest::kPrefixBytes), "hello\r\n");
    char date[16];
    snprintf(date, sizeof(date), "[%04d-%02d-%02d", before.wYear, before.wMonth, before.wDay);
    EXPECT_EQ(bytes.compare(0, 11, date), 0) << bytes;
}

TEST_F(LogWriterTest, PrefixLayout) {
    SYSTEMTIME t = {};
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 5;
    t.wHour = 9;
    t.wMinute = 7;
    t.wSecond = 2;
    t.wMilliseconds = 45;
    EXPECT_EQ(CLogSaveCloseFile::FormatPrefix(t), L"[2024-03-05 09:07:02 045ms]   ");
}

TEST_F(LogWriterTest, LaterRecordsAreAppendedAndEmptyMessageGivesPrefixOnly) {
    m_writer.WriteText("one", "w.txt");
    m_writer.WriteText("", "w.txt");
    m_writer.WriteText("line\r\nbreak", "w.txt");
    const auto lines = logtest::Lines(Bytes());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(logtest::kPrefixBytes), "one");
    EXPECT_EQ(lines[1].size(), logtest::kPrefixBytes);
    EXPECT_TRUE(logtest::HasPrefix(lines[1]));
    EXPECT_EQ(lines[2].substr(logtest::kPrefixBytes), "line");
    EXPECT_EQ(lines[3], "break");
}

TEST_F(LogWriterTest, GbkTextIsWrittenAsGbkBytes) {
    m_writer.WriteText(ToGbk(L"\u5199\u521B\u5EFAWIFI\u70ED\u70B9\u6587\u4EF6\u5931\u8D25"), "w.txt");
    EXPECT_EQ(Bytes().substr(logtest::kPrefixBytes),
              "\xD0\xB4\xB4\xB4\xBD\xA8\x57\x49\x46\x49\xC8\xC8\xB5\xE3\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC\r\n");
}

TEST_F(LogWriterTest, GbkFileNameNamesTheFile) {
    m_writer.WriteText("x", ToGbk(L"\u4E2D\u6587\u65E5\u5FD7.txt"));
    EXPECT_TRUE(Exists(m_dir / L"\u4E2D\u6587\u65E5\u5FD7.txt"));
}

TEST_F(LogWriterTest, HexRecord) {
    const unsigned char bytes[] = {0x01, 0xAB, 0xFF};
    m_writer.WriteHex(bytes, 3, "w.txt");
    m_writer.WriteHex(bytes, 0, "w.txt");
    m_writer.WriteHex(bytes, -2, "w.txt");
    const auto texts = logtest::Texts(Bytes());
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "01 AB FF ");
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(texts[2], "");
}

// Fills the file so that one record of text "r" (prefix + 1 + CR LF) ends at total bytes.
void FillFor(const std::wstring& path, size_t total) {
    ASSERT_TRUE(WriteBytes(path, std::string(total - (logtest::kPrefixBytes + 3) - 2, 'f') + "\r\n"));
}

TEST_F(LogWriterTest, FileOfExactlyTheLimitStays) {
    FillFor(File(), CLogSaveCloseFile::kMaxFileBytes);
    m_writer.WriteText("r", "w.txt");
    EXPECT_EQ(Bytes().size(), CLogSaveCloseFile::kMaxFileBytes);
    EXPECT_FALSE(Exists(File(L"w.txtbak")));
}

TEST_F(LogWriterTest, FileOverTheLimitMovesToBackupReplacingTheOldOne) {
    ASSERT_TRUE(WriteBytes(File(L"w.txtbak"), "old backup"));
    FillFor(File(), CLogSaveCloseFile::kMaxFileBytes + 1);
    m_writer.WriteText("r", "w.txt");
    EXPECT_FALSE(Exists(File()));
    const std::string backup = Bytes(L"w.txtbak");
    EXPECT_EQ(backup.size(), CLogSaveCloseFile::kMaxFileBytes + 1);
    EXPECT_EQ(backup.substr(backup.size() - 3), "r\r\n");

    m_writer.WriteText("next", "w.txt");
    EXPECT_EQ(logtest::Texts(Bytes()), std::vector<std::string>{"next"});
}

TEST_F(LogWriterTest, MoveThatFailsIsRetriedByTheNextRecord) {
    FillFor(File(), CLogSaveCloseFile::kMaxFileBytes + 1);
    {
        // Held without delete sharing: the move cannot happen.
        fw::UniqueFile holder(::CreateFileW(File().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        m_writer.WriteText("r", "w.txt");
        EXPECT_FALSE(Exists(File(L"w.txtbak")));
    }
    m_writer.WriteText("again", "w.txt");
    EXPECT_TRUE(Exists(File(L"w.txtbak")));
    EXPECT_FALSE(Exists(File()));
}

TEST_F(LogWriterTest, OtherProgramsMayReadAndDeleteBetweenRecords) {
    m_writer.WriteText("first", "w.txt");
    ASSERT_TRUE(::DeleteFileW(File().c_str()));
    m_writer.WriteText("second", "w.txt");
    EXPECT_EQ(logtest::Texts(Bytes()), std::vector<std::string>{"second"});
}

TEST_F(LogWriterTest, ReaderThatSharesKeepsWorkingWhileRecordsArrive) {
    m_writer.WriteText("first", "w.txt");
    fw::UniqueFile reader(::CreateFileW(File().c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader);
    m_writer.WriteText("second", "w.txt");
    EXPECT_EQ(logtest::Texts(Bytes()), (std::vector<std::string>{"first", "second"}));
}

TEST_F(LogWriterTest, FileHeldWithoutSharingDropsTheRecordAndReleasesTheLock) {
    {
        fw::UniqueFile holder(::CreateFileW(File().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            0, nullptr));
        ASSERT_TRUE(holder);
        m_writer.WriteText("dropped", "w.txt");
    }
    // Another thread must get the lock; the critical section would let this thread in anyway.
    struct Job {
        CLogSaveCloseFile* writer;
        static DWORD WINAPI Run(LPVOID p) {
            static_cast<Job*>(p)->writer->WriteText("kept", "w.txt");
            return 0;
        }
    } job{&m_writer};
    fw::UniqueHandle other(::CreateThread(nullptr, 0, &Job::Run, &job, 0, nullptr));
    ASSERT_TRUE(other);
    // On a time-out the process ends with the thread still blocked; the failure is what counts.
    ASSERT_EQ(::WaitForSingleObject(other.Get(), 10000), WAIT_OBJECT_0) << "lock still held";
    EXPECT_EQ(logtest::Texts(Bytes()), std::vector<std::string>{"kept"});
}

TEST_F(LogWriterTest, MissingFolderDropsRecords) {
    CLogSaveCloseFile writer(m_dir / L"missing\\");
    writer.WriteText("x", "w.txt");
    EXPECT_FALSE(Exists(m_dir / L"missing"));
}

TEST_F(LogWriterTest, TwoThreadsAcrossARotationKeepEveryRecordWhole) {
    constexpr int kPerThread = 2000;
    // "[prefix]   T0-0000\r\n" is 39 bytes; let the limit fall in the middle.
    FillFor(File(), CLogSaveCloseFile::kMaxFileBytes - 39 * kPerThread + 3 + logtest::kPrefixBytes);
    auto writeMany = [&](int id) {
        for (int i = 0; i < kPerThread; ++i) {
            char text[16];
            snprintf(text, sizeof(text), "T%d-%04d", id, i);
            m_writer.WriteText(text, "w.txt");
        }
    };
    std::thread a(writeMany, 0);
    std::thread b(writeMany, 1);
    a.join();
    b.join();

    const std::string backup = Bytes(L"w.txtbak");
    const std::string current = Bytes();
    ASSERT_FALSE(backup.empty());
    ASSERT_FALSE(current.empty());
    int next[2] = {0, 0};
    auto lines = logtest::Lines(backup);
    ASSERT_GT(lines.size(), 1u);
    lines.erase(lines.begin());  // the filler
    for (const std::string& line : logtest::Lines(current)) lines.push_back(line);
    for (const std::string& line : lines) {
        ASSERT_TRUE(logtest::HasPrefix(line)) << line;
        const std::string text = line.substr(logtest::kPrefixBytes);
        ASSERT_EQ(text.size(), 7u) << text;
        const int id = text[1] - '0';
        ASSERT_TRUE(id == 0 || id == 1) << text;
        EXPECT_EQ(std::stoi(text.substr(3)), next[id]) << text;
        next[id] = std::stoi(text.substr(3)) + 1;
    }
    EXPECT_EQ(next[0], kPerThread);
    EXPECT_EQ(next[1], kPerThread);
    EXPECT_LE(current.size(), CLogSaveCloseFile::kMaxFileBytes);
}

}  // namespace
