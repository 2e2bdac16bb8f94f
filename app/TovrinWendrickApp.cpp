#include "app/TovrinWendrickApp.h"

#include <windows.h>
#include <commctrl.h>

#include "app/TovrinWendrickDlg.h"
#include "framework/Gdi.h"

CTovrinWendrickApp theApp;

BOOL CTovrinWendrickApp::InitInstance() {
    // GDI+ lives as long as the run: every picture is gone before the session ends.
    fw::GdiplusSession gdiplus;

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
    // No message loop of our own: the run ends here.
    return FALSE;
}
