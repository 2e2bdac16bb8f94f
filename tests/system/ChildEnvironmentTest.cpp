/*
 * Checks the environment block that a child process is given. The table-driven tests hand
 * ComposeChildBlock invented machine variables, folders and overrides, split the block it returns
 * and compare the whole list, so a missing, extra or misplaced entry fails. Inputs that lack a
 * needed part must be refused. The last two tests work on the real machine instead: they plant
 * variables in this process and check that none leaks into the result.
 */
#include "system/ChildEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// Splits a block at its zeros: in "A=1\0B=2\0\0" the pointer stands at 0, then 4, then 8, where
// the empty string ends the walk. The block must therefore end in two zeros, or the loop runs past
// it.
std::vector<std::wstring> EntriesOf(const std::vector<wchar_t>& block) {
    std::vector<std::wstring> entries;
    for (const wchar_t* p = block.data(); *p; p += wcslen(p) + 1) entries.emplace_back(p);
    return entries;
}

// Unlike the C:\Windows of the machine values below, so a value that slipped through from the
// machine shows.
const childenv::SystemFolders kFolders{L"D:\\WINNT", L"D:\\WINNT\\System32"};

// What the machine gives and the caller adds, and what the child must get: every name with its
// one value, in the block's order.
struct BlockCase {
    const char* name;
    std::vector<std::wstring> machine;
    EnvironmentOverrides overrides;
    std::vector<std::wstring> expected;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

// The fixed variables for kFolders, sorted as a block is.
std::vector<std::wstring> Fixed() {
    // The order ignores case: Path comes before PSModulePath because a sorts before s, though by
    // character code the capital S would come first.
    return {
        L"ComSpec=D:\\WINNT\\System32\\cmd.exe",
        L"Path=D:\\WINNT\\System32;D:\\WINNT;D:\\WINNT\\System32\\Wbem;D:\\WINNT\\System32\\WindowsPowerShell\\v1.0",
        L"PSModulePath=D:\\WINNT\\System32\\WindowsPowerShell\\v1.0\\Modules",
        L"SystemRoot=D:\\WINNT",
        L"TEMP=D:\\WINNT\\Temp",
        L"TMP=D:\\WINNT\\Temp",
        L"windir=D:\\WINNT",
    };
}

std::vector<std::wstring> FixedWith(std::vector<std::wstring> more) {
    std::vector<std::wstring> all = Fixed();
    all.insert(all.end(), more.begin(), more.end());
    // Sorts whole entries, so a case may list its additions in any order. An entry that starts
    // with an equals sign lands before the letters.
    std::sort(all.begin(), all.end(), [](const std::wstring& a, const std::wstring& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    });
    return all;
}

class ChildBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ChildBlockTest, HoldsTheMachinesVariablesTheSystemFoldersAndTheOverrides) {
    const BlockCase& c = GetParam();
    std::vector<wchar_t> block;
    ASSERT_TRUE(childenv::ComposeChildBlock(&c.machine, kFolders, c.overrides, &block));
    // Keeps the index size() - 2 below from wrapping around on an empty block.
    ASSERT_GE(block.size(), 2u);
    // One zero ends the last entry and the other ends the block.
    EXPECT_EQ(block[block.size() - 1], L'\0');
    EXPECT_EQ(block[block.size() - 2], L'\0');
    EXPECT_EQ(EntriesOf(block), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ChildBlockTest,
    ::testing::Values(
        BlockCase{"EmptyMachineStillGetsTheSystemFolders", {}, {}, Fixed()},
        BlockCase{"OtherMachineVariablesStay",
                  {L"NUMBER_OF_PROCESSORS=4", L"OS=Windows_NT"},
                  {},
                  FixedWith({L"NUMBER_OF_PROCESSORS=4", L"OS=Windows_NT"})},
        // A machine Path may hold folders any user can write (a tool installed for everyone).
        BlockCase{"MachineValuesOfTheFixedNamesAreReplacedWhateverTheirCase",
                  {L"PATH=C:\\Tools;C:\\Windows\\system32", L"Temp=C:\\Temp", L"WINDIR=C:\\Windows",
                   L"psmodulepath=C:\\Program Files\\WindowsPowerShell\\Modules", L"COMSPEC=C:\\cmd.exe",
                   L"SYSTEMROOT=C:\\Windows", L"tmp=C:\\Temp"},
                  {},
                  Fixed()},
        BlockCase{"OverridesComeLastAndWin",
                  {L"WENDRICK_SCRIPT=machine"},
                  {{L"WENDRICK_SCRIPT", L"\\\\server\\share\\x.ps1"}, {L"TEMP", L"D:\\Mine"}},
                  [] {
                      // The caller's TEMP beats even the fixed one, while TMP keeps the system's
                      // folder. Changing the entry after the sort is fine, as TEMP still stands
                      // before TMP.
                      std::vector<std::wstring> v = FixedWith({L"WENDRICK_SCRIPT=\\\\server\\share\\x.ps1"});
                      for (std::wstring& e : v) {
                          if (e.compare(0, 5, L"TEMP=") == 0) e = L"TEMP=D:\\Mine";
                      }
                      return v;
                  }()},
        BlockCase{"DriveFoldersKeepTheirLeadingEqualsSign",
                  {L"=C:=C:\\Windows"},
                  {},
                  FixedWith({L"=C:=C:\\Windows"})}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// Without the machine's variables or the system's folders there is no block, so nothing starts.
struct MissingCase {
    const char* name;
    // False passes a null pointer, not an empty list: an empty list is valid and still yields the
    // fixed variables.
    bool machine;
    childenv::SystemFolders folders;
};

class ChildBlockMissingTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ChildBlockMissingTest, GivesNoBlock) {
    const MissingCase& c = GetParam();
    const std::vector<std::wstring> machine = {L"OS=Windows_NT"};
    // A refusal must leave the caller's block as it was, so it starts with something recognizable.
    std::vector<wchar_t> block = {L'x'};
    EXPECT_FALSE(childenv::ComposeChildBlock(c.machine ? &machine : nullptr, c.folders, {}, &block));
    EXPECT_EQ(block, std::vector<wchar_t>{L'x'});
}

// Each case takes away one part and keeps the others valid, so the refusal can only come from that
// part.
INSTANTIATE_TEST_SUITE_P(
    Missing, ChildBlockMissingTest,
    ::testing::Values(MissingCase{"NoMachineVariables", false, kFolders},
                      MissingCase{"NoWindowsFolder", true, {L"", L"D:\\WINNT\\System32"}},
                      MissingCase{"NoSystemFolder", true, {L"D:\\WINNT", L""}}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// The real block, built while this process holds what Windows puts into an elevated program's
// environment from the user's registry.
TEST(ChildEnvironmentTest, HoldsNoneOfTheUsersVariables) {
    TempDir user(L"user");
    ScopedUserEnvironment steering(user.Path());
    // Proves that the user's variables are in place in this process; otherwise the test could pass
    // with nothing there to leak.
    ASSERT_EQ(EnvValue(L"COR_PROFILER_PATH"), user / L"profiler.dll");
    std::vector<wchar_t> block;
    ASSERT_TRUE(BuildChildEnvironment({{L"WENDRICK_TEST_VALUE", L"ours"}}, &block));
    const std::vector<std::wstring> entries = EntriesOf(block);
    for (const std::string& problem : ChildEnvironmentProblems(entries, user.Path(), {{L"WENDRICK_TEST_VALUE", L""}})) {
        ADD_FAILURE() << problem;
    }
    EXPECT_EQ(ValueOf(entries, L"WENDRICK_TEST_VALUE"), L"ours");
}

// A variable set in this process must not show up, which proves the list is not a copy of our own
// environment. SystemRoot must, so an empty list does not pass.
TEST(ChildEnvironmentTest, MachineVariablesAreTheSystemsWithoutOurs) {
    ScopedEnv ours(L"WENDRICK_TEST_VALUE", L"ours");
    std::vector<std::wstring> machine;
    ASSERT_TRUE(childenv::MachineVariables(&machine));
    bool found = false;
    ValueOf(machine, L"WENDRICK_TEST_VALUE", &found);
    EXPECT_FALSE(found) << "our own environment was inherited";
    ValueOf(machine, L"SystemRoot", &found);
    EXPECT_TRUE(found) << "the machine's variables are missing";
}

}  // namespace
