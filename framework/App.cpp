/*
 * Remembers the most recently constructed application object and runs it: RunApplication stores
 * the instance handle, calls InitInstance and takes the exit code from ExitInstance.
 */
#include "framework/App.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }
// Destroying an older object leaves a newer one's registration in place.
CWinApp::~CWinApp() { if (g_app == this) g_app = nullptr; }
CWinApp* CWinApp::Instance() { return g_app; }
CWindow* CWinApp::MainWindow() { return g_app ? g_app->m_pMainWnd : nullptr; }

BOOL CWinApp::InitInstance() {
    // The program takes no arguments, so a restart needs none.
    if (m_dwRestartManagerSupportFlags & kRestartManagerSupportRestart) ::RegisterApplicationRestart(L"", 0);
    return TRUE;
}

int RunApplication(HINSTANCE instance) {
    CWinApp* app = CWinApp::Instance();
    if (!app) return 1;
    app->m_hInstance = instance;
    app->InitInstance();
    return app->ExitInstance();
}
