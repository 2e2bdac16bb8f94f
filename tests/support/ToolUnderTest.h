// TovrinWendrick.exe as the end-to-end tests and the benchmarks drive it: the builds of it, the
// folder it runs from, what the stand-ins and the test build's feedback library record beside it
// and read their settings from, its windows by the ids of res/resource.h, and clicks on them.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "system/ExecCmd.h"
#include "tests/support/Desktop.h"
#include "tests/support/TestSupport.h"

namespace tool {

// ---- The builds -----------------------------------------------------------------------------

constexpr wchar_t kExeName[] = L"TovrinWendrick.exe";
constexpr wchar_t kFeedbackDllName[] = L"CorvaneFeedbackInformation.dll";

// The test build: the exe pinned to the feedback library with its test hooks. The product: the
// exe pinned to the library that takes no settings and records nothing.
enum class Build { kTest, kProduct };
std::wstring BuiltExe(Build build = Build::kTest);
std::wstring BuiltFeedbackDll(Build build = Build::kTest);

// ---- Its folder -----------------------------------------------------------------------------

// Makes `path` afresh (what stood there is removed) with the exe and the library of one build.
bool LayOutFolder(const std::wstring& path, Build build = Build::kTest);

// A tool folder laid out at construction and removed with everything in it on destruction.
class Folder {
public:
    explicit Folder(const std::wstring& path, Build build = Build::kTest);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring Exe() const { return File(kExeName); }
    std::wstring FeedbackDll() const { return File(kFeedbackDllName); }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }
    bool Ok() const { return m_ok; }

    bool RemoveFeedbackDll();
    // Another exe and the library it is pinned to in place of the build's.
    bool Replace(const std::wstring& exe, const std::wstring& feedbackDll);
    void Remove();

private:
    std::wstring m_path;
    bool m_ok = false;
};

// ---- What a run records beside it, and the settings of the stand-ins and the library ------

// The test build's library reads its settings from the file this variable of the tool's
// environment names; nothing lies in the tool folder for it.
constexpr wchar_t kFeedbackSettingsVariable[] = L"WENDRICK_FEEDBACK_TEST_SETTINGS";

struct FeedbackSettings {
    bool failInit = false;
    bool newVersion = false;
    bool noBrowser = true;
    std::wstring recordFile;  // where every library call lands
    std::wstring extra;       // more ini lines, verbatim
};

// UTF-16 with its byte-order mark, so paths with any characters survive.
bool WriteFeedbackSettings(const FeedbackSettings& settings, const std::wstring& path);

// The files of one run in a work folder of the test's: the fake PowerShell's records and output,
// the library's record and its settings.
struct WorkFiles {
    std::wstring dir;
    std::wstring PowerShellDir() const { return dir + L"\\powershell"; }
    std::wstring PowerShellOutput() const { return dir + L"\\powershell output.txt"; }
    std::wstring FeedbackRecord() const { return dir + L"\\feedback calls.txt"; }
    std::wstring FeedbackSettingsFile() const { return dir + L"\\feedback settings.ini"; }
};

// Makes the PowerShell folder, points the stand-ins at it and has PowerShell report success.
bool PrepareStandIns(const WorkFiles& work, testsupport::FakeSettings* fakes);

// The tool's environment: `env` with the variable that names the library's settings file.
void NameFeedbackSettings(EnvironmentOverrides* env, const std::wstring& settingsFile);

// ---- Its process ----------------------------------------------------------------------------

// Starts exe (quoted) with this process's environment plus env, in cwd; "" for the folder above
// the tool's, where a user's shell stands, so nothing of ours keeps the tool folder busy.
bool Start(desktop::Process* process, const std::wstring& exe, const EnvironmentOverrides& env,
           const std::wstring& cwd = std::wstring());

// ---- Its windows ----------------------------------------------------------------------------

// A visible top-level window of pid holding a control with this id (each content has its own).
inline HWND FindContentWith(DWORD pid, int controlId) { return desktop::FindTopWith(pid, controlId); }
inline HWND FindMainContent(DWORD pid) { return FindContentWith(pid, IDC_BTN_CREATE); }
inline HWND FindPrompt(DWORD pid) { return FindContentWith(pid, IDC_PROMPT_MESSAGE); }
inline HWND FindProgress(DWORD pid) { return FindContentWith(pid, IDC_PROGRESS_MESSAGE); }
inline HWND FindFeedback(DWORD pid) { return FindContentWith(pid, IDC_FEEDBACK_SOLVED); }
// The main frame: the unowned window titled "Wendrick" that owns the main content.
HWND FindMainFrame(DWORD pid);
std::wstring ControlText(HWND dlg, int id);  // across processes

// Shown and painted: visible, its thread has handled a message after showing it, and neither
// the window nor any of its children has anything left to paint.
bool IsShownAndPainted(HWND wnd);

// ---- Clicks on its controls -----------------------------------------------------------------

// The end-to-end tests click as a user does: resting on the spot, never two clicks on one spot
// within the double-click time, a pause after. The benchmarks click as fast as the tool takes it.
struct ClickStyle {
    desktop::ClickPace pace;
    bool apartFromTheLast;  // waits out the double-click time after a click on the same spot
    DWORD pauseAfterMs;
};
constexpr ClickStyle kAsAUser{{70, 60}, true, 60};
constexpr ClickStyle kQuick{{25, 20}, false, 0};

// Moves there, presses and releases the left button; returns the clock at the release.
double ClickAt(POINT screen, const ClickStyle& style);
double ClickControl(HWND dlg, int id, const ClickStyle& style);  // at its centre

// What a click at the centre of control would hit, in words for a failure message.
std::string WhatIsHit(HWND control);
bool IsHitItself(const std::string& hit);
// Waits a moment for a click at the centre of control to reach it; says what would be hit then.
std::string WaitClickable(HWND control);

// Ready to take a click on control `id` of dlg: dlg and the window owning it (a pair's frame)
// shown, painted and enabled, one of them in the foreground, and the control itself the window
// under its centre.
bool ReadyForClick(HWND dlg, int id);
// Where ClickWhenReady says why a click was slow or lost (empty: nowhere).
using Notes = std::function<void(const std::string&)>;
// Waits until the push button `id` of dlg is ready for a click, then clicks it, each input once
// the one before has taken effect (cursor there; button pushed and holding the capture); returns
// the clock at the release, or a negative value if it never became ready or never took the press.
double ClickWhenReady(HWND dlg, int id, DWORD timeoutMs, const Notes& note = Notes());
// The same click on a push button of a window that does not take the foreground (a baseline's):
// the cursor there, the press and the release carrying the button's centre, the release once
// the button is pushed and holds the capture; the clock at the release, or negative.
double ClickButton(HWND button, DWORD timeoutMs);
// With true, ClickWhenReady moves the cursor within the control before every press even when
// it already rests there (for the cause of presses the outcome prompt did not take).
void MoveBeforeEveryPress(bool move);
// With true, ClickWhenReady sends a bare button-down and -up where the cursor rests; by default
// both carry the control's centre (for the cause of presses lost).
void PressWhereTheCursorRests(bool bare);

}  // namespace tool
