/*
 * Checks the paths worked out for the running program and a loaded library, with the test program,
 * which must be named system_tests.exe, as the known answer.
 */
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

TEST(ExeDirTest, ModulePathsNameTheRunningProgramAndItsLibraries) {
    EXPECT_EQ(GetExeFileName(), L"system_tests.exe");
    EXPECT_EQ(ModuleFilePath(nullptr), GetExeDir() + L"\\" + GetExeFileName());
    const std::wstring kernel = ModuleFilePath(::GetModuleHandleW(L"kernel32.dll"));
    // "\kernel32.dll" is 13 characters long; a shorter path would make the subtraction below wrap
    // around. Case is ignored, since Windows may report the name in capitals.
    ASSERT_GT(kernel.size(), 13u);
    EXPECT_EQ(_wcsicmp(kernel.substr(kernel.size() - 13).c_str(), L"\\kernel32.dll"), 0) << kernel;
}
