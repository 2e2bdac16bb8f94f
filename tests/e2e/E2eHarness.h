// Driving the real TovrinWendrick.exe like a user: its tool folder, its process, its windows
// (tests/support/ToolUnderTest), the real cursor and keyboard, the screen's pixels, its log and
// the record of our feedback library. Everything here is plain Windows code; the tests run it
// under Wine in Xvfb.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Handle.h"
#include "log/Gbk.h"
#include "system/ExecCmd.h"
#include "tests/support/Desktop.h"
#include "tests/support/LogRecords.h"
#include "tests/support/ToolUnderTest.h"

namespace e2e {

// ---- Paths of what the build made and of the source tree ----------------------------------

using desktop::WinePath;  // "/a/b" -> "Z:\a\b"
using tool::Build;
using tool::BuiltExe;          // of the test build, or of the product
using tool::BuiltFeedbackDll;  // likewise
// Our misbehaving library and an exe pinned to it.
std::wstring BuiltBadToolExe();
std::wstring BuiltBadFeedbackDll();
std::wstring BuiltMarkerDll();                // leaves "<its path>.ran" when it is loaded
std::wstring FakeBinDir();                    // fake powershell.exe and timeout.exe
std::wstring SourcePath(const std::wstring& relative);  // below the source tree's root
std::wstring ShotsDir();                      // every screenshot of a run
std::wstring DocsDir();                       // the chosen ones, committed

// ---- Files ----------------------------------------------------------------------------------

std::wstring TempRoot();  // %TEMP%\wendrick-e2e, made on first use
// Files and folders, sorted; none when the folder is absent. A listing refused while another
// has the folder open for deleting is retried for up to kListingHeldMs.
constexpr DWORD kListingHeldMs = 60000;
std::vector<std::wstring> ListNames(const std::wstring& folder);
bool FolderExists(const std::wstring& path);
std::vector<std::wstring> ReadUtf8Lines(const std::wstring& path);  // CR LF or LF lines

// ---- Texts ----------------------------------------------------------------------------------

std::string U8(const std::wstring& text);   // UTF-8: expectations on it print readably
using wlog::ToGbk;  // code page 936, as PowerShell prints for the tool

// ---- The tool folder ------------------------------------------------------------------------

using tool::FeedbackSettings;
using tool::kFeedbackSettingsVariable;
using tool::WriteFeedbackSettings;

// A fresh folder whose path holds blanks and Chinese characters, with the exe and our feedback
// library of one build. Removed with everything in it on destruction (if still there).
class ToolFolder : public tool::Folder {
public:
    // The folder is TempRoot()\<name> <tag> <pid>-<n>.
    explicit ToolFolder(const std::wstring& tag, const std::wstring& name = L"Wendrick 工具 e2e",
                        Build build = Build::kTest);
    bool UseBadFeedbackDll();  // our misbehaving library and the exe pinned to it
};

// ---- The tool's process ---------------------------------------------------------------------

// Started as a user starts it from a shell in the folder above the tool's, so no handle of ours
// or of the tool keeps the tool folder busy.
class ToolProcess : public desktop::Process {
public:
    // Starts exe with the current environment plus env (PATH already put together by the caller).
    bool Start(const std::wstring& exe, const EnvironmentOverrides& env) { return tool::Start(this, exe, env); }
    // Private bytes of the process now (0 when unknown).
    size_t PrivateBytes() const;
};

// ---- Windows --------------------------------------------------------------------------------

using desktop::VisibleTopWindows;
using tool::FindContentWith;  // a visible top-level window of pid holding a control with this id
using tool::FindMainFrame;
using desktop::WindowText;
using tool::ControlText;
RECT WindowRectOf(HWND wnd);
RECT ClientRectOnScreen(HWND wnd);
RECT ControlRectInClient(HWND dlg, int id);  // the control's window rectangle, dlg client coordinates
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs = 50) {
    return desktop::WaitUntil(condition, timeoutMs, stepMs);
}
HWND WaitForWindow(const std::function<HWND()>& find, DWORD timeoutMs);
// A window that answers messages within timeoutMs (not hung).
bool Responds(HWND wnd, DWORD timeoutMs);

// ---- Input: the real cursor and keyboard ----------------------------------------------------

POINT CenterOf(const RECT& rc);
void MoveCursorTo(POINT screen);
void ParkCursor();  // a corner of the screen where no window of the tool stands
inline void ClickAt(POINT screen) { tool::ClickAt(screen, tool::kAsAUser); }
using tool::IsHitItself;
using tool::WaitClickable;
using tool::WhatIsHit;
// At the centre of the control, once a click there reaches it (or after the moment's wait);
// says what the click was aimed at, as WhatIsHit.
std::string ClickControl(HWND dlg, int id);
void DragFromTo(POINT from, POINT to, int steps);
void PressKey(WORD vk);
void PressChord(WORD modifier, WORD vk);  // e.g. VK_MENU and VK_F4: Alt+F4
void TypeText(const std::wstring& text);  // unicode key events to the focused window

// ---- Pixels (GDI+ must be started: fw::GdiplusSession) -------------------------------------

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // top-down rows
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

bool CaptureScreen(const RECT& area, Pixels* out);
bool LoadPicture(const std::wstring& path, Pixels* out);
bool SavePng(const Pixels& pixels, const std::wstring& path);
// Fraction of pixels whose red, green and blue each differ by at most tolerance.
double MatchingFraction(const Pixels& a, const Pixels& b, int tolerance);
// Pixels that are nearly white.
int CountWhite(const Pixels& pixels);
// Saves the area into ShotsDir() as name + ".png" and, with toDocs, into DocsDir() too.
bool Screenshot(const RECT& area, const std::wstring& name, bool toDocs = false);

// ---- The log and the library's record -------------------------------------------------------

using testsupport::LogRecord;  // text: decoded; Stamped(): the line began with its stamp

std::wstring LogFilePath();  // ToolLog\Wendrick.txt in the common application-data folder
void DeleteLog();
std::vector<LogRecord> ReadLog();
// Whether the bytes of the log decode as code page 936 without error.
bool LogIsGbk();

// ---- Keyboard focus and what a screen reader reads ------------------------------------------

// The window with the keyboard focus in the thread that made `anyWindow` (null: none).
HWND FocusInThreadOf(HWND anyWindow);
// The name the system's accessibility proxy gives the window's client object, as a screen
// reader reads it (oleacc from the system folder); "<...>" says why it could not be asked.
std::wstring AccessibleName(HWND wnd);

// ---- Registry values that Wine reads when a process starts ----------------------------------

using desktop::ScopedRegistryValue;

}  // namespace e2e
