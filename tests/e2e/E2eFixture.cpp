/*
 * Drives one run of the real tool per test through its windows, then reads what the run left in
 * files. SetUp lays out a fresh work folder and tool folder, and the setters before the start only
 * change settings held here or files in the work folder; StartTool hands them to the new process.
 * The window helpers look windows up by that process's id and build on one another, from a single
 * click up to CreateAndConfirm. TypeInto and ClickCreate act on the window WaitMainWindow stored,
 * so it must have succeeded first. TearDown ends the process before it deletes folders.
 */
#include "tests/e2e/E2eFixture.h"

#include <cstdio>

#include "hotspot/HotspotScript.h"
#include "tests/support/TestSupport.h"

namespace e2e {

namespace {

// Makes the running test's name fit for a folder name: the slash of a parameterised test, say,
// becomes an underscore. Cutting at 40 characters keeps paths short but can give two long names
// the same tag, so callers add a process id or counter where they need a path of their own.
std::wstring TestTag() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring tag = info ? testsupport::FromUtf8(info->name()) : L"t";
    for (wchar_t& c : tag) {
        if (!iswalnum(c)) c = L'_';
    }
    return tag.substr(0, 40);
}

// GetFocus sees only the calling thread's windows; this asks for the focus of a thread in the
// tool's process. GetGUIThreadInfo fails unless cbSize is filled in, and a failure reads as no
// focus.
HWND FocusOf(DWORD threadId) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

// Sent with a time limit, so a hung tool costs two seconds here instead of blocking the test for
// good.
LRESULT TextLength(HWND wnd) {
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
    return static_cast<LRESULT>(length);
}

}  // namespace

// Each ASSERT ends the set-up at once, and gtest then skips the test body but still calls
// TearDown, which therefore has to cope with a folder that was never made.
void ToolTest::SetUp() {
    ::SetProcessDPIAware();
    m_gdiplus = std::make_unique<fw::GdiplusSession>();
    const std::wstring tag = TestTag();
    // The process id keeps test programs running side by side out of each other's folders; a
    // leftover under the same name is removed first, because CreateDirectoryW fails on a folder
    // that exists.
    m_work.dir = TempRoot() + L"\\work " + tag + L" " + std::to_wstring(::GetCurrentProcessId());
    testsupport::RemoveTree(m_work.dir);
    ASSERT_TRUE(::CreateDirectoryW(m_work.dir.c_str(), nullptr));
    m_folder = std::make_unique<ToolFolder>(tag.substr(0, 16));
    ASSERT_TRUE(m_folder->Ok()) << "could not lay out the tool folder from " << testsupport::ToUtf8(BuiltExe());
    m_feedback.recordFile = m_work.FeedbackRecord();
    DeleteLog();

    // The fake PowerShell and timeout stand at their system paths in the prefix (e2e-prefix.sh).
    ASSERT_TRUE(tool::PrepareStandIns(m_work, &m_fakes)) << "the stand-ins' settings could not be written";
    ParkCursor();
}

void ToolTest::TearDown() {
    m_tool.Kill();
    ReleasePowerShell();
    if (m_folder) m_folder->Remove();
    // Kept after a failure, to look at what the fakes recorded.
    if (!HasFailure()) testsupport::RemoveTree(m_work.dir);
    ParkCursor();
}

// Destroys the folder object SetUp made before building the next, so a reference taken from
// Folder() earlier is no longer valid.
void ToolTest::UseFolderNamed(const std::wstring& name) {
    m_folder.reset();
    m_folder = std::make_unique<ToolFolder>(TestTag().substr(0, 16), name);
    ASSERT_TRUE(m_folder->Ok());
}

// An ASSERT leaves only this function, not the calling test, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE. As with UseFolderNamed, changes made to the earlier folder do not carry
// over.
void ToolTest::UseProductBuild() {
    m_folder.reset();
    m_folder = std::make_unique<ToolFolder>(TestTag().substr(0, 16), L"Wendrick 工具 e2e", Build::kProduct);
    ASSERT_TRUE(m_folder->Ok()) << "could not lay out the product from "
                                << testsupport::ToUtf8(BuiltExe(Build::kProduct));
}

void ToolTest::SetPowerShellOutput(const std::string& bytes) {
    ASSERT_TRUE(testsupport::WriteBytes(m_work.PowerShellOutput(), bytes));
}

void ToolTest::SetPowerShellPieces(const std::wstring& sizes, int pauseMs) {
    m_fakes.Set(L"PowerShellPieces", sizes);
    m_fakes.Set(L"PowerShellPauseMs", std::to_wstring(pauseMs));
}

void ToolTest::SetPowerShellHang(bool hang) { m_fakes.Set(L"PowerShellHang", hang ? L"1" : L""); }

void ToolTest::HoldPowerShell() {
    ASSERT_TRUE(testsupport::WriteBytes(WorkFile(L"powershell holds"), ""));
    m_fakes.Set(L"PowerShellWhile", WorkFile(L"powershell holds"));
}

// Does nothing when no hold was set, so TearDown can call it after every test.
void ToolTest::ReleasePowerShell() { ::DeleteFileW(WorkFile(L"powershell holds").c_str()); }

void ToolTest::SetPowerShellWait(int ms) { m_fakes.Set(L"PowerShellWaitMs", std::to_wstring(ms)); }

void ToolTest::RecordPing() {
    const std::wstring dir = WorkFile(L"ping");
    ::CreateDirectoryW(dir.c_str(), nullptr);
    m_fakes.Set(L"PingDir", dir);
}

// Setting a name a second time replaces its value, so the list never holds two entries for one
// spelling.
void ToolTest::AddEnvironment(const std::wstring& name, const std::wstring& value) {
    for (auto& var : m_env) {
        if (var.first == name) {
            var.second = value;
            return;
        }
    }
    m_env.emplace_back(name, value);
}

// The settings go to disk before the process exists, as the library may read them right at its
// start; changes to Feedback() after this call do not reach the run. The window handles are
// cleared so that a second start in one test cannot act on the windows of the first.
bool ToolTest::StartTool() {
    const std::wstring settings = FeedbackSettingsFile();
    if (!WriteFeedbackSettings(m_feedback, settings)) return false;
    tool::NameFeedbackSettings(&m_env, settings);
    m_main = nullptr;
    m_mainFrame = nullptr;
    if (!m_tool.Start(m_folder->Exe(), m_env)) return false;
    // The removal's programs run on after the tool has ended, where their chain of parents ends.
    m_fakes.AlsoFor(m_tool.Id());
    return true;
}

// Null means that the content never showed or that the tool ended during the wait. The frame is
// looked up separately and may stay null without failing the call.
HWND ToolTest::WaitMainWindow(DWORD timeoutMs) {
    const DWORD pid = m_tool.Id();
    m_main = WaitForWindow([&] { return tool::FindMainContent(pid); }, timeoutMs);
    if (!m_main) return nullptr;
    m_mainFrame = WaitForWindow([&] { return FindMainFrame(pid); }, 5000);
    // The update check runs once, 100 ms after start-up; wait until it has been asked.
    WaitUntil([&] { return CountLibraryCalls(L"GetToolIsNewVersion") > 0 || !m_tool.Running(); }, 10000);
    ::Sleep(300);
    return m_tool.Running() ? m_main : nullptr;
}

long ToolTest::WaitExitCode(DWORD timeoutMs) {
    DWORD code = 0;
    if (!m_tool.WaitExit(timeoutMs, &code)) return -1;
    return static_cast<long>(code);
}

void ToolTest::CloseAsSolved(HWND main) {
    ClickControl(main, IDC_MAIN_CLOSE);
    HWND dialog = WaitFeedbackDialog();
    ASSERT_TRUE(dialog != nullptr) << "closing did not show the feedback dialog";
    ClickControl(dialog, IDC_FEEDBACK_SOLVED);
    EXPECT_EQ(WaitExitCode(), 0);
}

// Returns null after the timeout without recording a failure, so a test can also use it to check
// that no prompt comes.
HWND ToolTest::WaitPrompt(DWORD timeoutMs) {
    const DWORD pid = m_tool.Id();
    HWND prompt = WaitForWindow([&] { return tool::FindPrompt(pid); }, timeoutMs);
    if (prompt) ::Sleep(200);  // the second layout pass and the first paint
    return prompt;
}

// The button counts as having worked once the window is destroyed or merely hidden. The failure
// text carries what lay under the click point, which tells a covered button from one that ignored
// the click.
bool ToolTest::AnswerPrompt(HWND prompt, int buttonId) {
    const std::string hit = ClickControl(prompt, buttonId);
    const bool gone = WaitUntil([&] { return !::IsWindow(prompt) || !::IsWindowVisible(prompt); }, 5000);
    ParkCursor();
    if (!gone) ADD_FAILURE() << "prompt button " << buttonId << " did not close the prompt: " << hit;
    return gone;
}

// Failures come back as text in angle brackets, so a test that compares the result with the
// expected message fails and shows the reason in one step.
std::wstring ToolTest::TakePrompt(DWORD timeoutMs) {
    HWND prompt = WaitPrompt(timeoutMs);
    if (!prompt) return L"<no prompt>";
    const std::wstring text = PromptText(prompt);
    if (!AnswerPrompt(prompt, IDC_PROMPT_FIRST)) return L"<prompt stayed open> " + text;
    return text;
}

HWND ToolTest::WaitProgress(DWORD timeoutMs) {
    const DWORD pid = m_tool.Id();
    return WaitForWindow([&] { return tool::FindProgress(pid); }, timeoutMs);
}

HWND ToolTest::WaitFeedbackDialog(DWORD timeoutMs) {
    const DWORD pid = m_tool.Id();
    HWND dialog = WaitForWindow([&] { return tool::FindFeedback(pid); }, timeoutMs);
    if (dialog) ::Sleep(200);
    return dialog;
}

// Each step waits for its effect before the next: keys go to whichever window has the focus, so
// typing before the click took hold would land elsewhere.
void ToolTest::TypeInto(int editId, const std::wstring& text) {
    HWND edit = ::GetDlgItem(m_main, editId);
    ASSERT_TRUE(edit != nullptr);
    const DWORD thread = ::GetWindowThreadProcessId(edit, nullptr);
    const std::string hit = ClickControl(m_main, editId);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(thread) == edit; }, 3000)) << "the click did not focus the field: " << hit;
    // Select what the field holds, so the typing replaces it; an empty text just deletes it.
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 2000, &ignored);
    PressKey(VK_DELETE);
    ASSERT_TRUE(WaitUntil([&] { return TextLength(edit) == 0; }, 3000)) << "the field could not be cleared";
    TypeText(text);
    // The limit grows with the text, 20 ms a character: 100 characters get 3000 + 2000 = 5000 ms.
    ASSERT_TRUE(WaitUntil([&] { return TextLength(edit) == static_cast<LRESULT>(text.size()); },
                          3000 + static_cast<DWORD>(text.size()) * 20))
        << "typed " << text.size() << " characters, the field holds " << TextLength(edit);
}

void ToolTest::ClickCreate() {
    const std::string hit = ClickControl(m_main, IDC_BTN_CREATE);
    if (!IsHitItself(hit)) ADD_FAILURE() << "the create button cannot be clicked: " << hit;
    // The button takes a click only with the cursor inside it when the tool handles the click,
    // which on a loaded machine comes a while after it: the cursor stays, as a user's hand does,
    // until the click's prompt shows (or a moment has passed, where none comes).
    const DWORD pid = m_tool.Id();
    WaitUntil([&] { return tool::FindPrompt(pid) != nullptr; }, 3000);
    ParkCursor();
}

// A failed ASSERT in TypeInto returns only from TypeInto, so the fatal failure is checked here
// before the create button is clicked with half-filled fields.
HWND ToolTest::FillAndCreate(const std::wstring& ssid, const std::wstring& password) {
    TypeInto(IDC_EDIT_SSID, ssid);
    TypeInto(IDC_EDIT_PASSWORD, password);
    if (::testing::Test::HasFatalFailure()) return nullptr;
    ClickCreate();
    return WaitPrompt();
}

HWND ToolTest::CreateUntilProgress(const std::wstring& ssid, const std::wstring& password) {
    HWND confirm = FillAndCreate(ssid, password);
    if (!confirm) {
        ADD_FAILURE() << "no confirmation";
        return nullptr;
    }
    if (!AnswerPrompt(confirm, IDC_PROMPT_FIRST)) {
        ADD_FAILURE() << "the confirmation stayed open";
        return nullptr;
    }
    HWND progress = WaitProgress();
    if (!progress) ADD_FAILURE() << "no waiting window";
    return progress;
}

// The question is compared before it is answered, because a failed input check shows a prompt in
// the same place; its text is then returned and the prompt left open. The outcome gets 30 seconds,
// as the script runs in between.
std::wstring ToolTest::CreateAndConfirm(const std::wstring& ssid, const std::wstring& password) {
    HWND confirm = FillAndCreate(ssid, password);
    if (!confirm) return L"<no confirmation>";
    const std::wstring question = PromptText(confirm);
    if (question != L"您确定创建热点吗？") return L"<unexpected prompt> " + question;
    if (!AnswerPrompt(confirm, IDC_PROMPT_FIRST)) return L"<confirmation stayed open>";
    return TakePrompt(30000);
}

std::vector<std::wstring> ToolTest::LibraryCalls() const { return ReadUtf8Lines(m_feedback.recordFile); }

// Matches the start of a line, so a call is counted whatever follows its name; a line shorter than
// the prefix does not match.
int ToolTest::CountLibraryCalls(const std::wstring& prefix) const {
    int count = 0;
    for (const std::wstring& line : LibraryCalls()) {
        if (line.compare(0, prefix.size(), prefix) == 0) ++count;
    }
    return count;
}

std::vector<std::wstring> ToolTest::PowerShellCalls() const {
    return ReadUtf8Lines(m_work.PowerShellDir() + L"\\calls.txt");
}

std::vector<std::wstring> ToolTest::PowerShellEnvironment(int n) const {
    return testsupport::ReadEnvironmentRecord(m_work.PowerShellDir() + L"\\environment-" + std::to_wstring(n) +
                                              L".txt");
}

std::vector<std::wstring> ToolTest::PingEnvironment(int n) const {
    return testsupport::ReadEnvironmentRecord(WorkFile(L"ping\\environment-" + std::to_wstring(n) + L".txt"));
}

std::string ToolTest::CapturedScript(int n) const {
    return testsupport::ReadBytes(m_work.PowerShellDir() + L"\\script-" + std::to_wstring(n) + L".ps1");
}

std::vector<std::wstring> ToolTest::LogMessages() const {
    std::vector<std::wstring> messages;
    for (const LogRecord& record : ReadLog()) messages.push_back(record.text);
    return messages;
}

bool ToolTest::LogHas(const std::wstring& message) const {
    for (const std::wstring& m : LogMessages()) {
        if (m == message) return true;
    }
    return false;
}

// Runs the writer class itself on a scratch file, so the result can be compared byte for byte with
// CapturedScript. The file is removed after reading, and a failed write yields a text no script
// equals.
std::string ToolTest::ExpectedScript(const std::wstring& ssid, const std::wstring& password) const {
    const std::wstring path = WorkFile(L"expected.ps1");
    CHotspotScript writer;
    if (!writer.WriteScriptFile(path, ssid, password)) return "<script writer failed>";
    std::string bytes = testsupport::ReadBytes(path);
    ::DeleteFileW(path.c_str());
    return bytes;
}

}  // namespace e2e
