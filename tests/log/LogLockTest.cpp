// Writers in several processes share one log file: the file itself is their lock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "framework/Handle.h"
#include "log/LogSaveCloseFile.h"
#include "tests/support/LogRecords.h"
#include "tests/support/TestSupport.h"
#include "tests/log/LogTestUtil.h"

using namespace testsupport;

namespace {

constexpr size_t kStampBytes = 27;  // "[yyyy-mm-dd hh:mm:ss mmmms]", ordered as text

std::wstring UniqueName(const wchar_t* what) {
    static std::atomic<int> counter{0};
    return std::wstring(L"Local\\wendrick-test-") + what + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
}

class LogLockTest : public ::testing::Test {
protected:
    std::wstring File(const wchar_t* name = L"w.txt") const { return m_dir / name; }
    std::string Bytes(const wchar_t* name = L"w.txt") const { return ReadBytes(File(name)); }

    TempDir m_dir{L"lock"};
};

// What the two processes left: each record "P<id>-<nnnn>-xxx..." exactly once, whole, stamps in order.
struct Tally {
    int lost = 0, doubled = 0, outOfOrder = 0;
    std::vector<std::string> bad;  // lines that are not a whole record

    void Check(const std::vector<std::string>& lines, int processes, int perProcess, size_t textBytes) {
        std::vector<int> seen(processes * perProcess, 0);
        std::string lastStamp;
        for (const std::string& line : lines) {
            int id = -1, n = -1;
            const std::string text = line.size() >= kLogStampBytes ? line.substr(kLogStampBytes) : "";
            if (!HasLogStamp(line) || text.size() != textBytes || sscanf(text.c_str(), "P%d-%d-", &id, &n) != 2 ||
                id < 0 || id >= processes || n < 0 || n >= perProcess || text.find_first_not_of('x', 8) != std::string::npos) {
                if (bad.size() < 5) bad.push_back(line.substr(0, 80));
                continue;
            }
            ++seen[id * perProcess + n];
            const std::string stamp = line.substr(0, kStampBytes);
            if (stamp < lastStamp) ++outOfOrder;
            lastStamp = stamp;
        }
        for (int count : seen) {
            if (count == 0) ++lost;
            if (count > 1) doubled += count - 1;
        }
    }
};

struct RaceCase {
    int processes;
    int perProcess;
};

class LogRaceTest : public LogLockTest, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(LogRaceTest, ProcessesAcrossARotationKeepEveryRecordOnceWholeAndInTimeOrder) {
    const int kProcesses = GetParam().processes;
    const int kPerProcess = GetParam().perProcess;
    constexpr size_t kTextBytes = 200;
    constexpr size_t kLineBytes = kLogStampBytes + kTextBytes + 2;
    // The limit falls about halfway through the run.
    const std::string filler = std::string(CLogSaveCloseFile::kMaxFileBytes - kPerProcess * kLineBytes, 'f') + "\r\n";
    ASSERT_TRUE(WriteBytes(File(), filler));

    const std::wstring gateName = UniqueName(L"gate");
    fw::UniqueHandle gate(::CreateEventW(nullptr, TRUE, FALSE, gateName.c_str()));
    ASSERT_TRUE(gate);
    std::vector<fw::UniqueHandle> children;
    for (int id = 0; id < kProcesses; ++id) {
        const std::wstring args = L"write \"" + m_dir.Path() + L"\\\\\" w.txt " + std::to_wstring(id) + L" " +
                                  std::to_wstring(kPerProcess) + L" " + std::to_wstring(kTextBytes) + L" " + gateName;
        children.emplace_back(logtest::StartChild(args));
        ASSERT_TRUE(children.back()) << "cannot start " << ToUtf8(logtest::ChildExe());
    }
    ::SetEvent(gate.Get());  // all start at once
    for (const fw::UniqueHandle& child : children) ASSERT_EQ(logtest::WaitExit(child.Get()), 0u);

    const std::string backup = Bytes(L"w.txtbak");
    const std::string current = Bytes();
    ASSERT_EQ(backup.compare(0, filler.size(), filler), 0) << "the generation before the rotation is gone";
    EXPECT_GT(backup.size(), CLogSaveCloseFile::kMaxFileBytes);
    EXPECT_LE(current.size(), CLogSaveCloseFile::kMaxFileBytes);
    EXPECT_EQ(backup.substr(backup.size() - 2), "\r\n");
    EXPECT_EQ(current.substr(current.size() - 2), "\r\n");

    std::vector<std::string> lines = LogLines(backup.substr(filler.size()));
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : LogLines(current)) lines.push_back(line);
    Tally tally;
    tally.Check(lines, kProcesses, kPerProcess, kTextBytes);
    EXPECT_EQ(tally.lost, 0);
    EXPECT_EQ(tally.doubled, 0);
    EXPECT_EQ(tally.outOfOrder, 0);
    EXPECT_TRUE(tally.bad.empty()) << tally.bad.size() << " broken lines, first: \"" << tally.bad.front() << "\"";
    EXPECT_EQ(lines.size(), static_cast<size_t>(kProcesses * kPerProcess));
}

INSTANTIATE_TEST_SUITE_P(Writers, LogRaceTest, ::testing::Values(RaceCase{2, 3000}, RaceCase{8, 750}),
                         [](const ::testing::TestParamInfo<RaceCase>& info) {
                             return std::to_string(info.param.processes) + "Processes";
                         });

}  // namespace
