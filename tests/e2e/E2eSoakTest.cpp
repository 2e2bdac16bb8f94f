// Fifty creations in one run of the tool, alternating a success and a failure output of the
// fake PowerShell: every outcome right, every script gone, every failure in the log with the
// output it saw, and the tool's memory flat.
#include "tests/e2e/E2eFixture.h"

#include <cstdio>

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

const wchar_t kSsid[] = L"Soak 热点";
const wchar_t kPassword[] = L"soak-pass-'$`;";

using SoakTest = ToolTest;

TEST_F(SoakTest, FiftyCreationsAlternatingSuccessAndFailure) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    TypeInto(IDC_EDIT_SSID, kSsid);
    TypeInto(IDC_EDIT_PASSWORD, kPassword);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(Tool().PrivateBytes(), 0u) << "no memory figures for the tool's process";
    ASSERT_GT(Tool().WorkingSet(), 0u);
    const std::string expectedScript = ExpectedScript(kSsid, kPassword);

    const int kCreations = 50;
    const int kWarmUp = 4;
    size_t privateAtWarmUp = 0;
    size_t workingSetAtWarmUp = 0;
    int wrongOutcomes = 0;
    for (int i = 1; i <= kCreations; ++i) {
        const bool succeed = i % 2 == 1;
        SetPowerShellOutput(succeed ? kOutputSuccess : kOutputNoStatus);
        ClickCreate();
        HWND confirm = WaitPrompt();
        ASSERT_TRUE(confirm != nullptr) << "creation " << i << ": no confirmation";
        ASSERT_EQ(U8(PromptText(confirm)), U8(L"您确定创建热点吗？")) << "creation " << i;
        ASSERT_TRUE(AnswerPrompt(confirm, IDC_PROMPT_FIRST)) << "creation " << i;
        const std::wstring outcome = TakePrompt(30000);
        if (outcome != (succeed ? L"创建热点成功" : L"创建热点失败")) {
            ++wrongOutcomes;
            // The failure records name the cause (for a run that did not start: its step and error);
            // they are written once the prompt has closed.
            ::Sleep(500);
            const std::vector<std::wstring> messages = LogMessages();
            std::string records;
            for (size_t k = messages.size() > 3 ? messages.size() - 3 : 0; k < messages.size(); ++k)
                records += "\n  " + U8(messages[k].substr(0, 200));
            ADD_FAILURE() << "creation " << i << ": " << U8(outcome) << "; log:" << records;
        }
        ASSERT_EQ(static_cast<int>(PowerShellCalls().size()), i) << "creation " << i;
        EXPECT_FALSE(testsupport::Exists(Folder().File(L"WifiHotspot.ps1"))) << "creation " << i << ": script stayed";
        EXPECT_EQ(CapturedScript(i), expectedScript) << "creation " << i;
        if (i == kWarmUp) {
            ::Sleep(300);
            privateAtWarmUp = Tool().PrivateBytes();
            workingSetAtWarmUp = Tool().WorkingSet();
        }
    }
    EXPECT_EQ(wrongOutcomes, 0);
    // The last failure record is written once its prompt has closed.
    WaitUntil([&] { return ReadLog().size() >= 50u; }, 3000);
    ::Sleep(300);
    const size_t privateAtEnd = Tool().PrivateBytes();
    const size_t workingSetAtEnd = Tool().WorkingSet();

    int failureRecords = 0;
    int outputRecords = 0;
    for (const LogRecord& record : ReadLog()) {
        EXPECT_TRUE(record.Stamped()) << U8(record.text);
        if (record.text == L"创建WIFI热点文件失败") ++failureRecords;
        if (record.text.find(L"The device is not ready.") != std::wstring::npos) ++outputRecords;
        EXPECT_EQ(record.text.find(kPassword), std::wstring::npos) << "the password is in the log";
    }
    EXPECT_EQ(failureRecords, kCreations / 2);
    EXPECT_EQ(outputRecords, kCreations / 2) << "a failure record lacks the output it judged";
    EXPECT_TRUE(LogIsGbk());

    const double kMiB = 1024.0 * 1024.0;
    std::printf("soak memory: private %.2f MiB after %d creations, %.2f MiB after %d (growth %.2f MiB); "
                "working set %.2f -> %.2f MiB\n",
                privateAtWarmUp / kMiB, kWarmUp, privateAtEnd / kMiB, kCreations,
                (static_cast<double>(privateAtEnd) - static_cast<double>(privateAtWarmUp)) / kMiB,
                workingSetAtWarmUp / kMiB, workingSetAtEnd / kMiB);
    RecordProperty("private_bytes_growth", std::to_string(static_cast<long long>(privateAtEnd) -
                                                          static_cast<long long>(privateAtWarmUp)));
    // A picture or a dialog object kept per creation (138 prompts and 46 progress dialogs
    // here) would add well over this; allocator noise stays far below.
    EXPECT_LT(privateAtEnd, privateAtWarmUp + 8 * 1024 * 1024);
    EXPECT_LT(workingSetAtEnd, workingSetAtWarmUp + 8 * 1024 * 1024);

    // Still usable afterwards.
    ASSERT_NO_FATAL_FAILURE(CloseAsSolved(main));
}

}  // namespace
}  // namespace e2e
