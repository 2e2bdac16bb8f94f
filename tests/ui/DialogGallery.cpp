// Shows one skinned dialog over a plain backdrop for a while, for screenshots:
//   dialogs_gallery prompt3|prompt4|progress|feedback [milliseconds]
#include "framework/Gdi.h"
#include "res/Texts.h"
#include "ui/ExecutePromptDlg.h"
#include "ui/ProblemSolvingFeedbackDlg.h"
#include "ui/PromptDlg.h"
#include <windows.h>
#include <shellapi.h>
#include <string>

namespace {

// Timers set without a window pass no context to their callbacks, so these find the dialog here.
// Show sets it before arming them.
CDialog* g_shown = nullptr;

// Runs on the main thread when the dialog's modal loop dispatches the timer. Timers repeat until
// killed, so killing it first makes this a single shot.
void CALLBACK EndShown(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (g_shown) g_shown->EndDialog(IDCANCEL);
}

HWND MakeBackdrop() {
    WNDCLASSW wc{};
    // The default procedure is enough, since it erases the window with the class brush.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = ::CreateSolidBrush(RGB(206, 214, 226));
    wc.lpszClassName = L"WendrickGalleryBackdrop";
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                             ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                             wc.hInstance, nullptr);
}

// Debug aid: WENDRICK_GALLERY_APART=1 moves the content below its frame after 1 s.
void CALLBACK MoveApart(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    // The cast yields null for a dialog that is not a layered frame, and then nothing is moved.
    auto* frame = dynamic_cast<CLayeredFrame*>(g_shown);
    if (!frame || !frame->ContentWindow()) return;
    RECT rc = frame->ContentWindow()->GetWindowRect();
    frame->ContentWindow()->m_bInCaption = FALSE;
    ::SetWindowPos(frame->ContentWindow()->m_hWnd, nullptr, rc.left, rc.top + 250, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR Show(CDialog& dlg, UINT ms) {
    g_shown = &dlg;
    // With no buffer the call returns the size the value needs, so the variable only has to exist:
    // even "0" switches this on. The move shows only if ms is longer than the 1000 ms wait.
    if (::GetEnvironmentVariableW(L"WENDRICK_GALLERY_APART", nullptr, 0)) ::SetTimer(nullptr, 0, 1000, &MoveApart);
    ::SetTimer(nullptr, 0, ms, &EndShown);
    return dlg.DoModal();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    // argv[0] is the program, so the kind is argv[1]. Both values are copied out before LocalFree
    // releases the whole argument block.
    std::wstring kind = argc > 1 ? argv[1] : L"prompt4";
    UINT ms = argc > 2 ? static_cast<UINT>(_wtoi(argv[2])) : 4000;
    ::LocalFree(argv);

    // Declared ahead of the dialogs, which live inside the branches below, so that it outlives
    // them.
    fw::GdiplusSession gdiplus;
    HWND backdrop = MakeBackdrop();
    const float scale = CLayeredFrame::MeasureScreenScale();
    // A kind that matches no branch opens no dialog, and the program ends at once with 0.
    if (kind == L"prompt3" || kind == L"prompt4") {
        CPromptDlg dlg;
        dlg.m_fScale = scale;
        dlg.SetText(kind == L"prompt3" ? texts::kPasswordTooShort : texts::kConfirmCreate);
        dlg.SetStyle(kind == L"prompt3" ? PromptStyle::Confirm : PromptStyle::ConfirmCancel);
        Show(dlg, ms);
    } else if (kind == L"progress") {
        CExecutePromptDlg dlg;
        dlg.m_fScale = scale;
        dlg.SetText(texts::kCreating);
        Show(dlg, ms);
    } else if (kind == L"feedback") {
        CProblemSolvingFeedbackDlg dlg;
        Show(dlg, ms);
    }
    ::DestroyWindow(backdrop);
    return 0;
}
