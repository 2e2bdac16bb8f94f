// A program of the user's that poses as the tool: planted beside the exe, it claims the folder
// as the tool does and shows an unowned dialog titled "Wendrick", with a field to type into.
// A message kSeen posted to it is answered by setting the field's text to "seen", so a test
// knows that everything posted before it has been handled.
#include <windows.h>

#include <string>

#include "app/SingleInstance.h"
#include "system/ExeDir.h"

namespace {

const UINT kSeen = WM_APP + 7;
const int kFieldId = 100;

INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        ::SetWindowTextW(dlg, L"Wendrick");
        ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 200, 24, dlg,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFieldId)), nullptr, nullptr);
        return TRUE;
    case kSeen:
        ::SetDlgItemTextW(dlg, kFieldId, L"seen");
        return TRUE;
    case WM_CLOSE:
        ::PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

// An empty dialog template: the class is the system's dialog class, #32770.
struct Template {
    DLGTEMPLATE head;
    WORD menu, windowClass, title;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    single_instance::CFolderGuard guard(GetExeDir());
    Template t = {};
    t.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    t.head.cx = 160;
    t.head.cy = 60;
    HWND dlg = ::CreateDialogIndirectParamW(nullptr, &t.head, nullptr, &DialogProc, 0);
    if (!dlg) return 1;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(dlg, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return 0;
}
