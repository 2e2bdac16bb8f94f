#include "system/ExeDir.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

TEST(ExeDirTest, IsTheFolderOfTheRunningProgramWithoutTrailingBackslash) {
    const std::wstring dir = GetExeDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), L'\\');
    EXPECT_TRUE(testsupport::Exists(dir + L"\\system_tests.exe"));
}

TEST(ExeDirTest, PathWithoutBackslashGivesEmptyFolder) {
    EXPECT_EQ(DirectoryOf(L"program.exe"), L"");
    EXPECT_EQ(DirectoryOf(L"C:\\a b\\c.d\\program.exe"), L"C:\\a b\\c.d");
}
