#include "app/TovrinWendrickApp.h"

#include <windows.h>
#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>

#include "app/TovrinWendrickDlg.h"

CTovrinWendrickApp theApp;

namespace {
ULONG_PTR g_gdiplusToken = 0;
Gdiplus::GdiplusStartupInput g_gdiplusInput;  // version 1, no debug callback
}  // namespace

BOOL CTovrinWendrickApp::InitInstance() {
    Gdiplus::GdiplusStartup(&g_gdiplusToken, &g_gdiplusInput, nullptr);

    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&icc);

    CWinApp::InitInstance();
    {
        CTovrinWendrickDlg dlg(nullptr);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
    }

    Gdiplus::GdiplusShutdown(g_gdiplusToken);
    // No message loop of our own: the run ends here.
    return FALSE;
}
