// The frames of the prompt, progress and feedback pairs without their frame picture: each
// reports which picture it missed (the tool's reporter logs it) and ends as before. And when a
// frame re-shows its content.
#include "framework/Wine.h"
#include "app/SkinProblemLog.h"
#include "log/LogSave.h"
#include "skin/LayeredFrame.h"
#include "skin/ProblemReporter.h"
#include "DialogTestSupport.h"
#include "tests/support/LogRecords.h"
#include "tests/support/TestSupport.h"
#include "ui/ExecutePromptDlg.h"
#include "ui/ProblemSolvingFeedbackDlg.h"
#include "ui/PromptDlg.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using dialogtest::Script;

constexpr UINT kNoSuchPicture = 9999;

template <class Frame>
class WithoutFramePicture : public Frame {
public:
    WithoutFramePicture() { this->m_config.frameImageId = kNoSuchPicture; }
};

// The records of the tool's log written since the fixture began.
class LogTail {
public:
    LogTail() : m_path(CLogSave::GetInstance().LogDir() + L"Wendrick.txt"), m_start(Read().size()) {}
    std::wstring Added() const {
        const std::vector<testsupport::LogRecord> all = Read();
        std::wstring added;
        for (size_t i = m_start; i < all.size(); ++i) added += all[i].text + L"\r\n";
        return added;
    }

private:
    std::vector<testsupport::LogRecord> Read() const {
        CLogSave::GetInstance().Flush();  // records are written by the log's own thread
        return testsupport::ReadLogRecords(m_path);
    }
    std::wstring m_path;
    size_t m_start;
};

// The reporter the application installs at start, for one test.
class ToolReporter {
public:
    explicit ToolReporter(skin::ProblemReporter reporter = &LogSkinProblem)
        : m_previous(skin::SetProblemReporter(reporter)) {}
    ~ToolReporter() { skin::SetProblemReporter(m_previous); }

private:
    skin::ProblemReporter m_previous;
};

std::string U8(const std::wstring& text) { return testsupport::ToUtf8(text); }

const wchar_t kRecord[] = L"加载框架图片失败，图片ID：9999";

// The pair ends at once, cancelled, with the record of the picture it missed.
template <class Frame>
void ExpectEndsAtOnceWithItsRecord(WithoutFramePicture<Frame>& dlg, const LogTail& log) {
    Script script;
    script.Guard(dlg, 3000);
    script.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(script.GuardFired());
    EXPECT_NE(std::wstring::npos, log.Added().find(kRecord)) << U8(log.Added());
}

TEST(MissingFramePicture, PromptLogsThePictureAndEndsAtOnce) {
    ToolReporter reporter;
    LogTail log;
    WithoutFramePicture<CPromptDlg> dlg;
    dlg.SetStyle(3);
    ExpectEndsAtOnceWithItsRecord(dlg, log);
}

TEST(MissingFramePicture, FeedbackLogsThePictureAndEndsAtOnce) {
    ToolReporter reporter;
    LogTail log;
    WithoutFramePicture<CProblemSolvingFeedbackDlg> dlg;
    ExpectEndsAtOnceWithItsRecord(dlg, log);
}

TEST(MissingFramePicture, ProgressLogsThePictureAndStillEndsOnTheCloseRequest) {
    ToolReporter reporter;
    LogTail log;
    WithoutFramePicture<CExecutePromptDlg> dlg;
    Script script;
    script.Guard(dlg).Then(100, [&] { ::SendMessageW(dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0); });
    script.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_NE(std::wstring::npos, log.Added().find(kRecord)) << U8(log.Added());
}

// What the kit tells the reporter: the problem and the picture's id.
std::vector<std::pair<skin::Problem, UINT>> g_reported;
void RecordProblem(skin::Problem what, UINT id) { g_reported.emplace_back(what, id); }

TEST(MissingFramePicture, TheFrameTellsTheReporterWhichPicture) {
    g_reported.clear();
    ToolReporter reporter(&RecordProblem);
    WithoutFramePicture<CPromptDlg> dlg;
    dlg.SetStyle(3);
    Script script;
    script.Guard(dlg, 3000);
    script.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_EQ(1u, g_reported.size());
    EXPECT_EQ(skin::Problem::kFramePictureMissing, g_reported[0].first);
    EXPECT_EQ(kNoSuchPicture, g_reported[0].second);
}

// The kit writes no log of its own: without a reporter the pair ends the same, unrecorded.
TEST(MissingFramePicture, WithoutReporterNothingIsLogged) {
    ToolReporter none(nullptr);
    LogTail log;
    WithoutFramePicture<CProblemSolvingFeedbackDlg> dlg;
    Script script;
    script.Guard(dlg, 3000);
    script.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(script.GuardFired());
    EXPECT_EQ(std::wstring::npos, log.Added().find(kRecord)) << U8(log.Added());
}

// Only Wine stacks a frame over its own content; on Windows the re-show would only flicker.
struct RestackCase {
    bool underWine;
    skin::FrameEvent event;
    skin::ContentRestack expected;
};

class ContentRestack : public ::testing::TestWithParam<RestackCase> {};

TEST_P(ContentRestack, OnlyUnderWine) {
    const RestackCase c = GetParam();
    EXPECT_EQ(c.expected, skin::RestackAfter(c.underWine, c.event));
}

INSTANTIATE_TEST_SUITE_P(Events, ContentRestack, ::testing::Values(
    RestackCase{false, skin::FrameEvent::kShown, skin::ContentRestack::kNone},
    RestackCase{false, skin::FrameEvent::kActivated, skin::ContentRestack::kNone},
    RestackCase{true, skin::FrameEvent::kShown, skin::ContentRestack::kAlways},
    RestackCase{true, skin::FrameEvent::kActivated, skin::ContentRestack::kWhileFrameEnabled}));

// The detection against a sign of its own: every Wine prefix holds this key, Windows does not.
TEST(ContentRestackDetection, FindsWineWhereItsPrefixIs) {
    HKEY key = nullptr;
    const bool prefix = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine", 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (key) ::RegCloseKey(key);
    if (!prefix) GTEST_SKIP() << "no Wine prefix here: the detection is checked where the tests run under Wine";
    EXPECT_TRUE(fw::RunsUnderWine());
}

}  // namespace
