#include "system/ExecCmd.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/Handle.h"
#include "system/ExeDir.h"
#include "system/SystemPrograms.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// Machine field of the PE header of a file, as this thread sees the path.
WORD PeMachine(const std::wstring& path) {
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < 0x40) return 0;
    const DWORD peOffset = *reinterpret_cast<const DWORD*>(bytes.data() + 0x3C);
    if (bytes.size() < peOffset + 6) return 0;
    return *reinterpret_cast<const WORD*>(bytes.data() + peOffset + 4);
}

std::wstring System32Cmd() {
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows) + L"\\system32\\cmd.exe";
}

class ExecCmdTest : public ::testing::Test {
protected:
    TempDir m_dir{L"exec"};
};

TEST_F(ExecCmdTest, RunsInA64BitProcessOn64BitWindowsAndRestoresRedirection) {
    ASSERT_TRUE(IsWow64()) << "the tests run as 32-bit programs in a 64-bit prefix";
    // Sanity check of the probe: the redirected view shows the 32-bit file.
    const WORD seen = PeMachine(System32Cmd());
    ASSERT_EQ(seen, IMAGE_FILE_MACHINE_I386);
    PVOID old = nullptr;
    ASSERT_TRUE(::Wow64DisableWow64FsRedirection(&old));
    const WORD native = PeMachine(System32Cmd());
    ::Wow64RevertWow64FsRedirection(old);
    ASSERT_EQ(native, IMAGE_FILE_MACHINE_AMD64);

    std::wstring out;
    ASSERT_TRUE(ExecCmdWithOutput(L"echo arch=%PROCESSOR_ARCHITECTURE%", &out));
    EXPECT_NE(out.find(L"arch=AMD64"), std::wstring::npos) << out;
    EXPECT_EQ(PeMachine(System32Cmd()), IMAGE_FILE_MACHINE_I386);

    // A start that fails restores it too.
    std::wstring untouched = L"before";
    EXPECT_FALSE(execcmd::RunCaptured(m_dir / L"wendrick-no-such-program.exe", L"x", &untouched, {}));
    EXPECT_EQ(LastExecFailure().step, ExecStep::kStart);
    EXPECT_EQ(LastExecFailure().error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(untouched, L"before");
    EXPECT_EQ(PeMachine(System32Cmd()), IMAGE_FILE_MACHINE_I386);
}

// A command that runs counts as run whatever its exit code; what it prints, on either stream,
// is appended to the text the caller passes in.
struct CaptureCase {
    const char* name;
    const wchar_t* command;
    const wchar_t* earlier;  // the caller's text before the run
    const wchar_t* whole;    // the text after the run, or null where only a part of it is known
    const wchar_t* part;     // with whole null: a piece the text must hold
};

class ExecCmdCaptureTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(ExecCmdCaptureTest, RunsAndAppendsWhatItPrints) {
    const CaptureCase& c = GetParam();
    std::wstring out = c.earlier;
    EXPECT_TRUE(ExecCmdWithOutput(c.command, &out));
    if (c.whole) {
        EXPECT_EQ(out, c.whole);
    } else {
        EXPECT_NE(out.find(c.part), std::wstring::npos) << ToUtf8(out);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExecCmdCaptureTest,
    ::testing::Values(
        CaptureCase{"NothingPrintedKeepsEarlierText", L"rem quiet", L"earlier", L"earlier", nullptr},
        CaptureCase{"AppendsToEarlierText", L"echo more", L"earlier", L"earliermore\r\n", nullptr},
        CaptureCase{"NonZeroExitCodeStillCountsAsRun", L"echo failing& exit /b 3", L"", nullptr, L"failing"},
        CaptureCase{"StandardErrorIsCapturedToo", L"echo to-stderr 1>&2", L"", nullptr, L"to-stderr"}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

TEST_F(ExecCmdTest, LongOutputArrivesWholeAndInOrder) {
    std::string expected;
    for (int i = 0; expected.size() < 10000; ++i) expected += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(WriteBytes(m_dir / L"big.txt", expected));
    std::wstring out;
    ASSERT_TRUE(ExecCmdWithOutput(L"type \"" + (m_dir / L"big.txt") + L"\"", &out));
    EXPECT_EQ(out, FromUtf8(expected));
}

struct PieceCase {
    const char* name;
    std::string bytes;
    const wchar_t* pieces;
    std::wstring expected;
    UINT codePage = 0;  // the calling thread's code page for the run; 0: as it is
};

class ExecCmdPiecesTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(ExecCmdPiecesTest, DecodesTheWholeOutput) {
    const PieceCase& c = GetParam();
    std::optional<ScopedThreadCodePage> codePage;
    if (c.codePage) {
        codePage.emplace(c.codePage);
        ASSERT_EQ(ThreadCodePage(), c.codePage);
    }
    TempDir dir(L"pieces");
    FakePowerShell fake(dir.Path());
    fake.SetOutput(c.bytes);
    fake.SetPieces(c.pieces, 200);
    std::wstring out;
    ASSERT_TRUE(ExecCmdWithOutput(L"\"\"" + PowerShellPath() + L"\" -file x.ps1\"", &out));
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(fake.Calls().size(), 1u);
}

// GBK: 中 = D6 D0, 文 = CE C4; in code page 1252 each of those bytes is a letter of its own.
const std::string kGbkSplitAfterThree = std::string("AB\xD6", 3) + std::string("\xD0\xCE\xC4" "CD");

INSTANTIATE_TEST_SUITE_P(
    Output, ExecCmdPiecesTest,
    ::testing::Values(
        PieceCase{"GbkCharacterSplitBetweenReads", kGbkSplitAfterThree, L"3", L"AB\x4E2D\x6587" L"CD", 936},
        PieceCase{"SameBytesInCodePage1252", kGbkSplitAfterThree, L"3", L"AB\xD6\xD0\xCE\xC4" L"CD", 1252},
        PieceCase{"ZeroByteKeepsTheBytesAfterIt", std::string("abc\0def", 7), L"", L"abcdef"},
        PieceCase{"ZeroByteAtAPieceEnd", std::string("abc\0\0def", 8), L"4", L"abcdef"},
        PieceCase{"ManySmallPiecesInOrder", "one two three", L"4,4,1", L"one two three"},
        PieceCase{"PiecesLargerThanOneRead", std::string(5000, 'x') + std::string(5000, 'y'), L"5000",
                  std::wstring(5000, L'x') + std::wstring(5000, L'y')}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

TEST_F(ExecCmdTest, CommandLineThatDoesNotFitIsRefusedAndNotRun) {
    const std::wstring marker = m_dir / L"ran.txt";
    const std::wstring head = L"echo x>\"" + marker + L"\"& rem ";
    const size_t prefix = wcslen(L"cmd /D /C ");
    auto padded = [&](size_t total) { return head + std::wstring(total - prefix - head.size(), L'p'); };

    std::wstring out = L"same";
    EXPECT_FALSE(ExecCmdWithOutput(padded(kMaxCommandLineChars + 1), &out));
    EXPECT_FALSE(ExecCmdWithOutput(padded(5000), &out));
    EXPECT_EQ(LastExecFailure().step, ExecStep::kCommandLine);
    EXPECT_EQ(LastExecFailure().error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(out, L"same");
    EXPECT_FALSE(Exists(marker));

    EXPECT_TRUE(ExecCmdWithOutput(padded(kMaxCommandLineChars), &out));
    EXPECT_EQ(LastExecFailure().step, ExecStep::kNone);  // a run that started clears the last failure
    EXPECT_TRUE(Exists(marker));
}

// cmd prints the folder's name in the system's code page, so the letters beyond ASCII in it
// are ones that code page holds; a run checks the case of its system's code page.
struct FolderCase {
    const char* name;
    UINT codePage;
    const wchar_t* letters;
};

class ExecCmdFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ExecCmdFolderTest, EnvironmentOverridesAndFolderApplyToTheChildOnly) {
    const FolderCase& c = GetParam();
    if (::GetACP() != c.codePage) GTEST_SKIP() << "the system's code page is " << ::GetACP();
    TempDir special(std::wstring(L"x y") + c.letters + L" a&b^c%PATH%!d(e)");
    ASSERT_TRUE(Exists(special.Path()));
    std::wstring out;
    ExecOptions options;
    options.env = {{L"WENDRICK_TEST_VALUE", L"plain value 1"}, {L"Path", EnvValue(L"PATH")}};
    options.currentDir = special.Path();
    ASSERT_TRUE(ExecCmdWithOutput(L"echo [%WENDRICK_TEST_VALUE%]& cd", &out, options));
    EXPECT_EQ(out, L"[plain value 1]\r\n" + special.Path() + L"\r\n");
    EXPECT_EQ(EnvValue(L"WENDRICK_TEST_VALUE"), L"");
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, ExecCmdFolderTest,
    ::testing::Values(FolderCase{"Chinese936", 936, L"\u4E2D\u6587"}, FolderCase{"Western1252", 1252, L"\u00E4\u00E9"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// The folder removal's start: it returns while the command still runs, and the command,
// which outlives the tool, holds none of the tool's handles.
TEST_F(ExecCmdTest, DetachedCommandRunsInItsFolderWithItsVariablesAndHoldsNoHandleOfOurs) {
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE r = nullptr;
    HANDLE w = nullptr;
    ASSERT_TRUE(::CreatePipe(&r, &w, &sa, 0));
    fw::UniqueHandle readEnd(r);
    fw::UniqueHandle writeEnd(w);
    ExecOptions options;
    options.currentDir = m_dir.Path();
    options.env = {{L"WENDRICK_TEST_VALUE", L"a & b"}};
    HANDLE process = nullptr;
    ASSERT_TRUE(StartCmdDetached(L"\"\"" + TimeoutPath() + L"\" /t 2 /nobreak & echo [%WENDRICK_TEST_VALUE%]>out.txt\"",
                                 options, &process));
    fw::UniqueHandle command(process);
    EXPECT_FALSE(Exists(m_dir / L"out.txt")) << "the start waited for the command";
    writeEnd.Reset();
    DWORD available = 0;
    EXPECT_FALSE(::PeekNamedPipe(readEnd.Get(), nullptr, 0, nullptr, &available, nullptr))
        << "the command holds our end of the pipe";
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    // Its end, however long a loaded machine takes; the deadline only keeps a hung one from
    // holding the run.
    ASSERT_EQ(::WaitForSingleObject(command.Get(), 120000), WAIT_OBJECT_0) << "the command did not end";
    EXPECT_EQ(ReadBytes(m_dir / L"out.txt"), "[a & b]\r\n");
    EXPECT_EQ(EnvValue(L"WENDRICK_TEST_VALUE"), L"");
}

// The given standard handles reach the child, and they alone: an inheritable handle of ours
// that was not given stays out of it.
TEST_F(ExecCmdTest, DetachedCommandGetsItsStandardHandlesAndNoOtherHandleOfOurs) {
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    HANDLE r = nullptr;
    HANDLE w = nullptr;
    ASSERT_TRUE(::CreatePipe(&r, &w, &inheritable, 0));
    fw::UniqueHandle otherRead(r);
    fw::UniqueHandle otherWrite(w);
    ASSERT_TRUE(::CreatePipe(&r, &w, nullptr, 0));
    fw::UniqueHandle inRead(r);
    fw::UniqueHandle inWrite(w);
    ASSERT_TRUE(::CreatePipe(&r, &w, nullptr, 0));
    fw::UniqueHandle outRead(r);
    fw::UniqueHandle outWrite(w);
    ExecOptions options;
    options.currentDir = m_dir.Path();
    options.standardInput = inRead.Get();
    options.standardOutput = outWrite.Get();
    HANDLE process = nullptr;
    ASSERT_TRUE(StartCmdDetached(L"\"set /p WENDRICK_LINE=>nul & echo [%WENDRICK_LINE%]\"", options, &process));
    fw::UniqueHandle child(process);
    inRead.Reset();
    outWrite.Reset();
    otherWrite.Reset();
    DWORD available = 0;
    EXPECT_FALSE(::PeekNamedPipe(otherRead.Get(), nullptr, 0, nullptr, &available, nullptr))
        << "the command holds a handle it was not given";
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(inWrite.Get(), "line\r\n", 6, &written, nullptr));
    inWrite.Reset();
    std::string got;
    char buffer[256];
    DWORD read = 0;
    // Until the child has ended and its end of the pipe with it.
    while (::ReadFile(outRead.Get(), buffer, sizeof(buffer), &read, nullptr)) got.append(buffer, read);
    EXPECT_EQ(got, "[line]\r\n");
    EXPECT_EQ(::WaitForSingleObject(child.Get(), 60000), WAIT_OBJECT_0);
}

TEST_F(ExecCmdTest, SystemProgramsAreTheNativeOnesInTheWindowsFolder) {
    wchar_t windows[MAX_PATH] = {};
    ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_EQ(NativeSystemFolder(), std::wstring(windows) + L"\\System32");
    PVOID old = nullptr;
    ASSERT_TRUE(::Wow64DisableWow64FsRedirection(&old));
    const WORD cmd = PeMachine(CommandInterpreterPath());
    const bool fakePowerShell = Exists(PowerShellPath()) && Exists(TimeoutPath());
    ::Wow64RevertWow64FsRedirection(old);
    EXPECT_EQ(cmd, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_TRUE(fakePowerShell) << "the test prefix lacks the fakes at their system paths";
}

// A program of the same name in our own folder or the current folder must not stand in for
// the command interpreter or for PowerShell: the tool runs with administrator rights.
TEST_F(ExecCmdTest, ProgramsNamedLikeSystemOnesInOurOrTheCurrentFolderNeverRun) {
    TempDir current(L"current");
    PlantedMarkers planted({GetExeDir(), current.Path(), m_dir.Path()});
    ASSERT_TRUE(planted.Ok());
    ScopedCurrentFolder cd(current.Path());
    TempDir record(L"ps");
    FakePowerShell fake(record.Path());
    fake.SetOutput("Status : Success");
    ExecOptions inToolFolder;
    inToolFolder.currentDir = m_dir.Path();
    std::wstring out;
    ASSERT_TRUE(ExecCmdWithOutput(L"\"\"" + PowerShellPath() + L"\" -file \".\\x.ps1\"\"", &out, inToolFolder));
    EXPECT_EQ(out, L"Status : Success");
    EXPECT_EQ(fake.Calls().size(), 1u);
    std::wstring echoed;
    ASSERT_TRUE(ExecCmdWithOutput(L"echo plain", &echoed));
    EXPECT_EQ(echoed, L"plain\r\n");
    for (const std::wstring& ran : planted.Ran()) ADD_FAILURE() << "ran: " << ToUtf8(ran);
}

// Every child gets the machine's environment, whatever it runs: the user's variables, which
// Windows puts into the environment of an elevated program too, never reach it.
class ExecCmdEnvironmentTest : public ::testing::Test {
protected:
    // Made before the user's TEMP is in place.
    TempDir m_user{L"user"};
    TempDir m_record{L"record"};
    ScopedUserEnvironment m_steering{m_user.Path()};
    const EnvironmentOverrides m_ours{{L"WENDRICK_TEST_VALUE", L"ours"}};

    void ExpectMachineEnvironment(const std::vector<std::wstring>& entries) {
        for (const std::string& problem : ChildEnvironmentProblems(entries, m_user.Path(), m_ours)) {
            ADD_FAILURE() << problem;
        }
        EXPECT_EQ(ValueOf(entries, L"WENDRICK_TEST_VALUE"), L"ours") << "the caller's own variable is missing";
    }
};

TEST_F(ExecCmdEnvironmentTest, TheInterpreterGetsTheMachinesVariablesAndTheCallersOnly) {
    ASSERT_EQ(EnvValue(L"COR_ENABLE_PROFILING"), L"1");
    ExecOptions options;
    options.env = m_ours;
    std::wstring out;
    ASSERT_TRUE(ExecCmdWithOutput(L"set", &out, options));
    std::vector<std::wstring> entries;
    size_t start = 0;
    for (size_t end; (end = out.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        if (end > start) entries.push_back(out.substr(start, end - start));
    }
    ExpectMachineEnvironment(entries);
}

TEST_F(ExecCmdEnvironmentTest, AProgramTheInterpreterStartsGetsThemToo) {
    FakePowerShell fake(m_record.Path());
    ExecOptions options;
    options.env = m_ours;
    std::wstring out;
    ASSERT_TRUE(ExecCmdWithOutput(L"\"\"" + PowerShellPath() + L"\" -file x.ps1\"", &out, options));
    ASSERT_EQ(fake.Calls().size(), 1u);
    ExpectMachineEnvironment(fake.Environment(1));
}

TEST_F(ExecCmdEnvironmentTest, ADetachedCommandGetsThemToo) {
    FakeSettings settings;
    settings.Set(L"TimeoutDir", m_record.Path());
    ASSERT_TRUE(settings.Ok());
    ExecOptions options;
    options.env = m_ours;
    options.currentDir = m_record.Path();
    HANDLE process = nullptr;
    ASSERT_TRUE(StartCmdDetached(L"\"\"" + TimeoutPath() + L"\" /t 0\"", options, &process));
    fw::UniqueHandle command(process);
    ASSERT_EQ(::WaitForSingleObject(command.Get(), 120000), WAIT_OBJECT_0) << "the detached command did not end";
    const std::wstring record = m_record / L"environment-1.txt";
    ASSERT_TRUE(Exists(record)) << "the detached command's timeout did not run";
    ExpectMachineEnvironment(ReadEnvironmentRecord(record));
}

}  // namespace
