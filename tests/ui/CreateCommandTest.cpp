// The create command against a scripted window and engine: which prompts appear, what reaches
// the engine, when the job starts and what happens to the progress windows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hotspot/HotspotMessages.h"
#include "ui/CreateCommand.h"

namespace {

struct Events {
    std::vector<std::wstring> log;  // prompts, job starts and progress windows, in order
    int liveProgress = 0;
    bool showsWindow = true;   // the progress windows get to the screen
    bool logReleases = false;  // the job's releases go into the log too
};

class FakeProgress : public IProgressView {
public:
    FakeProgress(Events& events, int id) : m_events(events), m_id(id) { ++m_events.liveProgress; }
    ~FakeProgress() override {
        --m_events.liveProgress;
        m_events.log.push_back(L"delete progress " + std::to_wstring(m_id));
    }
    void RunModal(const std::wstring& text, std::function<void()> onShown) override {
        m_events.log.push_back(L"progress " + std::to_wstring(m_id) + L": " + text +
                               (m_closed ? L" (ends at once)" : L""));
        if (m_events.showsWindow && onShown) {
            if (m_events.logReleases) m_events.log.push_back(L"progress " + std::to_wstring(m_id) + L" on the screen");
            onShown();
        }
        if (m_events.logReleases) m_events.log.push_back(L"progress " + std::to_wstring(m_id) + L" ends");
    }
    void Close() override {
        m_closed = true;
        m_events.log.push_back(L"close progress " + std::to_wstring(m_id));
    }

private:
    Events& m_events;
    int m_id;
    bool m_closed = false;
};

class FakeReporter : public ICreateReporter {
public:
    INT_PTR confirmAnswer = IDOK;
    Events events;
    int progressMade = 0;

    INT_PTR RunPrompt(const std::wstring& text, int style) override {
        events.log.push_back(L"prompt " + std::to_wstring(style) + L": " + text);
        return style == PromptStyle::ConfirmCancel ? confirmAnswer : IDOK;
    }
    bool makesProgress = true;
    std::unique_ptr<IProgressView> MakeProgress() override {
        if (!makesProgress) return nullptr;
        ++progressMade;
        events.log.push_back(L"make progress " + std::to_wstring(progressMade) + L" (live " +
                             std::to_wstring(events.liveProgress) + L")");
        return std::make_unique<FakeProgress>(events, progressMade);
    }
};

// Notes every request it is given in the reporter's log.
class FakeEngine : public IHotspotEngine {
public:
    explicit FakeEngine(Events& events) : m_events(events) {}
    BOOL jobStarts = TRUE;
    std::vector<CHotspotRequest> requests;
    // Runs inside StartCreateThread, as a job that reports before its window exists.
    std::function<void()> onStart;

    BOOL StartCreateThread(const CHotspotRequest& request) override {
        requests.push_back(request);
        m_events.log.push_back(L"start job");
        if (onStart) onStart();
        return jobStarts;
    }
    int releases = 0;
    void ReleaseJob() override {
        ++releases;
        if (m_events.logReleases) m_events.log.push_back(L"release job");
    }

private:
    Events& m_events;
};

std::wstring Prompt(int style, const wchar_t* text) {
    return L"prompt " + std::to_wstring(style) + L": " + text;
}

const std::wstring kConfirm = Prompt(PromptStyle::ConfirmCancel, L"您确定创建热点吗？");
const std::wstring kWaiting = L"progress 1: 正在创建热点，请稍等";

class CreateCommandTest : public ::testing::Test {
protected:
    void Run(const std::wstring& ssid = L"MyHotspot", const std::wstring& password = L"12345678") {
        command.Run(CHotspotRequest{ssid, password});
    }
    std::vector<std::wstring>& Log() { return host.events.log; }

    FakeReporter host;
    FakeEngine engine{host.events};
    // A Chinese system's code page; the name's rule is tested at others in the hotspot's tests.
    CCreateCommand command{host, engine, 936};
};

struct InputCase {
    const char* name;
    std::wstring ssid;
    std::wstring password;
    const wchar_t* prompt;  // null: accepted, the confirmation comes next
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class CreateCommandInputTest : public CreateCommandTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(CreateCommandInputTest, ChecksNameThenPassword) {
    const InputCase& c = GetParam();
    Run(c.ssid, c.password);
    if (c.prompt) {
        EXPECT_EQ(Log(), std::vector<std::wstring>{Prompt(PromptStyle::Confirm, c.prompt)});
        // A refused text reaches no job.
        EXPECT_TRUE(engine.requests.empty());
        EXPECT_EQ(host.progressMade, 0);
        return;
    }
    EXPECT_EQ(Log(), (std::vector<std::wstring>{kConfirm, L"start job", L"make progress 1 (live 0)", kWaiting}));
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].m_strSsid, c.ssid);
    EXPECT_EQ(engine.requests[0].m_strPassword, c.password);
}

// U+1F600 as a surrogate pair: two UTF-16 units, four UTF-8 bytes.
const std::wstring kPair = L"\xD83D\xDE00";

std::wstring Repeat(const std::wstring& piece, size_t times) {
    std::wstring text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Every printable ASCII character from first to last.
std::wstring AsciiRange(wchar_t first, wchar_t last) {
    std::wstring text;
    for (wchar_t c = first; c <= last; ++c) text += c;
    return text;
}

const wchar_t kEnterSsid[] = L"请输入热点名称";
const wchar_t kEnterPassword[] = L"请输入热点密码";
const wchar_t kTooShort[] = L"密码不能少于8位，请重新输入密码";
const wchar_t kSsidTooLong[] = L"热点名称不能超过32个字节，请重新输入热点名称";
const wchar_t kSsidNotInCodePage[] = L"热点名称含有当前系统不支持的字符，请重新输入热点名称";
const wchar_t kSsidEdgeSpace[] = L"热点名称的开头和结尾不能是空格，请重新输入热点名称";
const wchar_t kTooLong[] = L"密码不能多于63位，请重新输入密码";
const wchar_t kNotAscii[] = L"密码只能由英文字母、数字、空格和英文符号组成，请重新输入密码";
const wchar_t kPasswordEdgeSpace[] = L"密码的开头和结尾不能是空格，请重新输入密码";

INSTANTIATE_TEST_SUITE_P(
    Inputs, CreateCommandInputTest,
    ::testing::Values(
        // Empty fields and the shortest password, checked first.
        InputCase{"BothEmpty", L"", L"", kEnterSsid},
        InputCase{"EmptyNameWithPassword", L"", L"12345678", kEnterSsid},
        InputCase{"EmptyPassword", L"Net", L"", kEnterPassword},
        InputCase{"SevenChars", L"Net", L"1234567", kTooShort},
        InputCase{"EightChars", L"Net", L"12345678", nullptr},
        InputCase{"OneCharName", L"N", L"abcdefgh", nullptr},
        InputCase{"ChineseSeven", L"热点", L"密码密码密码密", kTooShort},
        InputCase{"ThreePairsAndOneIsSeven", L"Net", kPair + kPair + kPair + L"a", kTooShort},
        InputCase{"ShortPasswordBeforeLongName", std::wstring(40, L'N'), L"1234567", kTooShort},
        // The name: at most 32 bytes in the code page, each character exactly there.
        InputCase{"Name32Bytes", std::wstring(32, L'N'), L"12345678", nullptr},
        InputCase{"Name33Bytes", std::wstring(33, L'N'), L"12345678", kSsidTooLong},
        InputCase{"SixteenChineseAre32Bytes", Repeat(L"热", 16), L"12345678", nullptr},
        InputCase{"FifteenChineseAndThreeAre33Bytes", Repeat(L"热", 15) + L"ABC", L"12345678", kSsidTooLong},
        InputCase{"UmlautsHaveNoBytesHere", Repeat(L"\u00E4", 16), L"12345678", kSsidNotInCodePage},
        InputCase{"PairsHaveNoBytesHere", Repeat(kPair, 8), L"12345678", kSsidNotInCodePage},
        InputCase{"HangulHasNoBytesHere", L"\uBE44\uBC00", L"12345678", kSsidNotInCodePage},
        InputCase{"ShortPasswordBeforeHangulName", L"\uBE44\uBC00", L"1234567", kTooShort},
        // The name: no blank at either end; one inside is fine.
        InputCase{"NameOfBlanks", L" ", L"        ", kSsidEdgeSpace},
        InputCase{"NameLeadingSpace", L" Net", L"12345678", kSsidEdgeSpace},
        InputCase{"NameTrailingSpace", L"Net ", L"12345678", kSsidEdgeSpace},
        InputCase{"NameSpaceInside", L"My Net", L"12345678", nullptr},
        InputCase{"LongNameBeforeItsSpace", L" " + std::wstring(32, L'N'), L"12345678", kSsidTooLong},
        InputCase{"NameBeforePassword", L"Net ", std::wstring(64, L'x'), kSsidEdgeSpace},
        // The passphrase: 8 to 63 printable ASCII characters.
        InputCase{"Password63", L"Net", std::wstring(63, L'x'), nullptr},
        InputCase{"Password64", L"Net", std::wstring(64, L'x'), kTooLong},
        InputCase{"Password300", L"Net", std::wstring(300, L'x'), kTooLong},
        InputCase{"LengthBeforeCharacters", L"Net", Repeat(L"密", 64), kTooLong},
        InputCase{"PrintableAsciiFrom33To95", L"Net", AsciiRange(0x21, 0x5F), nullptr},
        InputCase{"PrintableAsciiFrom64To126", L"Net", AsciiRange(0x40, 0x7E), nullptr},
        InputCase{"Character31", L"Net", L"1234\x1F" L"5678", kNotAscii},
        InputCase{"Character32Inside", L"Net", L"1234 5678", nullptr},
        InputCase{"Character126", L"Net", L"1234~5678", nullptr},
        InputCase{"Character127", L"Net", L"1234\x7F" L"5678", kNotAscii},
        InputCase{"Tab", L"Net", L"1234\t5678", kNotAscii},
        InputCase{"Umlaut", L"Net", L"1234\u00E4" L"5678", kNotAscii},
        InputCase{"ChineseEight", L"Net", L"密码密码密码密码", kNotAscii},
        InputCase{"FourPairsAreEightUnits", L"Net", Repeat(kPair, 4), kNotAscii},
        InputCase{"LoneSurrogate", L"Net", L"1234\xD83D" L"5678", kNotAscii},
        InputCase{"FullWidthSpace", L"Net", L"1234\u3000" L"5678", kNotAscii},
        // The passphrase: no blank at either end.
        InputCase{"PasswordLeadingSpace", L"Net", L" 12345678", kPasswordEdgeSpace},
        InputCase{"PasswordTrailingSpace", L"Net", L"12345678 ", kPasswordEdgeSpace},
        InputCase{"PasswordOfBlanks", L"Net", L"        ", kPasswordEdgeSpace},
        InputCase{"CharactersBeforeSpace", L"Net", L" 密码密码密码密码", kNotAscii}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// The name is measured in the code page the command was given: Chinese passes where it has
// bytes and is refused where it has none.
TEST_F(CreateCommandTest, NameIsMeasuredInTheCommandsCodePage) {
    const std::wstring name = Repeat(L"热", 16);
    CCreateCommand western{host, engine, 1252};
    western.Run(CHotspotRequest{name, L"12345678"});
    EXPECT_EQ(Log(), std::vector<std::wstring>{Prompt(PromptStyle::Confirm, kSsidNotInCodePage)});
    EXPECT_TRUE(engine.requests.empty());
    Log().clear();
    Run(name);
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].m_strSsid, name);
}

// The relay through the engine is gone: a refused request leaves nothing behind, and the next
// one starts its job with its own texts.
TEST_F(CreateCommandTest, EachRequestStandsOnItsOwn) {
    Run(L"Office", L"");
    Run(L"Second", L"short");
    EXPECT_TRUE(engine.requests.empty());
    Run(L"Third", L"third-secret");
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].m_strSsid, L"Third");
    EXPECT_EQ(engine.requests[0].m_strPassword, L"third-secret");
}

TEST_F(CreateCommandTest, DeclinedConfirmationStartsNothing) {
    for (INT_PTR answer : {static_cast<INT_PTR>(IDCANCEL), static_cast<INT_PTR>(0), static_cast<INT_PTR>(-1)}) {
        Log().clear();
        host.confirmAnswer = answer;
        Run();
        EXPECT_EQ(Log(), std::vector<std::wstring>{kConfirm}) << "answer " << answer;
    }
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(host.progressMade, 0);
}

TEST_F(CreateCommandTest, ConfirmedCreationStartsTheJobAndWaits) {
    Run();
    EXPECT_EQ(Log(), (std::vector<std::wstring>{kConfirm, L"start job", L"make progress 1 (live 0)", kWaiting}));
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].m_strSsid, L"MyHotspot");
    EXPECT_EQ(engine.requests[0].m_strPassword, L"12345678");
    EXPECT_TRUE(command.HasProgress());
}

TEST_F(CreateCommandTest, ThreadNotCreatedShowsFailureWithoutProgress) {
    engine.jobStarts = FALSE;
    Run();
    std::vector<std::wstring> expected{kConfirm, L"start job", Prompt(PromptStyle::Confirm, L"创建热点失败！")};
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(host.progressMade, 0);
    EXPECT_FALSE(command.HasProgress());
}

TEST_F(CreateCommandTest, SecondCreationDeletesTheFirstProgressFirst) {
    Run();
    Log().clear();
    Run();
    std::vector<std::wstring> expected{kConfirm, L"start job", L"delete progress 1", L"make progress 2 (live 0)",
                                       std::wstring(L"progress 2: ") + L"正在创建热点，请稍等"};
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(host.events.liveProgress, 1);
    command.ReleaseProgress();
    EXPECT_EQ(host.events.liveProgress, 0);
    EXPECT_FALSE(command.HasProgress());
}

TEST_F(CreateCommandTest, FailedStartKeepsThePreviousProgressObject) {
    Run();
    engine.jobStarts = FALSE;
    Run();
    EXPECT_EQ(host.events.liveProgress, 1);
    EXPECT_TRUE(command.HasProgress());
}

TEST_F(CreateCommandTest, CloseMessageReachesOnlyAnExistingProgress) {
    EXPECT_EQ(command.OnCloseExecutePrompt(), 1);
    EXPECT_TRUE(Log().empty());

    Run();
    Log().clear();
    EXPECT_EQ(command.OnCloseExecutePrompt(), 1);
    EXPECT_EQ(Log(), std::vector<std::wstring>{L"close progress 1"});
}

// A job may report before its waiting window exists; the window it gets then ends at once
// instead of waiting for a close that has come and gone.
TEST_F(CreateCommandTest, CloseBeforeTheWaitingWindowExistsIsKept) {
    engine.onStart = [this] { command.OnCloseExecutePrompt(); };
    Run();
    EXPECT_EQ(Log(), (std::vector<std::wstring>{kConfirm, L"start job", L"make progress 1 (live 0)",
                                               L"close progress 1", kWaiting + L" (ends at once)"}));
}

// A close of an earlier creation, or one with no creation at all, does not end the next wait.
TEST_F(CreateCommandTest, CloseOfAnotherCreationDoesNotEndTheNextWait) {
    command.OnCloseExecutePrompt();
    Run();
    EXPECT_EQ(Log().back(), kWaiting);
    command.OnCloseExecutePrompt();
    Log().clear();
    Run();
    EXPECT_EQ(Log().back(), L"progress 2: 正在创建热点，请稍等");
}

TEST_F(CreateCommandTest, ResultMessageShowsOutcomeOnlyForOneAndTwo) {
    struct {
        WPARAM result;
        const wchar_t* prompt;
    } cases[] = {{0, nullptr}, {kHotspotCreated, L"创建热点成功"}, {kHotspotFailed, L"创建热点失败"},
                 {3, nullptr}, {static_cast<WPARAM>(-1), nullptr}};
    for (const auto& c : cases) {
        Log().clear();
        EXPECT_EQ(command.OnCreateHotspotResult(c.result), 1);
        std::vector<std::wstring> expected;
        if (c.prompt) expected.push_back(Prompt(PromptStyle::Confirm, c.prompt));
        EXPECT_EQ(Log(), expected) << "wParam " << c.result;
    }
}

// The job runs its programs only once its waiting window is on the screen, and is released in
// every case: a window that never gets there, or none made at all, does not hold it.
struct ReleaseCase {
    const char* name;
    bool makesProgress;
    bool showsWindow;
    std::vector<std::wstring> log;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class CreateCommandReleaseTest : public CreateCommandTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(CreateCommandReleaseTest, TheJobIsReleasedOnceItsWindowIsOnTheScreen) {
    const ReleaseCase& c = GetParam();
    host.events.logReleases = true;
    host.events.showsWindow = c.showsWindow;
    host.makesProgress = c.makesProgress;
    Run();
    EXPECT_EQ(Log(), c.log);
    EXPECT_GE(engine.releases, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CreateCommandReleaseTest,
    ::testing::Values(
        ReleaseCase{"Shown", true, true,
                    {kConfirm, L"start job", L"make progress 1 (live 0)", kWaiting, L"progress 1 on the screen",
                     L"release job", L"progress 1 ends", L"release job"}},
        ReleaseCase{"NeverOnTheScreen", true, false,
                    {kConfirm, L"start job", L"make progress 1 (live 0)", kWaiting, L"progress 1 ends", L"release job"}},
        ReleaseCase{"NoWindowMade", false, true, {kConfirm, L"start job", L"release job"}}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

}  // namespace
