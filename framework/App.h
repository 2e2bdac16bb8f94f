// CWinApp: the application object. The program defines one global instance; the entry
// point runs its InitInstance, which holds the whole run (a modal frame dialog).
#pragma once
#include "framework/Window.h"

// Restart support alone: after a crash, a hang or an update the system starts the program
// again, without arguments.
constexpr DWORD kRestartManagerSupportRestart = 0x01;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The application's own start; this part registers with the restart manager when the
    // support flags ask for it. An override calls it.
    virtual BOOL InitInstance();
    // Result of the process when InitInstance returns.
    virtual int ExitInstance() { return 0; }

    CWindow* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    // What the application supports of the restart manager (kRestartManagerSupport...).
    DWORD m_dwRestartManagerSupportFlags = 0;

    static CWinApp* Instance();
    static CWindow* MainWindow();
};

// The program's entry, called from WinMain; returns the process exit code.
int RunApplication(HINSTANCE instance);
