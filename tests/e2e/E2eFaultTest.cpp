// Faults from outside the tool while it runs: a script it cannot write, a log held open by
// another program, hostile names and passwords typed into the real fields, a PowerShell killed
// half-way, and a feedback library that hangs or answers oddly.
#include "tests/e2e/E2eFixture.h"

#include <tlhelp32.h>

#include <cstdio>

#include "hotspot/HotspotRules.h"
#include "hotspot/HotspotScript.h"
#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

// Every process of that image name (our fakes only run inside this prefix).
std::vector<DWORD> ProcessesNamed(const wchar_t* name) {
    std::vector<DWORD> ids;
    fw::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return ids;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry)) {
        if (::lstrcmpiW(entry.szExeFile, name) == 0) ids.push_back(entry.th32ProcessID);
    }
    return ids;
}

bool LogContains(const std::wstring& text) {
    for (const LogRecord& record : ReadLog()) {
        if (record.text.find(text) != std::wstring::npos) return true;
    }
    return false;
}

// ---- Unwritable script ----------------------------------------------------------------------

enum class Blocker { kHeldOpenWithoutSharing, kFolderInTheWay };

class UnwritableScriptTest : public ToolTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(UnwritableScriptTest, FailsWithItsRecordAndStartsNoPowerShell) {
    const std::wstring script = Folder().File(L"WifiHotspot.ps1");
    fw::UniqueFile held;
    if (GetParam() == Blocker::kHeldOpenWithoutSharing) {
        held.Reset(::CreateFileW(script.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(held.Valid());
    } else {
        ASSERT_TRUE(::CreateDirectoryW(script.c_str(), nullptr));
    }
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点失败"));
    EXPECT_TRUE(WaitUntil([&] { return LogHas(L"写创建WIFI热点文件失败"); }, 3000));
    EXPECT_TRUE(PowerShellCalls().empty()) << "PowerShell ran without its script";
    EXPECT_TRUE(Tool().Running());
}

INSTANTIATE_TEST_SUITE_P(Fault, UnwritableScriptTest,
                         ::testing::Values(Blocker::kHeldOpenWithoutSharing, Blocker::kFolderInTheWay),
                         [](const ::testing::TestParamInfo<Blocker>& info) {
                             return info.param == Blocker::kHeldOpenWithoutSharing ? "HeldOpen" : "FolderInTheWay";
                         });

// ---- Locked log -----------------------------------------------------------------------------

using LockedLogTest = ToolTest;

TEST_F(LockedLogTest, TheToolGoesOnAndLosesNoRecordOnceTheLogIsFree) {
    const std::wstring log = LogFilePath();
    ::CreateDirectoryW(log.substr(0, log.rfind(L'\\')).c_str(), nullptr);
    fw::UniqueFile lock(::CreateFileW(log.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(lock.Valid());
    SetPowerShellOutput(kOutputSuccessBeforeStatus);
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);

    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点失败"));
    ::Sleep(500);
    EXPECT_TRUE(Tool().Running());
    lock.Reset();

    SetPowerShellOutput(kOutputNoStatus);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点失败"));
    EXPECT_TRUE(WaitUntil([&] { return LogHas(L"创建WIFI热点文件失败"); }, 3000)) << "the record after the lock is lost";
    EXPECT_TRUE(LogContains(L"The device is not ready."));
    for (const LogRecord& record : ReadLog()) EXPECT_TRUE(record.Stamped()) << U8(record.text);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点失败"));
    EXPECT_TRUE(WaitUntil([&] {
        int n = 0;
        for (const std::wstring& m : LogMessages()) n += m == L"创建WIFI热点文件失败";
        return n == 2;
    }, 3000));
}

// ---- Hostile input --------------------------------------------------------------------------

// Every quotation mark PowerShell knows, its variable and escape characters, the statement
// separator and Chinese, as long as the hotspot takes them: a name of 32 bytes of the system's
// code page (what it has no form for left out) and a passphrase of 63 printable ASCII characters.
std::wstring Hostile(const std::wstring& pieces, size_t length) {
    std::wstring text;
    while (text.size() < length) text += pieces;
    text.resize(length);
    return text;
}

std::wstring HostileName(const std::wstring& pieces) {
    std::wstring text;
    for (size_t i = 0;; ++i) {
        const std::wstring longer = text + pieces[i % pieces.size()];
        const HotspotTextFault fault = FirstHotspotTextFault(longer, L"12345678", ::GetACP());
        if (fault == HotspotTextFault::SsidTooLong) return text;
        if (fault == HotspotTextFault::None) text = longer;
    }
}

const std::wstring kAllQuotes = L"'\x2018\x2019\x201A\x201B\"$`;热点$(calc)`n';";
const std::wstring kAsciiQuotes = L"'\"$`;$(calc)`n';";
const std::wstring kAsciiEchoed = L"'\"$`;${env:PATH}';";

using HostileInputTest = ToolTest;

TEST_F(HostileInputTest, LongestTextsReachTheScriptExactlyAndThePassphraseNotTheLog) {
    SetPowerShellOutput(kOutputNoStatus);
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    const std::wstring ssid = HostileName(L"名" + kAllQuotes);
    const std::wstring password = Hostile(kAsciiQuotes, kMaxPasswordLength);
    EXPECT_EQ(U8(CreateAndConfirm(ssid, password)), U8(L"创建热点失败"));
    ASSERT_EQ(PowerShellCalls().size(), 1u);
    EXPECT_EQ(CapturedScript(1), ExpectedScript(ssid, password)) << "the typed texts did not reach the script";
    EXPECT_TRUE(WaitUntil([&] { return LogHas(L"创建WIFI热点文件失败"); }, 3000));
    for (const LogRecord& record : ReadLog()) {
        // No stretch of 12 characters of the passphrase, in any of its forms.
        for (size_t at = 0; at + 12 <= password.size(); at += 6) {
            EXPECT_EQ(record.text.find(password.substr(at, 12)), std::wstring::npos) << "at " << at;
        }
    }
}

TEST_F(HostileInputTest, APassphraseThatPowerShellEchoesIsMaskedInTheLog) {
    const std::wstring password = Hostile(kAsciiEchoed, kMaxPasswordLength);
    // The error echoes the passphrase as typed and as written in the script's literal.
    SetPowerShellOutput(ToGbk(L"Cannot bind '" + password + L"' (literal " + CHotspotScript::QuoteLiteral(password) +
                            L"): no Wi-Fi\r\n"));
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", password)), U8(L"创建热点失败"));
    EXPECT_EQ(CapturedScript(1), ExpectedScript(L"Wendrick", password));
    EXPECT_TRUE(WaitUntil([&] { return LogHas(L"创建WIFI热点文件失败"); }, 3000));
    EXPECT_TRUE(LogContains(L"no Wi-Fi")) << "the output tail is missing from the log";
    for (const LogRecord& record : ReadLog()) {
        for (size_t at = 0; at + 12 <= password.size(); at += 6) {
            EXPECT_EQ(record.text.find(password.substr(at, 12)), std::wstring::npos)
                << "passphrase in the log at " << at << ": " << U8(record.text.substr(0, 200));
        }
    }
}

// ---- Killed job -----------------------------------------------------------------------------

using KilledJobTest = ToolTest;

TEST_F(KilledJobTest, PowerShellKilledMidOutputReportsFailureAndClosesTheProgress) {
    // The first piece, then a minute of silence: killed in between.
    SetPowerShellOutput("Status : Pending\r\n ... Success\r\n");
    SetPowerShellPieces(L"18", 60000);
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    HWND progress = CreateUntilProgress(L"Wendrick", L"12345678");
    ASSERT_TRUE(progress != nullptr);
    std::vector<DWORD> fakes;
    ASSERT_TRUE(WaitUntil([&] { return !(fakes = ProcessesNamed(L"powershell.exe")).empty(); }, 30000));
    ::Sleep(1500);  // the first piece has been read
    for (DWORD id : fakes) {
        fw::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, id));
        ASSERT_TRUE(process.Valid());
        ::TerminateProcess(process.Get(), 1);
    }
    HWND outcome = WaitPrompt(10000);
    ASSERT_TRUE(outcome != nullptr) << "no outcome after the kill";
    EXPECT_EQ(U8(PromptText(outcome)), U8(L"创建热点失败"));
    EXPECT_FALSE(::IsWindow(progress) && ::IsWindowVisible(progress)) << "the progress dialog stayed";
    ASSERT_TRUE(AnswerPrompt(outcome, IDC_PROMPT_FIRST));
    EXPECT_TRUE(WaitUntil([&] { return LogHas(L"创建WIFI热点文件失败1"); }, 3000));
    EXPECT_FALSE(testsupport::Exists(Folder().File(L"WifiHotspot.ps1")));
    EXPECT_TRUE(Tool().Running());
}

// ---- Bad feedback library -------------------------------------------------------------------

class BadLibraryTest : public ToolTest {
protected:
    void UseBadLibrary(const std::wstring& settings) {
        ASSERT_TRUE(Folder().UseBadFeedbackDll());
        Feedback().extra = L"[Bad]\r\n" + settings;
    }
};

// A library that hangs in the update check: the window is shown but answers nothing.
class LibraryHangTest;

struct HangCase {
    const char* name;
    const wchar_t* settings;  // nullptr: the library hangs until the test lets it go
    DWORD settleMs;   // after the call is made, before the window is asked
    DWORD askMs;      // how long the window may take to answer
    const char* why;  // said when it answers after all
    void (*then)(LibraryHangTest&, HWND main);
};

class LibraryHangTest : public BadLibraryTest, public ::testing::WithParamInterface<HangCase> {
public:
    std::wstring HangFile() const { return WorkFile(L"library hangs"); }

    // Once the library returns, the window answers and works again.
    static void Returns(LibraryHangTest& t, HWND main) {
        Screenshot(WindowRectOf(::GetWindow(main, GW_OWNER)), L"e2e-bad-library-hang");
        ::DeleteFileW(t.HangFile().c_str());
        EXPECT_TRUE(WaitUntil([&] { return t.CountLibraryCalls(L"GetToolIsNewVersion returns") == 1; }, 30000));
        EXPECT_TRUE(Responds(main, 20000)) << "the window stayed frozen after the library returned";
        t.WaitMainWindow();
        t.ClickCreate();
        EXPECT_EQ(U8(t.TakePrompt()), U8(L"请输入热点名称"));
        EXPECT_TRUE(t.Tool().Running());
    }

    // The close button is dead too: the click waits in the queue of the blocked thread.
    static void NeverReturns(LibraryHangTest& t, HWND main) {
        ClickControl(main, IDC_MAIN_CLOSE);
        ::Sleep(1000);
        EXPECT_TRUE(t.Tool().Running());
        EXPECT_TRUE(FindContentWith(t.Tool().Id(), IDC_FEEDBACK_SOLVED) == nullptr);
    }
};

TEST_P(LibraryHangTest, FreezesTheShownWindow) {
    const HangCase& c = GetParam();
    // Held by the test rather than for a fixed time, so the window is asked while it hangs
    // however slowly the test itself runs.
    if (!c.settings) ASSERT_TRUE(testsupport::WriteBytes(HangFile(), ""));
    UseBadLibrary(c.settings ? std::wstring(c.settings) : L"HangWhile=" + HangFile() + L"\r\n");
    ASSERT_TRUE(StartTool());
    const DWORD pid = Tool().Id();
    HWND main = WaitForWindow([&] { return FindContentWith(pid, IDC_BTN_CREATE); }, 20000);
    ASSERT_TRUE(main != nullptr);
    ASSERT_TRUE(WaitUntil([&] { return CountLibraryCalls(L"GetToolIsNewVersion 10135") == 1; }, 5000));
    ::Sleep(c.settleMs);
    EXPECT_FALSE(Responds(main, c.askMs)) << c.why;
    c.then(*this, main);
}

INSTANTIATE_TEST_SUITE_P(
    Fault, LibraryHangTest,
    ::testing::Values(HangCase{"UntilItReturns", nullptr, 300, 500, "the window answered during the hang",
                               &LibraryHangTest::Returns},
                      HangCase{"EndlesslySoOnlyEndingTheProcessCloses", L"HangMs=-1\r\n", 2000, 1000,
                               "the window answered although the library never returned",
                               &LibraryHangTest::NeverReturns}),
    [](const ::testing::TestParamInfo<HangCase>& info) { return std::string(info.param.name); });

TEST_F(BadLibraryTest, OddValuesFromEveryCallChangeNothingTheUserSees) {
    UseBadLibrary(L"Odd=1\r\n");
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr) << "an odd nonzero init result or unterminated strings stopped the tool";
    EXPECT_TRUE(FindContentWith(Tool().Id(), IDC_PROMPT_MESSAGE) == nullptr) << "-3 from the update check showed a prompt";
    ClickControl(main, IDC_BTN_MORE_TOOLS);
    // Element 3 was filled to the last character: the tool cuts it at its buffer's end.
    EXPECT_TRUE(WaitUntil([&] { return CountLibraryCalls(L"OpenUrl 2083 chars") == 1; }, 3000));
    ClickControl(main, IDC_LINK_AGREEMENT);
    EXPECT_TRUE(WaitUntil([&] { return CountLibraryCalls(L"OpenUseAgreementUrl") == 1; }, 3000));
    ClickControl(main, IDC_MAIN_CLOSE);
    HWND dialog = WaitFeedbackDialog();
    ASSERT_TRUE(dialog != nullptr);
    ClickControl(dialog, IDC_FEEDBACK_MORE);
    ClickControl(dialog, IDC_FEEDBACK_UNSOLVED);
    EXPECT_EQ(WaitExitCode(), 0);
    EXPECT_EQ(CountLibraryCalls(L"CustomerFeedbackEx 10135 1.0.21.1008 2 "), 1);
}

}  // namespace
}  // namespace e2e
