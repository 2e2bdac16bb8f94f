#include "hotspot/WifiHotspot.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "framework/Handle.h"
#include "hotspot/HotspotMessages.h"
#include "log/Gbk.h"
#include "log/LogSave.h"
#include "system/SystemPrograms.h"
#include "tests/support/LogRecords.h"
#include "tests/support/Pump.h"
#include "tests/support/TestSupport.h"
#include "tests/hotspot/ScriptExpectations.h"

using namespace testsupport;

namespace {

// A hidden window on the test's thread that records what the job sends it. The result
// message is answered after a delay, as a user closing the outcome prompt would.
class MessageWindow {
public:
    struct Received {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };

    explicit MessageWindow(std::wstring logPath) : m_logPath(std::move(logPath)) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &MessageWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WendrickJobTestWindow";
        ::RegisterClassW(&wc);
        m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   wc.hInstance, nullptr);
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~MessageWindow() { ::DestroyWindow(m_hWnd); }

    HWND Handle() const { return m_hWnd; }
    const std::vector<Received>& Messages() const { return m_received; }
    bool LogExistedAtResult() const { return m_logAtResult; }
    bool ResultReceived() const {
        for (const Received& r : m_received) {
            if (r.msg == WM_CREATE_HOTSPOT_RESULT) return true;
        }
        return false;
    }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (self && (msg == WM_CLOSE_EXECUTE_PROMPT || msg == WM_CREATE_HOTSPOT_RESULT)) {
            self->m_received.push_back({msg, wParam, lParam});
            if (msg == WM_CREATE_HOTSPOT_RESULT) {
                self->m_logAtResult = Exists(self->m_logPath);
                ::Sleep(300);
            }
            return 0;
        }
        return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
    std::wstring m_logPath;
    std::vector<Received> m_received;
    bool m_logAtResult = false;
};

// Text as a program prints it in a code page, and such bytes read back.
std::string Encoded(const std::wstring& text, UINT codePage) {
    const int n = ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
    return bytes;
}

std::wstring Decoded(const std::string& bytes, UINT codePage) {
    const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], n);
    return text;
}

class WifiHotspotJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hotspot.SetLog(&m_log);
        m_hotspot.SetScriptDir(AppDir());
        ASSERT_TRUE(m_hotspot.SetMsgWnd(m_window.Handle()));
    }

    std::wstring AppDir() const { return m_root / L"app"; }
    std::wstring PsDir() const { return m_root / L"ps"; }
    std::wstring LogPath() const { return m_root / L"appdata\\ToolLog\\Wendrick.txt"; }
    std::string LogBytes() { m_log.Flush(); return ReadBytes(LogPath()); }

    // Runs the job on a worker thread while this thread handles the messages; the worker reads
    // the output in codePage (0: the system's).
    BOOL RunJob(UINT codePage = 0) {
        struct Ctx {
            CWifiHotspot* hotspot;
            const CHotspotRequest* request;
            UINT codePage;
            UINT pinned;
            BOOL result;
            static DWORD WINAPI Run(LPVOID p) {
                auto* c = static_cast<Ctx*>(p);
                std::optional<ScopedThreadCodePage> pin;
                if (c->codePage) pin.emplace(c->codePage);
                c->pinned = ThreadCodePage();
                c->result = c->hotspot->CreateHotspot(*c->request);
                return 0;
            }
        } ctx{&m_hotspot, &m_request, codePage, 0, -1};
        fw::UniqueHandle thread(::CreateThread(nullptr, 0, &Ctx::Run, &ctx, 0, nullptr));
        EXPECT_TRUE(thread);
        EXPECT_TRUE(PumpUntilSignalled(thread.Get(), 120000)) << "job did not end";
        if (codePage) {
            EXPECT_EQ(ctx.pinned, codePage);
        }
        return ctx.result;
    }

    void ExpectMessages(WPARAM result) {
        const auto& got = m_window.Messages();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].msg, WM_CLOSE_EXECUTE_PROMPT);
        EXPECT_EQ(got[0].wParam, 0u);
        EXPECT_EQ(got[0].lParam, 0);
        EXPECT_EQ(got[1].msg, WM_CREATE_HOTSPOT_RESULT);
        EXPECT_EQ(got[1].wParam, result);
        EXPECT_EQ(got[1].lParam, 0);
    }

    std::string FirstRecord() {
        const auto texts = LogTexts(LogBytes());
        return texts.empty() ? std::string() : texts[0];
    }

    static bool MakeFolders(const TempDir& root) {
        for (const wchar_t* name : {L"app", L"ps", L"appdata"}) ::CreateDirectoryW((root / name).c_str(), nullptr);
        return true;
    }

    CHotspotRequest m_request{L"MyNet", L"12345678"};
    TempDir m_root{L"job"};
    bool m_folders = MakeFolders(m_root);
    FakePowerShell m_fake{m_root / L"ps"};
    CLogSave m_log{m_root / L"appdata"};
    MessageWindow m_window{m_root / L"appdata\\ToolLog\\Wendrick.txt"};
    CWifiHotspot m_hotspot;
};

TEST_F(WifiHotspotJobTest, StatusThenSuccessReportsCreatedAndRemovesTheScript) {
    m_fake.SetOutput("TetheringOperationalState : Off\r\n\r\nStatus              : Success\r\nAdditionalErrorMessage : \r\n");
    EXPECT_TRUE(RunJob());
    ExpectMessages(kHotspotCreated);
    EXPECT_FALSE(Exists(AppDir() + L"\\WifiHotspot.ps1"));
    EXPECT_FALSE(Exists(LogPath()));
    const auto calls = m_fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // A plain folder shows up on the command line as it is.
    EXPECT_NE(calls[0].find(L"-NoProfile -NonInteractive -executionpolicy bypass -file \"" + AppDir() + L"\\WifiHotspot.ps1\""),
              std::wstring::npos)
        << calls[0];
    EXPECT_EQ(m_fake.ScriptCopy(1), scripttest::File("MyNet", "12345678"));
}

// The user's variables, which Windows puts into the elevated tool's environment, never reach
// the PowerShell that runs the script.
TEST_F(WifiHotspotJobTest, PowerShellGetsTheMachinesEnvironment) {
    TempDir user(L"user");
    ScopedUserEnvironment steering(user.Path());
    m_fake.SetOutput("Status : Success\r\n");
    EXPECT_TRUE(RunJob());
    ASSERT_EQ(m_fake.Calls().size(), 1u);
    for (const std::string& problem : ChildEnvironmentProblems(m_fake.Environment(1), user.Path())) {
        ADD_FAILURE() << problem;
    }
}

struct JudgeCase {
    const char* name;
    std::string output;
    WPARAM result;
    const wchar_t* record;  // null: no record
    UINT codePage = 0;      // the code page the job reads the output in; 0: the system's
};

class WifiHotspotJudgeTest : public WifiHotspotJobTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(WifiHotspotJudgeTest, JudgesTheOutput) {
    const JudgeCase& c = GetParam();
    m_fake.SetOutput(c.output);
    EXPECT_EQ(RunJob(c.codePage), c.result == kHotspotCreated ? TRUE : FALSE);
    ExpectMessages(c.result);
    EXPECT_FALSE(m_window.LogExistedAtResult()) << "the record comes after the result is answered";
    // The passphrase never stays on disk.
    EXPECT_FALSE(Exists(AppDir() + L"\\WifiHotspot.ps1"));
    if (!c.record) {
        EXPECT_FALSE(Exists(LogPath()));
        return;
    }
    EXPECT_EQ(FirstRecord(), ToGbk(c.record));
    const std::wstring output = Decoded(c.output, c.codePage ? c.codePage : wlog::kGbkCodePage);
    EXPECT_NE(LogBytes().find("   " + ToGbk(std::wstring(L"创建WIFI热点脚本输出：") + output) + "\r\n"), std::string::npos)
        << LogBytes();
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, WifiHotspotJudgeTest,
    ::testing::Values(
        JudgeCase{"SuccessOnTheSameLine", "Status : Success", kHotspotCreated, nullptr},
        JudgeCase{"SuccessLater", "Status\r\n...\r\nmore\r\nSuccess\r\n", kHotspotCreated, nullptr},
        JudgeCase{"SuccessAsStartOfAWord", "Status : Successful", kHotspotCreated, nullptr},
        JudgeCase{"FromFirstStatusOn", "Status : Failed\r\nStatus : Success", kHotspotCreated, nullptr},
        JudgeCase{"NoStatus", "Success\r\n", kHotspotFailed, L"创建WIFI热点文件失败"},
        JudgeCase{"Empty", "", kHotspotFailed, L"创建WIFI热点文件失败"},
        JudgeCase{"LowerCase", "status : success\r\n", kHotspotFailed, L"创建WIFI热点文件失败"},
        JudgeCase{"LowerCaseSuccess", "Status : success\r\n", kHotspotFailed, L"创建WIFI热点文件失败1"},
        JudgeCase{"SuccessOnlyBeforeStatus", "Success\r\nStatus : Failed\r\n", kHotspotFailed, L"创建WIFI热点文件失败1"},
        JudgeCase{"GbkError", std::string("\xB4\xED\xCE\xF3 Status : ") + "Failed", kHotspotFailed,
                  L"创建WIFI热点文件失败1", 936},
        JudgeCase{"Cp1252Error", "Erreur : p\xE9riph\xE9rique non pr\xEAt\r\nStatus : Failed", kHotspotFailed,
                  L"创建WIFI热点文件失败1", 1252}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

// PowerShell prints the passphrase in the code page the job reads the output in.
struct MaskCase {
    const char* name;
    UINT codePage;
    const wchar_t* letter;  // one beyond ASCII that the code page holds
};

class WifiHotspotMaskTest : public WifiHotspotJobTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(WifiHotspotMaskTest, OutputRecordMasksThePassphraseAndItsQuotedForm) {
    const MaskCase& c = GetParam();
    const std::wstring password = std::wstring(L"pa'ss") + c.letter + L"word1";
    const std::wstring quoted = std::wstring(L"pa''ss") + c.letter + L"word1";
    m_request.m_strPassword = password;
    m_fake.SetOutput(Encoded(L"Passphrase : " + password + L"\r\n$configuration.Passphrase = '" + quoted +
                                 L"'\r\nAt line:22 char:1 " + password + password + L"\r\nStatus : Failed\r\n",
                             c.codePage));
    EXPECT_FALSE(RunJob(c.codePage));
    const std::string log = LogBytes();
    EXPECT_EQ(log.find(ToGbk(password)), std::string::npos) << log;
    EXPECT_EQ(log.find(ToGbk(quoted)), std::string::npos) << log;
    EXPECT_EQ(log.find("pa'ss"), std::string::npos) << log;
    EXPECT_NE(log.find("Passphrase : ********\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("= '********'"), std::string::npos) << log;
    EXPECT_NE(log.find("Status : Failed"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, WifiHotspotMaskTest,
    ::testing::Values(MaskCase{"Chinese936", 936, L"\u5BC6"}, MaskCase{"Western1252", 1252, L"\u00E9"}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST_F(WifiHotspotJobTest, OutputRecordKeepsOnlyTheLast4000Characters) {
    m_fake.SetOutput("HEAD-MARKER" + std::string(10000, 'x') + "Status : Failed END-MARKER");
    EXPECT_FALSE(RunJob());
    const auto texts = LogTexts(LogBytes());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], ToGbk(L"创建WIFI热点文件失败1"));
    const std::string lead = ToGbk(L"创建WIFI热点脚本输出：");
    ASSERT_EQ(texts[1].compare(0, lead.size(), lead), 0);
    const std::string tail = texts[1].substr(lead.size());
    EXPECT_EQ(tail.size(), CWifiHotspot::kOutputTailChars);
    EXPECT_EQ(tail.substr(tail.size() - 10), "END-MARKER");
    EXPECT_EQ(texts[1].find("HEAD-MARKER"), std::string::npos);
}

// A job that cannot write its script, or whose command line cannot hold it, fails with its
// record and never starts PowerShell.
class WifiHotspotRefusedTest;

struct RefusedCase {
    const char* name;
    void (*arrange)(WifiHotspotRefusedTest&);
    std::vector<std::wstring> records;
    void (*check)(WifiHotspotRefusedTest&);  // what else must hold afterwards
};

class WifiHotspotRefusedTest : public WifiHotspotJobTest, public ::testing::WithParamInterface<RefusedCase> {
public:
    static void MissingFolder(WifiHotspotRefusedTest& t) { t.m_hotspot.SetScriptDir(t.m_root / L"missing"); }
    static void NothingMore(WifiHotspotRefusedTest&) {}

    // Another program holds a script of that name open for reading only.
    static void LockedScript(WifiHotspotRefusedTest& t) {
        t.m_script = t.AppDir() + L"\\WifiHotspot.ps1";
        ASSERT_TRUE(WriteBytes(t.m_script, "someone else's"));
        t.m_holder.Reset(::CreateFileW(t.m_script.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                       nullptr));
        ASSERT_TRUE(t.m_holder);
    }
    static void LockedScriptUntouched(WifiHotspotRefusedTest& t) {
        t.m_holder.Reset();
        EXPECT_EQ(ReadBytes(t.m_script), "someone else's");
    }

    // A folder so deep that the command line cannot hold its path.
    static void DeepFolder(WifiHotspotRefusedTest& t) {
        std::wstring dir = L"\\\\?\\" + t.AppDir();
        t.m_deepest = dir + L"\\" + std::wstring(200, L'd');
        for (int i = 0; i < 11; ++i) {
            dir += L"\\" + std::wstring(200, L'd');
            ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr)) << i;
        }
        t.m_script = dir + L"\\WifiHotspot.ps1";
        t.m_hotspot.SetScriptDir(dir);
    }
    static void DeepScriptRemoved(WifiHotspotRefusedTest& t) {
        EXPECT_FALSE(Exists(t.m_script));
        RemoveTree(t.m_deepest);
    }

    static void LoneSurrogate(WifiHotspotRefusedTest& t) {
        t.m_request.m_strPassword = std::wstring(L"1234\xD83D" L"5678");
    }
    static void ScriptNotInAppDir(WifiHotspotRefusedTest& t) { EXPECT_FALSE(Exists(t.AppDir() + L"\\WifiHotspot.ps1")); }

protected:
    std::wstring m_script;
    std::wstring m_deepest;  // the first of the deep folders, removed as a whole
    fw::UniqueFile m_holder;
};

TEST_P(WifiHotspotRefusedTest, FailsWithItsRecordAndStartsNoPowerShell) {
    const RefusedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
    m_fake.SetOutput("Status : Success");
    EXPECT_FALSE(RunJob());
    ExpectMessages(kHotspotFailed);
    std::vector<std::string> records;
    for (const std::wstring& record : c.records) records.push_back(ToGbk(record));
    EXPECT_EQ(LogTexts(LogBytes()), records);
    EXPECT_TRUE(m_fake.Calls().empty());
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, WifiHotspotRefusedTest,
    ::testing::Values(
        RefusedCase{"MissingFolder", &WifiHotspotRefusedTest::MissingFolder, {L"写创建WIFI热点文件失败"},
                    &WifiHotspotRefusedTest::NothingMore},
        RefusedCase{"LockedScript", &WifiHotspotRefusedTest::LockedScript, {L"写创建WIFI热点文件失败"},
                    &WifiHotspotRefusedTest::LockedScriptUntouched},
        // The record, then its cause: the step that refused the run and the error code it noted.
        RefusedCase{"CommandLineTooLong", &WifiHotspotRefusedTest::DeepFolder,
                    {L"热行创建WIFI热点文件失败", L"原因：命令行过长或找不到命令解释器，错误码：206"},
                    &WifiHotspotRefusedTest::DeepScriptRemoved},
        RefusedCase{"LoneSurrogateInThePassphrase", &WifiHotspotRefusedTest::LoneSurrogate,
                    {L"写创建WIFI热点文件失败"}, &WifiHotspotRefusedTest::ScriptNotInAppDir}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A leftover that is not ours to delete stays; its record names each name that stays.
struct KeptLeftoverCase {
    const char* name;
    std::vector<std::wstring> folders;  // made at these names in the tool's folder
};

void PrintTo(const KeptLeftoverCase& c, std::ostream* os) { *os << c.name; }

class WifiHotspotKeptLeftoverTest : public WifiHotspotJobTest,
                                    public ::testing::WithParamInterface<KeptLeftoverCase> {};

TEST_P(WifiHotspotKeptLeftoverTest, RecordNamesWhatWasLeft) {
    std::vector<std::string> records;
    for (const std::wstring& name : GetParam().folders) {
        const std::wstring path = AppDir() + L"\\" + name;
        ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr));
        records.push_back(ToGbk(L"遗留的WIFI热点脚本是链接或文件夹，未删除：" + path));
    }
    records.push_back(ToGbk(L"写创建WIFI热点文件失败"));
    EXPECT_FALSE(RunJob());
    ExpectMessages(kHotspotFailed);
    EXPECT_EQ(LogTexts(LogBytes()), records);
    EXPECT_TRUE(m_fake.Calls().empty());
    for (const std::wstring& name : GetParam().folders) {
        EXPECT_TRUE(::RemoveDirectoryW((AppDir() + L"\\" + name).c_str())) << "a kept folder is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WifiHotspotKeptLeftoverTest,
    ::testing::Values(KeptLeftoverCase{"Script", {L"WifiHotspot.ps1"}},
                      KeptLeftoverCase{"Draft", {L"WifiHotspot.ps1.new"}},
                      KeptLeftoverCase{"ScriptAndDraft", {L"WifiHotspot.ps1", L"WifiHotspot.ps1.new"}}),
    [](const ::testing::TestParamInfo<KeptLeftoverCase>& info) { return std::string(info.param.name); });

TEST_F(WifiHotspotJobTest, FolderWithCmdMetacharactersStillRunsTheScript) {
    const std::wstring outer = m_root / L"x y";
    const std::wstring dir = outer + L"\\a&b^c%PATH%!d(e)\u4E2D\u6587";
    ASSERT_TRUE(::CreateDirectoryW(outer.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
    m_hotspot.SetScriptDir(dir);
    m_fake.SetOutput("Status : Success");
    EXPECT_TRUE(RunJob());
    ExpectMessages(kHotspotCreated);
    const auto calls = m_fake.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(m_fake.ScriptCopy(1), scripttest::File("MyNet", "12345678")) << calls[0];
    EXPECT_FALSE(Exists(dir + L"\\WifiHotspot.ps1"));
}

TEST_F(WifiHotspotJobTest, StartCreateThreadRunsTheJobDetached) {
    m_fake.SetOutput("Status : Success");
    ASSERT_TRUE(m_hotspot.StartCreateThread(m_request));
    m_hotspot.ReleaseJob();  // as its waiting window does once on the screen
    PumpUntil([&] { return m_window.ResultReceived(); }, 60000);
    ExpectMessages(kHotspotCreated);
    EXPECT_FALSE(Exists(AppDir() + L"\\WifiHotspot.ps1"));
}

// Pumps messages until the window has received the job's result, for at most a minute.
void WaitForResult(const MessageWindow& window) {
    PumpUntil([&] { return window.ResultReceived(); }, 60000);
}

TEST_F(WifiHotspotJobTest, SecondJobIsRefusedWhileOneRuns) {
    m_fake.SetOutput("Status : Success");
    m_fake.SetPieces(L"1,1,1", 400);  // PowerShell takes more than a second
    ASSERT_TRUE(m_hotspot.StartCreateThread(m_request));
    m_hotspot.ReleaseJob();  // as its waiting window does once on the screen
    EXPECT_FALSE(m_hotspot.StartCreateThread(m_request));
    WaitForResult(m_window);
    ExpectMessages(kHotspotCreated);
    // The finished job lets the next one start.
    Pump(300);
    EXPECT_EQ(m_fake.Calls().size(), 1u);
    EXPECT_EQ(LogTexts(LogBytes()), std::vector<std::string>{ToGbk(L"创建WIFI热点任务正在运行")});
    m_fake.SetPieces(L"", 0);
    EXPECT_TRUE(m_hotspot.StartCreateThread(m_request));
    m_hotspot.ReleaseJob();  // as its waiting window does once on the screen
    PumpUntil([&] { return m_window.Messages().size() >= 4; }, 60000);
    EXPECT_EQ(m_fake.Calls().size(), 2u);
}

// While PowerShell waits to read its script, the folder cannot be renamed away and replaced by
// one that holds another script under the same name.
TEST_F(WifiHotspotJobTest, FolderRenamedWhilePowerShellWaitsIsRefused) {
    m_fake.SetOutput("Status : Success");
    m_fake.SetWait(5000);
    ASSERT_TRUE(m_hotspot.StartCreateThread(m_request));
    m_hotspot.ReleaseJob();  // as its waiting window does once on the screen
    PumpUntil([&] { return !m_fake.Calls().empty(); }, 60000);
    ASSERT_EQ(m_fake.Calls().size(), 1u) << "PowerShell did not start";
    const std::wstring away = AppDir() + L" away";
    const bool renamed = ::MoveFileW(AppDir().c_str(), away.c_str()) != FALSE;
    if (renamed) {
        // What a racer does then.
        ::CreateDirectoryW(AppDir().c_str(), nullptr);
        WriteBytes(AppDir() + L"\\WifiHotspot.ps1", "Write-Output 'Status : Success'");
    }
    EXPECT_FALSE(renamed) << "the folder was renamed while PowerShell waited";
    EXPECT_TRUE(m_fake.ScriptCopy(1).empty()) << "too late: PowerShell had read its script already";
    WaitForResult(m_window);
    EXPECT_EQ(m_fake.ScriptCopy(1), scripttest::File("MyNet", "12345678"));
    // Once PowerShell has ended the folder is the user's again.
    if (!renamed) {
        EXPECT_TRUE(::MoveFileW(AppDir().c_str(), away.c_str()));
        EXPECT_TRUE(::MoveFileW(away.c_str(), AppDir().c_str()));
    }
}

TEST_F(WifiHotspotJobTest, JobWorksOnTheTextsOfItsStart) {
    const std::wstring password = L"first-secret-1";
    m_request = CHotspotRequest{L"FirstNet", password};
    m_fake.SetOutput("Passphrase : first-secret-1\r\nStatus : Failed\r\n");
    m_fake.SetPieces(L"1", 600);
    ASSERT_TRUE(m_hotspot.StartCreateThread(m_request));
    m_hotspot.ReleaseJob();  // as its waiting window does once on the screen
    // The caller's request changes while the job runs.
    m_request = CHotspotRequest{L"OtherNet", L"other-secret-2"};
    WaitForResult(m_window);
    ExpectMessages(kHotspotFailed);
    Pump(300);
    EXPECT_EQ(m_fake.ScriptCopy(1), scripttest::File("FirstNet", "first-secret-1"));
    const std::string log = LogBytes();
    EXPECT_NE(log.find(ToGbk(L"创建WIFI热点文件失败1")), std::string::npos) << log;
    EXPECT_EQ(log.find("first-secret-1"), std::string::npos) << log;
    EXPECT_NE(log.find("Passphrase : ********"), std::string::npos) << log;
}

// The engine never outlives its job. Its window may still stand (the job's messages are served
// while the engine waits) or be gone already (the job's sends return at once).
struct EngineEndCase {
    const char* name;
    bool windowGone;
};

class WifiHotspotEndTest : public WifiHotspotJobTest, public ::testing::WithParamInterface<EngineEndCase> {};

TEST_P(WifiHotspotEndTest, DestroyedEngineWaitsForItsJob) {
    const EngineEndCase& c = GetParam();
    m_fake.SetOutput("Status : Success");
    m_fake.SetPieces(L"1,1,1", 400);  // PowerShell takes more than a second
    std::optional<MessageWindow> window(std::in_place, LogPath());
    auto engine = std::make_unique<CWifiHotspot>();
    engine->SetLog(&m_log);
    engine->SetScriptDir(AppDir());
    ASSERT_TRUE(engine->SetMsgWnd(window->Handle()));
    ASSERT_TRUE(engine->StartCreateThread(m_request));
    engine->ReleaseJob();  // as its waiting window does once on the screen
    if (c.windowGone) window.reset();
    engine.reset();
    // The job has ended: PowerShell ran and the script is gone.
    EXPECT_EQ(m_fake.Calls().size(), 1u);
    EXPECT_FALSE(Exists(AppDir() + L"\\WifiHotspot.ps1"));
    if (!c.windowGone) {
        const auto& got = window->Messages();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].msg, WM_CLOSE_EXECUTE_PROMPT);
        EXPECT_EQ(got[1].msg, WM_CREATE_HOTSPOT_RESULT);
        EXPECT_EQ(got[1].wParam, kHotspotCreated);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WifiHotspotEndTest,
                         ::testing::Values(EngineEndCase{"WindowStands", false}, EngineEndCase{"WindowGone", true}),
                         [](const ::testing::TestParamInfo<EngineEndCase>& info) { return std::string(info.param.name); });

TEST(WifiHotspot, SetMsgWndRefusesNull) {
    CWifiHotspot hotspot;
    EXPECT_FALSE(hotspot.SetMsgWnd(nullptr));
    EXPECT_EQ(hotspot.m_hMsgWnd, nullptr);
}

TEST(WifiHotspot, RunsOnThisWindowsVersion) {
    // The prefix reports Windows 10.
    CWifiHotspot hotspot;
    EXPECT_TRUE(hotspot.IsSupportedSystem());
}

struct CommandCase {
    const wchar_t* dir;
    const wchar_t* arguments;  // after the full path of PowerShell
    const wchar_t* currentDir;
    const wchar_t* envValue;  // WENDRICK_SCRIPT, or null
};

class BuildCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(BuildCommandTest, KeepsThePathAwayFromCmdWhenCmdWouldMisreadIt) {
    const CommandCase& c = GetParam();
    ExecOptions options;
    // PowerShell by its full path in the system folder, never by a bare name that cmd would
    // look up in its current folder first; the whole command quoted once more for cmd /C.
    ASSERT_NE(PowerShellPath().find(L"\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"), std::wstring::npos);
    EXPECT_EQ(CWifiHotspot::BuildCommand(c.dir, L"WifiHotspot.ps1", &options),
              L"\"\"" + PowerShellPath() + L"\" " + c.arguments + L"\"");
    EXPECT_EQ(options.currentDir, c.currentDir);
    if (c.envValue) {
        ASSERT_EQ(options.env.size(), 1u);
        EXPECT_EQ(options.env[0].first, L"WENDRICK_SCRIPT");
        EXPECT_EQ(options.env[0].second, c.envValue);
    } else {
        EXPECT_TRUE(options.env.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BuildCommandTest,
    ::testing::Values(
        CommandCase{L"C:\\Tools", L"-NoProfile -NonInteractive -executionpolicy bypass -file \"C:\\Tools\\WifiHotspot.ps1\"", L"", nullptr},
        CommandCase{L"C:\\Program Files\\\u4E2D\u6587 tool",
                    L"-NoProfile -NonInteractive -executionpolicy bypass -file \"C:\\Program Files\\\u4E2D\u6587 tool\\WifiHotspot.ps1\"",
                    L"", nullptr},
        CommandCase{L"C:\\a%PATH%b", L"-NoProfile -NonInteractive -executionpolicy bypass -file \".\\WifiHotspot.ps1\"",
                    L"C:\\a%PATH%b", nullptr},
        CommandCase{L"C:\\x y\\a&b^c!d(e)", L"-NoProfile -NonInteractive -executionpolicy bypass -file \".\\WifiHotspot.ps1\"",
                    L"C:\\x y\\a&b^c!d(e)", nullptr},
        CommandCase{L"C:\\x y\\a&b^c(d) e", L"-NoProfile -NonInteractive -executionpolicy bypass -file \"C:\\x y\\a&b^c(d) e\\WifiHotspot.ps1\"",
                    L"", nullptr},
        CommandCase{L"\\\\server\\share\\a&b", L"-NoProfile -NonInteractive -executionpolicy bypass -file \"\\\\server\\share\\a&b\\WifiHotspot.ps1\"",
                    L"", nullptr},
        CommandCase{L"\\\\server\\share\\a%b!", L"-NoProfile -NonInteractive -executionpolicy bypass -file \"%WENDRICK_SCRIPT%\"", L"",
                    L"\\\\server\\share\\a%b!\\WifiHotspot.ps1"}));

// The record after a run that did not start names the step, so a block that could not be built
// is told apart from a program that could not be started.
struct CauseCase {
    ExecStep step;
    DWORD error;
    const wchar_t* record;
};

class RunFailureCauseTest : public ::testing::TestWithParam<CauseCase> {};

TEST_P(RunFailureCauseTest, NamesTheStepAndTheErrorCode) {
    const CauseCase& c = GetParam();
    EXPECT_EQ(CWifiHotspot::RunFailureCause(ExecFailure{c.step, c.error}), c.record);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RunFailureCauseTest,
    ::testing::Values(CauseCase{ExecStep::kCommandLine, 206, L"原因：命令行过长或找不到命令解释器，错误码：206"},
                      CauseCase{ExecStep::kEnvironment, 126, L"原因：建立子进程的环境变量失败，错误码：126"},
                      CauseCase{ExecStep::kRedirection, 1, L"原因：关闭文件系统重定向失败，错误码：1"},
                      CauseCase{ExecStep::kPipe, 8, L"原因：创建管道失败，错误码：8"},
                      CauseCase{ExecStep::kStart, 2, L"原因：启动命令解释器失败，错误码：2"}));


}  // namespace
