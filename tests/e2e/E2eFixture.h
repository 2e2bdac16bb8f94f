// The fixture every end-to-end test starts from: a tool folder, our feedback library recording
// into a file of the test's own, the fake PowerShell recording into the test's folder, an
// empty log, and the operations a user performs on the tool's windows.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Gdi.h"
#include "tests/e2e/E2eHarness.h"
#include "tests/support/TestSupport.h"

namespace e2e {

using testsupport::kOutputNoStatus;
using testsupport::kOutputSuccess;
using testsupport::kOutputSuccessBeforeStatus;

// How long a test waits for the tool's folder to go after the tool's end: only a guard against
// a hang. The removal's helpers start after the end, and a loaded machine starts them late.
constexpr DWORD kFolderGoneMs = 120000;

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- before the start
    FeedbackSettings& Feedback() { return m_feedback; }
    ToolFolder& Folder() { return *m_folder; }
    // Lays the tool folder out again under another name (before StartTool).
    void UseFolderNamed(const std::wstring& name);
    // Lays the tool folder out again with the product's exe and library (before StartTool); the
    // library then records no calls.
    void UseProductBuild();
    void SetPowerShellOutput(const std::string& bytes);
    void SetPowerShellPieces(const std::wstring& sizes, int pauseMs);
    void SetPowerShellHang(bool hang);
    // It runs on after its output until ReleasePowerShell (or the test's end), however long the
    // test takes meanwhile.
    void HoldPowerShell();
    void ReleasePowerShell();
    // It waits this long before it reads the script, as a slow PowerShell start would.
    void SetPowerShellWait(int ms);
    // The stand-in ping, the removal's pause, writes down what it gets (PingEnvironment).
    void RecordPing();
    // A variable of the tool's own environment (the stand-ins take their settings elsewhere).
    void AddEnvironment(const std::wstring& name, const std::wstring& value);

    // ---- the run
    bool StartTool();
    ToolProcess& Tool() { return m_tool; }
    // Waits for the main pair and for the update check to have run; returns the content.
    HWND WaitMainWindow(DWORD timeoutMs = 20000);
    HWND MainContent() const { return m_main; }
    HWND MainFrame() const { return m_mainFrame; }
    // Waits for the tool to end (the default only guards against a hang); its exit status, or -1
    // when it did not end in time.
    long WaitExitCode(DWORD timeoutMs = 60000);
    // Closes the tool as a user whose problem is solved: the close button of the main content,
    // then the feedback dialog's answer; the tool ends with status 0.
    void CloseAsSolved(HWND main);

    // ---- windows of the run
    HWND WaitPrompt(DWORD timeoutMs = 10000);       // the content of a visible prompt
    std::wstring PromptText(HWND prompt) { return ControlText(prompt, IDC_PROMPT_MESSAGE); }
    // Clicks a prompt button and waits until the prompt is gone.
    bool AnswerPrompt(HWND prompt, int buttonId);
    // Waits for a prompt, checks nothing, returns its text after closing it with its first button.
    std::wstring TakePrompt(DWORD timeoutMs = 10000);
    HWND WaitProgress(DWORD timeoutMs = 10000);
    HWND WaitFeedbackDialog(DWORD timeoutMs = 10000);

    // ---- user actions on the main window
    // Clicks the field, selects what it holds and types text in its place.
    void TypeInto(int editId, const std::wstring& text);
    void ClickCreate();
    // Name, password, create; returns the first prompt's content (a check's or the confirmation).
    HWND FillAndCreate(const std::wstring& ssid, const std::wstring& password);
    // FillAndCreate, the confirmation answered, then the waiting window's content; null (and a
    // failure naming the step) when a step does not happen.
    HWND CreateUntilProgress(const std::wstring& ssid, const std::wstring& password);
    // A whole creation: confirm, wait out the progress, return the outcome prompt's text
    // (the prompt is closed).
    std::wstring CreateAndConfirm(const std::wstring& ssid, const std::wstring& password);

    // ---- what the run left behind
    std::vector<std::wstring> LibraryCalls() const;  // the record file's lines
    int CountLibraryCalls(const std::wstring& prefix) const;
    std::vector<std::wstring> PowerShellCalls() const;
    // The environment the n-th PowerShell run got, and the n-th run of ping (after
    // RecordPing); empty when there was no such run.
    std::vector<std::wstring> PowerShellEnvironment(int n) const;
    std::vector<std::wstring> PingEnvironment(int n) const;
    std::string CapturedScript(int n) const;          // bytes of the n-th script the fake got
    std::vector<std::wstring> LogMessages() const;    // messages of the log records
    bool LogHas(const std::wstring& message) const;   // a record with exactly this message
    // The bytes the script writer produces for this name and password.
    std::string ExpectedScript(const std::wstring& ssid, const std::wstring& password) const;

    // Where StartTool writes Feedback() for the test build's library.
    std::wstring FeedbackSettingsFile() const { return m_work.FeedbackSettingsFile(); }
    const std::wstring& WorkDir() const { return m_work.dir; }
    std::wstring WorkFile(const std::wstring& name) const { return m_work.dir + L"\\" + name; }

private:
    FeedbackSettings m_feedback;
    std::unique_ptr<ToolFolder> m_folder;
    tool::WorkFiles m_work;
    EnvironmentOverrides m_env;
    testsupport::FakeSettings m_fakes;
    ToolProcess m_tool;
    HWND m_main = nullptr;
    HWND m_mainFrame = nullptr;
    std::unique_ptr<fw::GdiplusSession> m_gdiplus;
};

}  // namespace e2e
