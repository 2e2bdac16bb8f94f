// The guard that keeps one copy of the tool per folder: one name for every spelling of a
// folder, another for any other folder, and a claim that never waits on the name.
#include "app/SingleInstance.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"

namespace {

using single_instance::CFolderGuard;
using single_instance::GuardName;

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(::towlower(c));
    return text;
}

std::wstring ShortPath(const std::wstring& path) {
    wchar_t buf[MAX_PATH] = {};
    const DWORD n = ::GetShortPathNameW(path.c_str(), buf, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buf, n) : path;
}

struct Squatter {
    std::wstring name;
    fw::UniqueHandle holding{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    fw::UniqueHandle release{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

DWORD WINAPI HoldMutex(void* param) {
    Squatter* squatter = static_cast<Squatter*>(param);
    fw::UniqueHandle mutex(::CreateMutexW(nullptr, TRUE, squatter->name.c_str()));
    ::SetEvent(squatter->holding.Get());
    ::WaitForSingleObject(squatter->release.Get(), INFINITE);
    ::ReleaseMutex(mutex.Get());
    return 0;
}

struct Claim {
    std::wstring folder;
    bool first = true;
};

DWORD WINAPI ClaimFolder(void* param) {
    Claim* claim = static_cast<Claim*>(param);
    claim->first = CFolderGuard(claim->folder).IsFirst();
    return 0;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::CreateDirectoryW(Tool().c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW((dir / L"Other Tool").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW((Tool() + L"\\Inner").c_str(), nullptr));
    }
    std::wstring Tool() const { return dir / L"Wendrick Tool 工具"; }

    testsupport::TempDir dir{L"single instance"};
};

TEST_F(SingleInstanceTest, EverySpellingOfOneFolderHasOneName) {
    const std::wstring name = GuardName(Tool());
    EXPECT_EQ(name.compare(0, 6, L"Local\\"), 0) << testsupport::ToUtf8(name);
    EXPECT_EQ(name.find(L'\\', 6), std::wstring::npos) << testsupport::ToUtf8(name);
    const std::wstring spellings[] = {
        Lower(Tool()),
        Tool() + L"\\",
        Tool() + L"\\.",
        Tool() + L"\\Inner\\..",
        dir.Path() + L"\\.\\Wendrick Tool 工具",
        ShortPath(Tool()),
    };
    for (const std::wstring& spelling : spellings) {
        EXPECT_EQ(GuardName(spelling), name) << testsupport::ToUtf8(spelling);
    }
}

TEST_F(SingleInstanceTest, OtherFoldersHaveOtherNames) {
    const std::wstring name = GuardName(Tool());
    for (const std::wstring& other : {dir / L"Other Tool", Tool() + L"\\Inner", dir.Path(), dir / L"Missing"}) {
        EXPECT_NE(GuardName(other), name) << testsupport::ToUtf8(other);
    }
    // A folder that cannot be opened is still named by its full path, without case.
    EXPECT_EQ(GuardName(dir / L"Missing"), GuardName(Lower(dir / L"Missing")));
}

TEST_F(SingleInstanceTest, OnlyTheFirstClaimOfAFolderIsFirst) {
    {
        CFolderGuard first(Tool());
        EXPECT_TRUE(first.IsFirst());
        EXPECT_FALSE(CFolderGuard(Lower(Tool())).IsFirst());
        EXPECT_TRUE(CFolderGuard(dir / L"Other Tool").IsFirst());
    }
    // The name goes with the first copy.
    EXPECT_TRUE(CFolderGuard(Tool()).IsFirst());
}

// At the end the claim outlives the guard: the log's last records and the exit come after it,
// and a start meanwhile must still hand over rather than become a second full copy.
TEST_F(SingleInstanceTest, AClaimKeptUntilTheProcessEndsOutlivesItsGuard) {
    const std::wstring kept = dir / L"Kept";
    ASSERT_TRUE(::CreateDirectoryW(kept.c_str(), nullptr));
    {
        CFolderGuard first(kept);
        ASSERT_TRUE(first.IsFirst());
        first.KeepUntilProcessEnds();
    }
    EXPECT_FALSE(CFolderGuard(kept).IsFirst());
}

TEST_F(SingleInstanceTest, ANameSomeoneElseHoldsStopsTheClaimWithoutAWait) {
    // An object of another type under the name.
    fw::UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, GuardName(Tool()).c_str()));
    ASSERT_TRUE(event);
    EXPECT_FALSE(CFolderGuard(Tool()).IsFirst());
    event.Reset();

    // A mutex of that name owned, and held on to, by a thread of its own.
    Squatter squatter{GuardName(Tool())};
    fw::UniqueHandle holder(::CreateThread(nullptr, 0, &HoldMutex, &squatter, 0, nullptr));
    ASSERT_TRUE(holder);
    ASSERT_EQ(::WaitForSingleObject(squatter.holding.Get(), 10000), WAIT_OBJECT_0);
    Claim claim{Tool()};
    fw::UniqueHandle claimer(::CreateThread(nullptr, 0, &ClaimFolder, &claim, 0, nullptr));
    ASSERT_TRUE(claimer);
    EXPECT_EQ(::WaitForSingleObject(claimer.Get(), 30000), WAIT_OBJECT_0) << "the claim waits on the name";
    ::SetEvent(squatter.release.Get());
    ::WaitForSingleObject(holder.Get(), 10000);
    ::WaitForSingleObject(claimer.Get(), INFINITE);
    EXPECT_FALSE(claim.first);
}

}  // namespace
