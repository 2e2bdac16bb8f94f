// CTovrinWendrickApp: the application object. Its InitInstance holds the whole run: GDI+ and
// the common controls, then the main frame as one modal dialog.
#pragma once
#include "framework/App.h"

class CTovrinWendrickApp : public CWinApp {
public:
    CTovrinWendrickApp() { m_dwRestartManagerSupportFlags = kRestartManagerSupportRestart; }
    BOOL InitInstance() override;
};

extern CTovrinWendrickApp theApp;
