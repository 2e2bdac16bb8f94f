// The create command against a scripted host: which prompts appear, what is stored, when the
// job starts and what happens to the progress windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspot/CreateCommand.h"
#include "hotspot/HotspotMessages.h"
#include "hotspot/WifiHotspot.h"

namespace {

// One log is shared by the host and its progress windows, so a test can compare the order of steps
// across both.
struct Events {
    std::vector<std::wstring> log;  // prompts, job starts and progress windows, in order
    int liveProgress = 0;
};

// Keeps a reference to the host's Events and writes to it even from the destructor, so the Events
// must outlive every progress object.
class FakeProgress : public IProgressView {
public:
    FakeProgress(Events& events, int id) : m_events(events), m_id(id) { ++m_events.liveProgress; }
    ~FakeProgress() override {
        --m_events.liveProgress;
        m_events.log.push_back(L"delete progress " + std::to_wstring(m_id));
    }
    // Returns at once instead of blocking, so Run() comes back and the test can look at the state
    // it leaves.
    void RunModal(const std::wstring& text) override {
        m_events.log.push_back(L"progress " + std::to_wstring(m_id) + L": " + text);
    }
    // Only logs: closing and deleting are separate steps, and liveProgress drops only in the
    // destructor.
    void Close() override { m_events.log.push_back(L"close progress " + std::to_wstring(m_id)); }

private:
    Events& m_events;
    int m_id;
};

class FakeHost : public ICreateCommandHost {
public:
    BOOL cursorInButton = TRUE;
    std::wstring ssid = L"MyHotspot";
    std::wstring password = L"12345678";
    // Answers only the ConfirmCancel prompt; prompts of another style get IDOK whatever is set
    // here.
    INT_PTR confirmAnswer = IDOK;
    BOOL jobStarts = TRUE;
    Events events;
    int progressMade = 0;

    BOOL IsCursorInCreateButton() override { return cursorInButton; }
    std::wstring ReadSsid() override { return ssid; }
    std::wstring ReadPassword() override { return password; }
    INT_PTR RunPrompt(const std::wstring& text, int style) override {
        events.log.push_back(L"prompt " + std::to_wstring(style) + L": " + text);
        return style == PromptStyle::ConfirmCancel ? confirmAnswer : IDOK;
    }
    std::unique_ptr<IProgressView> MakeProgress() override {
        ++progressMade;
        // Logged before the new object is constructed, so the live count covers only earlier
        // windows: "live 0" on a second creation shows that the first is already gone.
        events.log.push_back(L"make progress " + std::to_wstring(progressMade) + L" (live " +
                             std::to_wstring(events.liveProgress) + L")");
        return std::make_unique<FakeProgress>(events, progressMade);
    }
    BOOL StartCreateJob() override {
        events.log.push_back(L"start job");
        return jobStarts;
    }
};

// Builds the same text as FakeHost::RunPrompt logs; the two formats must change together.
std::wstring Prompt(int style, const wchar_t* text) {
    return L"prompt " + std::to_wstring(style) + L": " + text;
}

const std::wstring kConfirm = Prompt(PromptStyle::ConfirmCancel, L"您确定创建热点吗？");

class CreateCommandTest : public ::testing::Test {
protected:
    // The order matters: members are destroyed in reverse, so command goes first, and a progress
    // window it still keeps can log into host.events while the host is alive.
    FakeHost host;
    CWifiHotspot hotspot;
    CCreateCommand command{host, hotspot};
};

TEST_F(CreateCommandTest, ClickOutsideTheButtonDoesNothing) {
    host.cursorInButton = FALSE;
    host.ssid.clear();  // would otherwise prompt
    command.Run();
    EXPECT_TRUE(host.events.log.empty());
    EXPECT_TRUE(hotspot.m_strSsid.empty());
    EXPECT_FALSE(command.HasProgress());
}

struct InputCase {
    const char* name;
    std::wstring ssid;
    std::wstring password;
    const wchar_t* prompt;  // null: accepted, the confirmation comes next
};

class CreateCommandInputTest : public CreateCommandTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(CreateCommandInputTest, ChecksNameThenPassword) {
    const InputCase& c = GetParam();
    host.ssid = c.ssid;
    host.password = c.password;
    host.confirmAnswer = IDCANCEL;  // stop at the confirmation
    command.Run();
    const std::wstring expected = c.prompt ? Prompt(PromptStyle::Confirm, c.prompt) : kConfirm;
    // The whole log is compared, so a refused input must show its one prompt and neither the
    // confirmation nor a second complaint.
    EXPECT_EQ(host.events.log, std::vector<std::wstring>{expected});
    // A refused password is never stored, while an accepted one is stored before the confirmation
    // is answered.
    if (c.prompt) EXPECT_TRUE(hotspot.m_strPassword.empty());
    else EXPECT_EQ(hotspot.m_strPassword, c.password);
}

// U+1F600 as a surrogate pair: two UTF-16 units.
const std::wstring kPair = L"\xD83D\xDE00";

// The limit counts UTF-16 units: three pairs and a letter make 3 * 2 + 1 = 7 and are refused, four
// pairs make 8 and pass. Blanks are not trimmed, and with both fields empty the name is asked for
// first.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CreateCommandInputTest,
    ::testing::Values(
        InputCase{"BothEmpty", L"", L"", L"请输入热点名称"},
        InputCase{"EmptyNameWithPassword", L"", L"12345678", L"请输入热点名称"},
        InputCase{"EmptyPassword", L"Net", L"", L"请输入热点密码"},
        InputCase{"SevenChars", L"Net", L"1234567", L"密码不能少于8位，请重新输入密码"},
        InputCase{"EightChars", L"Net", L"12345678", nullptr},
        InputCase{"OneCharName", L"N", L"abcdefgh", nullptr},
        InputCase{"Blanks", L" ", L"        ", nullptr},
        InputCase{"ChineseSeven", L"热点", L"密码密码密码密", L"密码不能少于8位，请重新输入密码"},
        InputCase{"ThreePairsAndOneIsSeven", L"Net", kPair + kPair + kPair + L"a", L"密码不能少于8位，请重新输入密码"},
        InputCase{"FourPairsAreEight", L"Net", kPair + kPair + kPair + kPair, nullptr},
        InputCase{"LongPassword", L"Net", std::wstring(300, L'x'), nullptr}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// A refused password does not undo the name: "Second" replaces "Office" although "short", with
// five characters, is turned down.
TEST_F(CreateCommandTest, NameIsStoredBeforeThePasswordIsChecked) {
    host.ssid = L"Office";
    host.password = L"";
    command.Run();
    EXPECT_EQ(hotspot.m_strSsid, L"Office");
    EXPECT_TRUE(hotspot.m_strPassword.empty());

    host.ssid = L"Second";
    host.password = L"short";
    command.Run();
    EXPECT_EQ(hotspot.m_strSsid, L"Second");
    EXPECT_TRUE(hotspot.m_strPassword.empty());
}

// Only the job depends on the answer: IDCANCEL, 0 and -1 all stop it, but the name and password
// are stored by then and stay.
TEST_F(CreateCommandTest, DeclinedConfirmationStartsNothing) {
    for (INT_PTR answer : {static_cast<INT_PTR>(IDCANCEL), static_cast<INT_PTR>(0), static_cast<INT_PTR>(-1)}) {
        host.events.log.clear();
        host.confirmAnswer = answer;
        command.Run();
        EXPECT_EQ(host.events.log, std::vector<std::wstring>{kConfirm}) << "answer " << answer;
        EXPECT_EQ(hotspot.m_strSsid, L"MyHotspot");
        EXPECT_EQ(hotspot.m_strPassword, L"12345678");
    }
    EXPECT_EQ(host.progressMade, 0);
}

// The job starts before the window is made, since a modal window would otherwise hold it up. The
// progress object remains after RunModal returns, for a later close message.
TEST_F(CreateCommandTest, ConfirmedCreationStartsTheJobAndWaits) {
    command.Run();
    std::vector<std::wstring> expected{kConfirm, L"start job", L"make progress 1 (live 0)",
                                       std::wstring(L"progress 1: ") + L"正在创建热点，请稍等"};
    EXPECT_EQ(host.events.log, expected);
    EXPECT_EQ(hotspot.m_strSsid, L"MyHotspot");
    EXPECT_EQ(hotspot.m_strPassword, L"12345678");
    EXPECT_TRUE(command.HasProgress());
}

// The failure prompt takes the place of the window, so MakeProgress is not called at all.
TEST_F(CreateCommandTest, ThreadNotCreatedShowsFailureWithoutProgress) {
    host.jobStarts = FALSE;
    command.Run();
    std::vector<std::wstring> expected{kConfirm, L"start job", Prompt(PromptStyle::Confirm, L"创建热点失败！")};
    EXPECT_EQ(host.events.log, expected);
    EXPECT_EQ(host.progressMade, 0);
    EXPECT_FALSE(command.HasProgress());
}

// The old window goes after the new job has started but before its successor is made, so two never
// exist at once.
TEST_F(CreateCommandTest, SecondCreationDeletesTheFirstProgressFirst) {
    command.Run();
    host.events.log.clear();
    command.Run();
    std::vector<std::wstring> expected{kConfirm, L"start job", L"delete progress 1", L"make progress 2 (live 0)",
                                       std::wstring(L"progress 2: ") + L"正在创建热点，请稍等"};
    EXPECT_EQ(host.events.log, expected);
    EXPECT_EQ(host.events.liveProgress, 1);
    command.ReleaseProgress();
    EXPECT_EQ(host.events.liveProgress, 0);
    EXPECT_FALSE(command.HasProgress());
}

// The old window is replaced only once a job has started, so a failed second start leaves the
// count at 1 rather than 0.
TEST_F(CreateCommandTest, FailedStartKeepsThePreviousProgressObject) {
    command.Run();
    host.jobStarts = FALSE;
    command.Run();
    EXPECT_EQ(host.events.liveProgress, 1);
    EXPECT_TRUE(command.HasProgress());
}

// The return value is 1 with or without a window; only the log tells the two cases apart.
TEST_F(CreateCommandTest, CloseMessageReachesOnlyAnExistingProgress) {
    EXPECT_EQ(command.OnCloseExecutePrompt(), 1);
    EXPECT_TRUE(host.events.log.empty());

    command.Run();
    host.events.log.clear();
    EXPECT_EQ(command.OnCloseExecutePrompt(), 1);
    EXPECT_EQ(host.events.log, std::vector<std::wstring>{L"close progress 1"});
}

// Other values, among them 0 and the largest WPARAM (-1 after the cast), return 1 as well but show
// nothing. The failure text here lacks the exclamation mark of the one shown when the job does not
// start.
TEST_F(CreateCommandTest, ResultMessageShowsOutcomeOnlyForOneAndTwo) {
    struct {
        WPARAM result;
        const wchar_t* prompt;
    } cases[] = {{0, nullptr}, {kHotspotCreated, L"创建热点成功"}, {kHotspotFailed, L"创建热点失败"},
                 {3, nullptr}, {static_cast<WPARAM>(-1), nullptr}};
    for (const auto& c : cases) {
        host.events.log.clear();
        EXPECT_EQ(command.OnCreateHotspotResult(c.result), 1);
        std::vector<std::wstring> expected;
        if (c.prompt) expected.push_back(Prompt(PromptStyle::Confirm, c.prompt));
        EXPECT_EQ(host.events.log, expected) << "wParam " << c.result;
    }
}

}  // namespace
