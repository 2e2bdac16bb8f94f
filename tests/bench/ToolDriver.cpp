#include "tests/bench/ToolDriver.h"

#include <cstdio>

#include "res/resource.h"
#include "system/SystemPrograms.h"
#include "tests/support/Desktop.h"
#include "tests/support/TestSupport.h"

namespace toolbench {

namespace {

// The window the system finds at the centre of `control` when it is not the control, for the
// log of a lost click.
std::string WhatIsAtCentre(HWND control) {
    HWND found = nullptr;
    const desktop::AtCentre at = desktop::WhatIsAtCentre(control, &found);
    if (at == desktop::AtCentre::kControl) return "";
    wchar_t cls[64] = {};
    if (found) ::GetClassNameW(found, cls, 64);
    const char* which = at == desktop::AtCentre::kItsDialog ? "its dialog"
                        : at == desktop::AtCentre::kItsFrame ? "its frame"
                                                             : "another window";
    char text[160];
    std::snprintf(text, sizeof(text), ": %ls, id %d, %s", found ? cls : L"nothing", found ? ::GetDlgCtrlID(found) : 0,
                  which);
    return text;
}

struct WindowList {
    DWORD pid;
    std::string out;
};

BOOL CALLBACK AddWindow(HWND w, LPARAM p) {
    auto* c = reinterpret_cast<WindowList*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    if (owner != c->pid || !::IsWindowVisible(w)) return TRUE;
    std::string what = "window";
    if (HWND m = ::GetDlgItem(w, IDC_PROMPT_MESSAGE)) what = "prompt \"" + testsupport::ToUtf8(bench::WindowText(m)) + "\"";
    else if (::GetDlgItem(w, IDC_PROGRESS_MESSAGE)) what = "progress";
    else if (::GetDlgItem(w, IDC_BTN_CREATE)) what = "main";
    else if (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_LAYERED) what = "frame";
    c->out += (c->out.empty() ? "" : ", ") + what + (::IsWindowEnabled(w) ? "" : " (disabled)");
    return TRUE;
}

// The keyboard focus of the thread that owns `wnd` (GetFocus sees only our own thread's).
HWND FocusOfThread(HWND wnd) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(wnd, nullptr), &info) ? info.hwndFocus : nullptr;
}

}  // namespace

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// "12.3 ms (90th percentile 14.1 ms)"
std::string MedianAndP90(const std::vector<double>& values) {
    return bench::Ms(bench::Median(values)) + " (p90 " + bench::Ms(bench::Percentile(values, 0.9)) + ")";
}

float ScaleOf(DWORD dpi) { return dpi > 100 ? static_cast<float>(dpi / 96.0) : 1.0f; }

SIZE FrameSizeAt(DWORD dpi, int w, int h) {
    const double s = ScaleOf(dpi);
    return SIZE{static_cast<LONG>(w * s), static_cast<LONG>(h * s)};
}

std::string SizeText(SIZE sz) { return std::to_string(sz.cx) + "x" + std::to_string(sz.cy); }

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT both = {};
    return ::IntersectRect(&both, &a, &b) != FALSE;
}

// The fake run straight through cmd /C as the tool runs it (native interpreter, output on a
// pipe), read without pauses; returns the time and the number of read pieces.
double RunFakeDirectly(const Setup& s, const std::wstring& script, int* pieces) {
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE r = nullptr, w = nullptr;
    if (!::CreatePipe(&r, &w, &sa, 0)) return -1;
    ::SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.hStdOutput = si.hStdError = w;
    si.wShowWindow = SW_HIDE;
    si.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    std::wstring line = L"cmd /C \"" + Quoted(PowerShellPath()) + L" -executionpolicy bypass -file " + Quoted(script) + L"\"";
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    std::vector<wchar_t> env = testsupport::InheritedEnvironmentBlock(s.env);
    PVOID redirection = nullptr;
    BOOL wow64 = FALSE;
    ::IsWow64Process(::GetCurrentProcess(), &wow64);
    const double start = NowMs();
    if (wow64) ::Wow64DisableWow64FsRedirection(&redirection);
    PROCESS_INFORMATION pi = {};
    const BOOL started = ::CreateProcessW(CommandInterpreterPath().c_str(), buffer.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                          env.data(), nullptr, &si, &pi);
    const DWORD error = started ? 0 : ::GetLastError();
    if (wow64) ::Wow64RevertWow64FsRedirection(redirection);
    if (!started) bench::Note("cmd /C powershell could not be started: error " + std::to_string(error));
    ::CloseHandle(w);
    *pieces = 0;
    if (started) {
        char chunk[4096];
        DWORD got = 0;
        while (::ReadFile(r, chunk, 4095, &got, nullptr)) *pieces += got > 0 ? 1 : 0;
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    const double elapsed = NowMs() - start;
    ::CloseHandle(r);
    return started ? elapsed : -1;
}

HWND WaitPromptWith(DWORD pid, const std::wstring& text, DWORD timeoutMs) {
    HWND prompt = nullptr;
    bench::WaitUntil(
        [&] {
            prompt = bench::FindTopWith(pid, IDC_PROMPT_MESSAGE);
            return prompt && bench::WindowText(::GetDlgItem(prompt, IDC_PROMPT_MESSAGE)) == text &&
                   bench::IsShownAndPainted(prompt);
        },
        timeoutMs);
    return prompt && bench::WindowText(::GetDlgItem(prompt, IDC_PROMPT_MESSAGE)) == text ? prompt : nullptr;
}

// Where a click stood when it was made, for the log of a step that failed: which of the
// conditions of bench::ReadyForClick held.
std::string ClickState(HWND dlg, int id) {
    HWND control = ::GetDlgItem(dlg, id);
    HWND owner = ::GetWindow(dlg, GW_OWNER);
    const std::string elsewhere = WhatIsAtCentre(control);
    auto yes = [](bool b) { return b ? std::string("yes") : std::string("no"); };
    return "ready " + yes(bench::ReadyForClick(dlg, id)) + " (window enabled " + yes(::IsWindowEnabled(dlg) != FALSE) +
           ", painted " + yes(bench::IsShownAndPainted(dlg)) + ", frame visible " +
           yes(owner && ::IsWindowVisible(owner)) + ", frame enabled " + yes(owner && ::IsWindowEnabled(owner)) +
           ", foreground " + yes(::GetForegroundWindow() == dlg || ::GetForegroundWindow() == owner) +
           ", under the cursor " + yes(elsewhere.empty()) + elsewhere + ")";
}

// The process's visible top-level windows, for the log of a step that failed.
std::string WindowsOf(DWORD pid) {
    WindowList list{pid, ""};
    ::EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&list));
    return list.out.empty() ? "none" : list.out;
}

double Driver::Click(HWND dlg, int id, std::string* stateAtClick) {
    if (mode == Clicks::AsSoonAsShown) {
        *stateAtClick = ClickState(dlg, id);
        return bench::ClickControl(dlg, id);
    }
    const double at = bench::ClickWhenReady(dlg, id, 10000);
    *stateAtClick = at < 0 ? "never ready: " + ClickState(dlg, id) : "ready";
    return at;
}

void Driver::Lose(const std::string& step, const std::string& stateAtClick) {
    lost.push_back(step + "; at the click: " + stateAtClick + "; windows now: " + WindowsOf(tool.Id()));
    bench::Note("step failed: " + lost.back());
}

bool Driver::ClosePrompt(HWND prompt, const std::string& what) {
    std::string state;
    if (Click(prompt, IDC_PROMPT_FIRST, &state) < 0) {
        Lose(what + ": not ready to close, or the press not taken", state);
        Click(prompt, IDC_PROMPT_FIRST, &state);  // as above
        return false;
    }
    auto gone = [&] { return !::IsWindow(prompt) || (mode == Clicks::AsSoonAsShown && !::IsWindowVisible(prompt)); };
    if (bench::WaitUntil(gone, 5000)) return true;
    Lose(what + ": not closed by its button", state);
    // Counted; one more click so that one lost step does not fail every step after it.
    Click(prompt, IDC_PROMPT_FIRST, &state);
    bench::WaitUntil(gone, 5000);
    return false;
}

HWND Driver::CreateClickShows(HWND main, const std::wstring& text, const std::string& what, double* clickedAt) {
    std::string state;
    const double at = Click(main, IDC_BTN_CREATE, &state);
    if (clickedAt) *clickedAt = at;
    HWND prompt = at < 0 ? nullptr : WaitPromptWith(tool.Id(), text, 10000);
    if (!prompt) Lose(what + ": create click showed no prompt", state);
    return prompt;
}

bool TypeInto(HWND main, int id, const std::wstring& text) {
    HWND edit = ::GetDlgItem(main, id);
    bench::ClickControl(main, id);
    if (!bench::WaitUntil([&] { return FocusOfThread(edit) == edit; }, 3000)) return false;
    bench::TypeText(text);
    return bench::WaitUntil([&] { return bench::WindowText(edit) == text; }, 3000, 20);
}

void SetFieldText(HWND main, int id, const wchar_t* text) {
    ::SendMessageW(::GetDlgItem(main, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Which of the conditions of being shown and painted hold, for the log of a wait that failed.
std::string PaintState(HWND wnd) {
    if (!wnd) return "no window";
    auto yes = [](bool b) { return b ? std::string("yes") : std::string("no"); };
    DWORD_PTR ignored = 0;
    int pendingChildren = 0;
    for (HWND c = ::GetWindow(wnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        pendingChildren += ::IsWindowVisible(c) && ::GetUpdateRect(c, nullptr, FALSE) ? 1 : 0;
    return "visible " + yes(::IsWindowVisible(wnd) != FALSE) + ", answers " +
           yes(::SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored) != 0) + ", update region " +
           yes(::GetUpdateRect(wnd, nullptr, FALSE) != FALSE) + ", children with one " + std::to_string(pendingChildren) +
           ", layered " + yes((::GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0);
}

// A skinned pair shown and painted: the content, and the frame that owns it. The frame is a
// layered window drawn by UpdateLayeredWindow, which has no paint step: it counts once it is
// visible and its thread has answered (the showing is over).
bool PairShownAndPainted(HWND content) {
    if (!bench::IsShownAndPainted(content)) return false;
    HWND frame = ::GetWindow(content, GW_OWNER);
    if (!frame) return true;
    if (!(::GetWindowLongW(frame, GWL_EXSTYLE) & WS_EX_LAYERED)) return bench::IsShownAndPainted(frame);
    DWORD_PTR ignored = 0;
    return ::IsWindowVisible(frame) && ::SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
}

// The window of the tool holding control `id` (and, when given, that text in it), once it and
// its frame are shown and painted; null after the timeout.
// *seenAt: the clock when it was first seen visible.
HWND WaitAppeared(DWORD pid, int id, const std::wstring& text, DWORD timeoutMs, double* seenAt) {
    HWND found = nullptr;
    if (seenAt) *seenAt = -1;
    const bool shown = bench::WaitUntil(
        [&] {
            found = bench::FindTopWith(pid, id);
            if (!found || (!text.empty() && bench::WindowText(::GetDlgItem(found, id)) != text)) return false;
            if (seenAt && *seenAt < 0) *seenAt = NowMs();
            return PairShownAndPainted(found);
        },
        timeoutMs);
    if (!shown && found)
        bench::Note("appearance: a window not shown and painted in time: content " + PaintState(found) + "; frame " +
                    PaintState(::GetWindow(found, GW_OWNER)));
    return shown ? found : nullptr;
}

// After a click in the baseline's process the tool's window is put in front again from here
// (Wine lets any process do that), so its next click finds it ready.
bool BringToFront(HWND wnd) {
    HWND owner = ::GetWindow(wnd, GW_OWNER);
    auto front = [&] {
        HWND f = ::GetForegroundWindow();
        return f == wnd || (owner && f == owner);
    };
    return bench::WaitUntil(
        [&] {
            if (front()) return true;
            ::SetForegroundWindow(wnd);
            return bench::WaitUntil(front, 200);
        },
        5000);
}

// A click on control `id` of the tool's window `wnd` once it is ready, the window put in front
// first; a click in the baseline's process can still take the foreground a moment later, so
// the window is put in front again when it does not get ready.
double ClickInFront(HWND wnd, int id, std::string* state) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!BringToFront(wnd)) continue;
        const double at = bench::ClickWhenReady(wnd, id, 3000);
        if (at >= 0) {
            *state = "ready";
            return at;
        }
    }
    *state = "never ready: " + ClickState(wnd, id);
    return -1;
}

// The tool's thread has run what was queued before: a message sent twice is answered only
// after the messages posted before the first.
void WaitToolRanItsQueue(HWND wnd) {
    DWORD_PTR ignored = 0;
    for (int i = 0; i < 2; ++i) ::SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

}  // namespace toolbench
