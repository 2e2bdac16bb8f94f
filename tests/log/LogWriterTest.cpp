#include "log/LogSaveCloseFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "framework/Handle.h"
#include "log/Gbk.h"
#include "log/LogFile.h"
#include "tests/support/LogRecords.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

class LogWriterTest : public ::testing::Test {
protected:
    std::wstring File(const wchar_t* name = L"w.txt") const { return m_dir / name; }
    std::string Bytes(const wchar_t* name = L"w.txt") { m_writer.Flush(); return ReadBytes(File(name)); }
    // One record, in its file when this returns.
    void Write(const std::string& text, const std::string& name = "w.txt") {
        m_writer.WriteText(text, name);
        m_writer.Flush();
    }

    TempDir m_dir{L"writer"};
    CLogSaveCloseFile m_writer{m_dir.Path() + L"\\"};
};

TEST_F(LogWriterTest, RecordIsLocalTimePrefixTextAndCrLf) {
    SYSTEMTIME before = {};
    ::GetLocalTime(&before);
    Write("hello");
    const std::string bytes = Bytes();
    ASSERT_EQ(bytes.size(), kLogStampBytes + 5 + 2);
    EXPECT_TRUE(HasLogStamp(bytes)) << bytes;
    EXPECT_EQ(bytes.substr(kLogStampBytes), "hello\r\n");
    char date[16];
    snprintf(date, sizeof(date), "[%04d-%02d-%02d", before.wYear, before.wMonth, before.wDay);
    EXPECT_EQ(bytes.compare(0, 11, date), 0) << bytes;
}

struct PrefixCase {
    WORD year, month, day, hour, minute, second, ms;
    const wchar_t* prefix;
};

TEST_F(LogWriterTest, PrefixLayoutAndItsBytes) {
    const PrefixCase cases[] = {
        {2024, 3, 5, 9, 7, 2, 45, L"[2024-03-05 09:07:02 045ms]   "},
        {1999, 12, 31, 23, 59, 59, 999, L"[1999-12-31 23:59:59 999ms]   "},
        {2000, 1, 1, 0, 0, 0, 0, L"[2000-01-01 00:00:00 000ms]   "},
        {12345, 1, 1, 0, 0, 0, 7, L"[12345-01-01 00:00:00 007ms]   "},
    };
    for (const PrefixCase& c : cases) {
        SYSTEMTIME t = {};
        t.wYear = c.year;
        t.wMonth = c.month;
        t.wDay = c.day;
        t.wHour = c.hour;
        t.wMinute = c.minute;
        t.wSecond = c.second;
        t.wMilliseconds = c.ms;
        EXPECT_EQ(CLogSaveCloseFile::FormatPrefix(t), c.prefix);
        EXPECT_EQ(wlog::FormatPrefixBytes(t), ToGbk(c.prefix));
    }
}

// The log holds a record's text as it reads as GBK and is written back, whatever the bytes.
TEST_F(LogWriterTest, RecordTextIsItsGbkRoundTrip) {
    const std::string texts[] = {
        "",
        "plain ascii \t\x01\x7F",
        "\xD6\xD0\xCE\xC4 mixed",
        "\x80",              // one byte of its own in this code page
        "cut lead byte \x81", // a lead byte without its trail
        "\xFF\xFF\xA1",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(wlog::RecordBytes(text), ToGbk(wlog::FromGbk(text))) << ToUtf8(wlog::FromGbk(text));
    }
    Write(texts[4]);
    EXPECT_EQ(LogTexts(Bytes()), std::vector<std::string>{ToGbk(wlog::FromGbk(texts[4]))});
}

TEST_F(LogWriterTest, LaterRecordsAreAppendedAndEmptyMessageGivesPrefixOnly) {
    Write("one");
    Write("");
    Write("line\r\nbreak");
    const auto lines = LogLines(Bytes());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(kLogStampBytes), "one");
    EXPECT_EQ(lines[1].size(), kLogStampBytes);
    EXPECT_TRUE(HasLogStamp(lines[1]));
    EXPECT_EQ(lines[2].substr(kLogStampBytes), "line");
    EXPECT_EQ(lines[3], "break");
}

// What the tests read back: a record's further lines stay with it, its text decoded.
TEST_F(LogWriterTest, RecordsReadBackKeepTheirStampsAndTheirFurtherLines) {
    ASSERT_TRUE(WriteBytes(File(), "left over\r\n"));
    Write("one");
    Write(ToGbk(L"\u4E2D\u6587\r\nsecond line"));
    const std::vector<LogRecord> records = ReadLogRecords(File());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FALSE(records[0].Stamped());
    EXPECT_EQ(records[0].gbk, "left over");
    EXPECT_TRUE(HasLogStamp(records[1].stamp)) << records[1].stamp;
    EXPECT_EQ(records[1].text, L"one");
    EXPECT_EQ(records[2].gbk, "\xD6\xD0\xCE\xC4\r\nsecond line");
    EXPECT_EQ(records[2].text, L"\u4E2D\u6587\r\nsecond line");
    EXPECT_EQ(LogTexts(Bytes()), (std::vector<std::string>{"left over", "one", records[2].gbk}));
    // A cut last line is a record of its own text.
    EXPECT_EQ(LogTexts(Bytes() + "[2024-03-05 09:07:02 045ms]   cut").back(), "cut");
}

TEST_F(LogWriterTest, GbkTextIsWrittenAsGbkBytes) {
    Write(ToGbk(L"\u5199\u521B\u5EFAWIFI\u70ED\u70B9\u6587\u4EF6\u5931\u8D25"));
    EXPECT_EQ(Bytes().substr(kLogStampBytes),
              "\xD0\xB4\xB4\xB4\xBD\xA8\x57\x49\x46\x49\xC8\xC8\xB5\xE3\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC\r\n");
}

TEST_F(LogWriterTest, GbkFileNameNamesTheFile) {
    Write("x", ToGbk(L"\u4E2D\u6587\u65E5\u5FD7.txt"));
    EXPECT_TRUE(Exists(m_dir / L"\u4E2D\u6587\u65E5\u5FD7.txt"));
}

TEST_F(LogWriterTest, HexRecord) {
    const unsigned char bytes[] = {0x01, 0xAB, 0xFF};
    m_writer.WriteHex(bytes, 3, "w.txt");
    m_writer.WriteHex(bytes, 0, "w.txt");
    m_writer.WriteHex(bytes, -2, "w.txt");
    const auto texts = LogTexts(Bytes());
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "01 AB FF ");
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(texts[2], "");
}

// Fills the file so that one record of text "r" (prefix + 1 + CR LF) ends at total bytes.
void FillFor(const std::wstring& path, size_t total) {
    ASSERT_TRUE(WriteBytes(path, std::string(total - (kLogStampBytes + 3) - 2, 'f') + "\r\n"));
}

TEST_F(LogWriterTest, FileOfExactlyTheLimitStays) {
    FillFor(File(), CLogSaveCloseFile::kMaxFileBytes);
    Write("r");
    EXPECT_EQ(Bytes().size(), CLogSaveCloseFile::kMaxFileBytes);
    EXPECT_FALSE(Exists(File(L"w.txtbak")));
}

TEST_F(LogWriterTest, FileOverTheLimitMovesToBackupReplacingTheOldOne) {
    ASSERT_TRUE(WriteBytes(File(L"w.txtbak"), "old backup"));
    FillFor(File(), CLogSaveCloseFile::kMaxFileBytes + 1);
    Write("r");
    EXPECT_FALSE(Exists(File()));
    const std::string backup = Bytes(L"w.txtbak");
    EXPECT_EQ(backup.size(), CLogSaveCloseFile::kMaxFileBytes + 1);
    EXPECT_EQ(backup.substr(backup.size() - 3), "r\r\n");

    Write("next");
    EXPECT_EQ(LogTexts(Bytes()), std::vector<std::string>{"next"});
}

TEST_F(LogWriterTest, MoveThatFailsIsRetriedByTheNextRecord) {
    FillFor(File(), CLogSaveCloseFile::kMaxFileBytes + 1);
    {
        // Held without delete sharing: the move cannot happen.
        fw::UniqueFile holder(::CreateFileW(File().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        Write("r");
        EXPECT_FALSE(Exists(File(L"w.txtbak")));
    }
    Write("again");
    EXPECT_TRUE(Exists(File(L"w.txtbak")));
    EXPECT_FALSE(Exists(File()));
}

TEST_F(LogWriterTest, OtherProgramsMayReadAndDeleteBetweenRecords) {
    Write("first");
    ASSERT_TRUE(::DeleteFileW(File().c_str()));
    Write("second");
    EXPECT_EQ(LogTexts(Bytes()), std::vector<std::string>{"second"});
}

TEST_F(LogWriterTest, ReaderThatSharesKeepsWorkingWhileRecordsArrive) {
    Write("first");
    fw::UniqueFile reader(::CreateFileW(File().c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader);
    Write("second");
    EXPECT_EQ(LogTexts(Bytes()), (std::vector<std::string>{"first", "second"}));
}

// Another writer (of this or another process) holds the file, as writers do while they write:
// the record waits on the writer thread, not on its caller, and is written and stamped once
// the file is free.
TEST_F(LogWriterTest, FileHeldByAnotherWriterDelaysTheRecordNotItsCaller) {
    fw::UniqueFile holder(::CreateFileW(File().c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(holder);
    const ULONGLONG start = ::GetTickCount64();
    m_writer.WriteText("waited", "w.txt");
    EXPECT_LT(::GetTickCount64() - start, 1000u) << "the caller waited for the file";
    ::Sleep(300);  // time for the writer to try; a late writer only weakens the test
    EXPECT_EQ(ReadBytes(File()), "") << "written while another writer held the file";
    SYSTEMTIME released = {};
    ::GetLocalTime(&released);
    holder.Reset();

    const std::string bytes = Bytes();
    ASSERT_EQ(LogTexts(bytes), std::vector<std::string>{"waited"});
    const std::string releasedStamp = ToUtf8(CLogSaveCloseFile::FormatPrefix(released)).substr(0, 27);
    EXPECT_GE(bytes.substr(0, 27), releasedStamp) << "stamped before the file was free";
}

TEST_F(LogWriterTest, FileNeverLetGoDropsTheRecordAndTheNextOneIsWritten) {
    {
        fw::UniqueFile holder(::CreateFileW(File().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            0, nullptr));
        ASSERT_TRUE(holder);
        m_writer.WriteText("dropped", "w.txt");
        // Returns once the writer has given the record up: a writer late to start its wait on a
        // loaded machine would otherwise still be waiting when the file is let go.
        m_writer.Flush();
    }
    Write("kept");
    EXPECT_EQ(LogTexts(Bytes()), std::vector<std::string>{"kept"});
}

TEST_F(LogWriterTest, MissingFolderDropsRecords) {
    CLogSaveCloseFile writer(m_dir / L"missing\\");
    writer.WriteText("x", "w.txt");
    writer.Flush();
    EXPECT_FALSE(Exists(m_dir / L"missing"));
}

// Records queued together share one open of the file; its size is still taken before each.
TEST_F(LogWriterTest, BurstAcrossTheLimitRotatesAtTheRecordThatCrossesIt) {
    constexpr int kRecords = 200;
    constexpr size_t kLineBytes = kLogStampBytes + 5 + 2;  // "r0000"
    // The 100th record ends exactly at the limit; the 101st crosses it.
    const std::string filler = std::string(CLogSaveCloseFile::kMaxFileBytes - 100 * kLineBytes - 2, 'f') + "\r\n";
    ASSERT_TRUE(WriteBytes(File(), filler));
    for (int i = 0; i < kRecords; ++i) {
        char text[8];
        snprintf(text, sizeof(text), "r%04d", i);
        m_writer.WriteText(text, "w.txt");
    }
    const std::string backup = Bytes(L"w.txtbak");
    ASSERT_EQ(backup.size(), CLogSaveCloseFile::kMaxFileBytes + kLineBytes);
    ASSERT_EQ(backup.compare(0, filler.size(), filler), 0);
    const auto before = LogTexts(backup.substr(filler.size()));
    ASSERT_EQ(before.size(), 101u);
    EXPECT_EQ(before.back(), "r0100");
    const auto after = LogTexts(Bytes());
    ASSERT_EQ(after.size(), 99u);
    EXPECT_EQ(after.front(), "r0101");
    EXPECT_EQ(after.back(), "r0199");
}

// Once the queue is written the file is let go: anyone may open it, even without sharing.
TEST_F(LogWriterTest, FileIsLetGoOnceTheQueueIsWritten) {
    for (int i = 0; i < 500; ++i) m_writer.WriteText("burst", "w.txt");
    m_writer.Flush();
    fw::UniqueFile alone(::CreateFileW(File().c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(alone) << "still held after the queue was written: " << ::GetLastError();
    alone.Reset();
    EXPECT_EQ(LogTexts(Bytes()).size(), 500u);
}

// A long burst holds the file only so long at a time: another writer, which gives up after
// 5 s, gets its record in between.
TEST_F(LogWriterTest, AnotherWriterGetsItsTurnDuringALongBurst) {
    constexpr int kRecords = 60000;
    for (int i = 0; i < kRecords; ++i) m_writer.WriteText("burst", "w.txt");
    while (ReadBytes(File()).empty()) ::Sleep(1);  // the burst has begun
    CLogSaveCloseFile other(m_dir.Path() + L"\\");
    other.WriteText("other", "w.txt");
    other.Flush();
    const std::vector<std::string> texts = LogTexts(Bytes());
    ASSERT_EQ(texts.size(), static_cast<size_t>(kRecords + 1));
    const auto at = std::find(texts.begin(), texts.end(), "other");
    ASSERT_NE(at, texts.end()) << "the other writer's record was dropped";
    EXPECT_GT(texts.end() - at, 1000) << "the other writer waited for the whole burst";
}

TEST_F(LogWriterTest, TwoThreadsAcrossARotationKeepEveryRecordWhole) {
    constexpr int kPerThread = 2000;
    // "[prefix]   T0-0000\r\n" is 39 bytes; let the limit fall in the middle.
    FillFor(File(), CLogSaveCloseFile::kMaxFileBytes - 39 * kPerThread + 3 + kLogStampBytes);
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
    auto lines = LogLines(backup);
    ASSERT_GT(lines.size(), 1u);
    lines.erase(lines.begin());  // the filler
    for (const std::string& line : LogLines(current)) lines.push_back(line);
    for (const std::string& line : lines) {
        ASSERT_TRUE(HasLogStamp(line)) << line;
        const std::string text = line.substr(kLogStampBytes);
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
