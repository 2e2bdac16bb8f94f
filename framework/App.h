// CWinApp: the application object. The program defines one global instance; the entry
// point runs its InitInstance, which holds the whole run (a modal frame dialog).
#pragma once
#include "framework/Window.h"

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    // Result of the process when InitInstance returns.
    virtual int ExitInstance() { return 0; }

    CWindow* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;

    static CWinApp* Instance();
    static CWindow* MainWindow();
};

// The program's entry, called from WinMain; returns the process exit code.
int RunApplication(HINSTANCE instance);
