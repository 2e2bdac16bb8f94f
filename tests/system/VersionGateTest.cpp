/*
 * Checks how a Windows version is judged supported, and the real version and query behind that
 * judgement. The table test hands IsSupportedVersion a fake runner that records each command and
 * plays back canned output, so its rows need no particular system. Listed versions are decided
 * without a command; for the others the query must succeed and its output must name Windows 11.
 * The remaining tests run against the live system.
 */
#include "system/VersionGate.h"

#include <gtest/gtest.h>

#include "system/ExecCmd.h"
#include "system/ExeDir.h"
#include "system/SystemPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

// Rows that need no query carry output that would flip the answer if it were used: 5.0 gets the
// Windows 11 text and still expects FALSE, 6.1 gets empty output and still expects TRUE.
struct GateCase {
    DWORD major;
    DWORD minor;
    BOOL runResult;
    const wchar_t* output;
    BOOL expected;
    bool queries;
};

class VersionGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(VersionGateTest, Decides) {
    const GateCase& c = GetParam();
    std::vector<std::wstring> commands;
    auto runner = [&](const std::wstring& command, std::wstring* output) {
        commands.push_back(command);
        *output += c.output;
        return c.runResult;
    };
    EXPECT_EQ(IsSupportedVersion(c.major, c.minor, runner), c.expected);
    if (c.queries) {
        // This has to stop the test on failure, because commands[0] does not exist when nothing
        // was recorded.
        ASSERT_EQ(commands.size(), 1u);
        // The outer quotes are for cmd, which strips the first and last one and so is left with
        // the quoted path followed by its arguments.
        EXPECT_EQ(commands[0], L"\"\"" + WmicPath() + L"\" OS List status\"");
    } else {
        EXPECT_TRUE(commands.empty());
    }
}

const wchar_t kWin11[] = L"Name\r\nMicrosoft Windows 11 Pro|C:\\WINDOWS|\\Device\\Harddisk0\r\nStatus OK\r\n";

// The last row shows that a low number is not refused by itself: 4.10 is outside the table, so the
// query's answer counts.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionGateTest,
    ::testing::Values(GateCase{5, 0, TRUE, kWin11, FALSE, false}, GateCase{5, 1, TRUE, kWin11, FALSE, false},
                      GateCase{5, 2, TRUE, kWin11, FALSE, false}, GateCase{6, 0, TRUE, kWin11, FALSE, false},
                      GateCase{6, 1, TRUE, L"", TRUE, false}, GateCase{6, 2, TRUE, L"", TRUE, false},
                      GateCase{6, 3, TRUE, L"", TRUE, false}, GateCase{10, 0, TRUE, L"", TRUE, false},
                      // Outside the table the query decides.
                      GateCase{6, 4, TRUE, kWin11, TRUE, true}, GateCase{10, 1, TRUE, kWin11, TRUE, true},
                      GateCase{11, 0, TRUE, L"Microsoft Windows 10 Pro", FALSE, true},
                      GateCase{10, 1, TRUE, L"microsoft windows 11 pro", FALSE, true},
                      GateCase{10, 1, TRUE, L"", FALSE, true},
                      GateCase{10, 1, FALSE, kWin11, FALSE, true},
                      GateCase{4, 10, TRUE, L"Windows 11", TRUE, true}));

TEST(VersionGate, ReadsTheVersionWindowsKeepsForTheProcess) {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // RtlGetVersion reports the true version whatever the program's manifest says. The step
    // through void* avoids compiler warnings about casting between unlike function types.
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(rtlGetVersion, nullptr);
    OSVERSIONINFOW info = {};
    // The size must be filled in before the call, as it tells the function which structure it was
    // given.
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_EQ(rtlGetVersion(&info), 0);
    // No Windows this runs on has major version 0, so a ReadOsVersion that wrote nothing would
    // fail the comparison.
    DWORD major = 0;
    DWORD minor = 0;
    ReadOsVersion(&major, &minor);
    EXPECT_EQ(major, info.dwMajorVersion);
    EXPECT_EQ(minor, info.dwMinorVersion);
}

// The query runs the system's WMIC, never one lying in the program's or the current folder.
TEST(VersionGate, QueryRunsTheSystemsWmic) {
    // The order matters: the folder must exist before anything is planted in it or it becomes
    // current. Destruction runs in reverse, with cd first, and Windows does not remove a folder
    // that is still a process's current one.
    testsupport::TempDir current(L"gate");
    testsupport::PlantedMarkers planted({GetExeDir(), current.Path()});
    // Without the planted programs in place the test would pass and prove nothing.
    ASSERT_TRUE(planted.Ok());
    testsupport::ScopedCurrentFolder cd(current.Path());
    std::wstring output;
    EXPECT_TRUE(ExecCmdWithOutput(VersionQueryCommand(), &output));
    // cmd says so when it cannot find the program.
    EXPECT_EQ(output.find(L"识别为内部或外部命令"), std::wstring::npos) << testsupport::ToUtf8(output);
    for (const std::wstring& ran : planted.Ran()) ADD_FAILURE() << "ran: " << testsupport::ToUtf8(ran);
}

}  // namespace
