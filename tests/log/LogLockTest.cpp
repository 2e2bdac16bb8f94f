// Writers in several processes share one log file through a named lock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "framework/Handle.h"
#include "log/LogSaveCloseFile.h"
#include "system/ExeDir.h"
#include "tests/support/TestSupport.h"
#include "tests/log/LogTestUtil.h"

using namespace testsupport;

namespace {

constexpr size_t kStampBytes = 27;  // "[yyyy-mm-dd hh:mm:ss mmmms]", ordered as text

std::wstring ChildExe() { return GetExeDir() + L"\\log_writer_child.exe"; }

fw::UniqueHandle StartChild(std::wstring args) {
    std::wstring line = L"\"" + ChildExe() + L"\" " + args;
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(ChildExe().c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        return fw::UniqueHandle();
    }
    ::CloseHandle(pi.hThread);
    return fw::UniqueHandle(pi.hProcess);
}

DWORD WaitExit(const fw::UniqueHandle& process) {
    DWORD code = STILL_ACTIVE;
    if (::WaitForSingleObject(process.Get(), 120000) == WAIT_OBJECT_0) ::GetExitCodeProcess(process.Get(), &code);
    return code;
}

std::wstring UniqueName(const wchar_t* what) {
    static std::atomic<int> counter{0};
    return std::wstring(L"Local\\wendrick-test-") + what + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
}

// From a thread that is not the caller's, since a mutex lets its owner in again.
DWORD TryLockFromOtherThread(HANDLE mutex) {
    DWORD result = WAIT_FAILED;
    std::thread other([&] {
        result = ::WaitForSingleObject(mutex, 0);
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ::ReleaseMutex(mutex);
    });
    other.join();
    return result;
}

class LogLockTest : public ::testing::Test {
protected:
    std::wstring File(const wchar_t* name = L"w.txt") const { return m_dir / name; }
    std::string Bytes(const wchar_t* name = L"w.txt") const { return ReadBytes(File(name)); }

    TempDir m_dir{L"lock"};
    CLogSaveCloseFile m_writer{m_dir.Path() + L"\\"};
};

// What the two processes left: each record "P<id>-<nnnn>-xxx..." exactly once, whole, stamps in order.
struct Tally {
    int lost = 0, doubled = 0, outOfOrder = 0;
    std::vector<std::string> bad;  // lines that are not a whole record

    void Check(const std::vector<std::string>& lines, int perProcess, size_t textBytes) {
        std::vector<int> seen(2 * perProcess, 0);
        std::string lastStamp;
        for (const std::string& line : lines) {
            int id = -1, n = -1;
            const std::string text = line.size() >= logtest::kPrefixBytes ? line.substr(logtest::kPrefixBytes) : "";
            if (!logtest::HasPrefix(line) || text.size() != textBytes || sscanf(text.c_str(), "P%d-%d-", &id, &n) != 2 ||
                id < 0 || id > 1 || n < 0 || n >= perProcess || text.find_first_not_of('x', 8) != std::string::npos) {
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

TEST_F(LogLockTest, TwoProcessesAcrossARotationKeepEveryRecordOnceWholeAndInTimeOrder) {
    constexpr int kPerProcess = 3000;
    constexpr size_t kTextBytes = 200;
    constexpr size_t kLineBytes = logtest::kPrefixBytes + kTextBytes + 2;
    // The limit falls about halfway through the run.
    const std::string filler = std::string(CLogSaveCloseFile::kMaxFileBytes - kPerProcess * kLineBytes, 'f') + "\r\n";
    ASSERT_TRUE(WriteBytes(File(), filler));

    const std::wstring gateName = UniqueName(L"gate");
    fw::UniqueHandle gate(::CreateEventW(nullptr, TRUE, FALSE, gateName.c_str()));
    ASSERT_TRUE(gate);
    std::vector<fw::UniqueHandle> children;
    for (int id = 0; id < 2; ++id) {
        children.push_back(StartChild(L"write \"" + m_dir.Path() + L"\\\\\" w.txt " + std::to_wstring(id) + L" " +
                                      std::to_wstring(kPerProcess) + L" " + std::to_wstring(kTextBytes) + L" " +
                                      gateName));
        ASSERT_TRUE(children.back()) << "cannot start " << ToUtf8(ChildExe());
    }
    ::SetEvent(gate.Get());  // both start at once
    for (const fw::UniqueHandle& child : children) ASSERT_EQ(WaitExit(child), 0u);

    const std::string backup = Bytes(L"w.txtbak");
    const std::string current = Bytes();
    ASSERT_EQ(backup.compare(0, filler.size(), filler), 0) << "the generation before the rotation is gone";
    EXPECT_GT(backup.size(), CLogSaveCloseFile::kMaxFileBytes);
    EXPECT_LE(current.size(), CLogSaveCloseFile::kMaxFileBytes);
    EXPECT_EQ(backup.substr(backup.size() - 2), "\r\n");
    EXPECT_EQ(current.substr(current.size() - 2), "\r\n");

    std::vector<std::string> lines = logtest::Lines(backup.substr(filler.size()));
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : logtest::Lines(current)) lines.push_back(line);
    Tally tally;
    tally.Check(lines, kPerProcess, kTextBytes);
    EXPECT_EQ(tally.lost, 0);
    EXPECT_EQ(tally.doubled, 0);
    EXPECT_EQ(tally.outOfOrder, 0);
    EXPECT_TRUE(tally.bad.empty()) << tally.bad.size() << " broken lines, first: \"" << tally.bad.front() << "\"";
    EXPECT_EQ(lines.size(), 2u * kPerProcess);
}

TEST_F(LogLockTest, RecordWaitsForAnotherHolderAndIsStampedWhenItGetsTheLock) {
    fw::UniqueHandle lock(::CreateMutexW(nullptr, TRUE, CLogSaveCloseFile::LockName(File()).c_str()));
    ASSERT_TRUE(lock);
    std::thread writer([&] { m_writer.WriteText("waited", "w.txt"); });
    ::Sleep(300);  // time for the writer to reach the lock; a late writer only weakens the test
    EXPECT_FALSE(Exists(File())) << "written while another writer held the lock";
    SYSTEMTIME released = {};
    ::GetLocalTime(&released);
    ::ReleaseMutex(lock.Get());
    writer.join();

    const std::string bytes = Bytes();
    ASSERT_EQ(logtest::Texts(bytes), std::vector<std::string>{"waited"});
    const std::string releasedStamp = ToUtf8(CLogSaveCloseFile::FormatPrefix(released)).substr(0, kStampBytes);
    EXPECT_GE(bytes.substr(0, kStampBytes), releasedStamp) << "stamped before the lock was taken";
}

TEST_F(LogLockTest, LockLeftByAKilledWriterIsTakenOverAndReleased) {
    const std::wstring name = CLogSaveCloseFile::LockName(File());
    // Kept open so the lock outlives the killed process.
    fw::UniqueHandle lock(::CreateMutexW(nullptr, FALSE, name.c_str()));
    ASSERT_TRUE(lock);
    fw::UniqueHandle holder = StartChild(L"hold \"" + name + L"\"");
    ASSERT_TRUE(holder);
    ASSERT_EQ(WaitExit(holder), 7u);

    m_writer.WriteText("after", "w.txt");
    EXPECT_EQ(logtest::Texts(Bytes()), std::vector<std::string>{"after"});
    EXPECT_EQ(TryLockFromOtherThread(lock.Get()), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST_F(LogLockTest, HolderThatNeverLetsGoDelaysTheRecordButDoesNotDropIt) {
    fw::UniqueHandle lock(::CreateMutexW(nullptr, TRUE, CLogSaveCloseFile::LockName(File()).c_str()));
    ASSERT_TRUE(lock);
    std::thread writer([&] { m_writer.WriteText("kept", "w.txt"); });
    writer.join();
    EXPECT_EQ(logtest::Texts(Bytes()), std::vector<std::string>{"kept"});
    ::ReleaseMutex(lock.Get());
}

TEST_F(LogLockTest, RecordIsWrittenWhenTheLockCannotBeMade) {
    // Another kind of object under the lock's name: the mutex cannot be created or opened.
    fw::UniqueHandle squatter(::CreateEventW(nullptr, TRUE, FALSE, CLogSaveCloseFile::LockName(File()).c_str()));
    ASSERT_TRUE(squatter);
    ASSERT_EQ(::CreateMutexW(nullptr, FALSE, CLogSaveCloseFile::LockName(File()).c_str()), nullptr);
    m_writer.WriteText("kept", "w.txt");
    EXPECT_EQ(logtest::Texts(Bytes()), std::vector<std::string>{"kept"});
}

TEST(LogLockName, SameFileSameLockOtherFileOtherLock) {
    const std::wstring base = FullPath(L".") + L"\\ToolLog\\";
    const std::wstring longDir = L"C:\\" + std::wstring(300, L'd') + L"\\";
    struct Case {
        std::wstring a, b;
        bool same;
    } cases[] = {
        {L"C:\\ProgramData\\ToolLog\\Wendrick.txt", L"c:\\programdata\\TOOLLOG\\wendrick.TXT", true},
        {L"C:\\ProgramData\\ToolLog\\Wendrick.txt", L"C:\\ProgramData\\ToolLog\\..\\ToolLog\\Wendrick.txt", true},
        {base + L"Wendrick.txt", L"ToolLog\\Wendrick.txt", true},
        {L"C:\\ProgramData\\ToolLog\\Wendrick.txt", L"C:\\ProgramData\\ToolLog\\Wendrick.txtbak", false},
        {L"C:\\ProgramData\\ToolLog\\Wendrick.txt", L"C:\\ProgramData\\ToolLog\\Other.txt", false},
        {longDir + L"\u4E2D\u6587.txt", longDir + L"\u4E2D\u6587 .txt", false},
    };
    for (const Case& c : cases) {
        const std::wstring a = CLogSaveCloseFile::LockName(c.a), b = CLogSaveCloseFile::LockName(c.b);
        EXPECT_EQ(a == b, c.same) << ToUtf8(c.a) << " / " << ToUtf8(c.b);
        for (const std::wstring& name : {a, b}) {
            EXPECT_LT(name.size(), static_cast<size_t>(MAX_PATH)) << ToUtf8(name);
            fw::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, name.c_str()));
            EXPECT_TRUE(mutex) << ToUtf8(name) << " error " << ::GetLastError();
        }
    }
}

}  // namespace
