#include "app/TovrinWendrickApp.h"

#include <windows.h>
#include <commctrl.h>

#include "app/FolderRemoval.h"
#include "app/MainPicturesAhead.h"
#include "app/SingleInstance.h"
#include "app/SkinProblemLog.h"
#include "app/SystemLibraries.h"
#include "app/TovrinWendrickDlg.h"
#include "feedback/FeedbackInfoDll.h"
#include "framework/Fault.h"
#include "framework/Gdi.h"
#include "log/ToolLog.h"
#include "res/Texts.h"
#include "system/ExeDir.h"

#include <cwchar>
#include <string>

CTovrinWendrickApp theApp;

namespace {

// A handler threw inside a window procedure: the record says which message.
void LogWindowFault(HWND, UINT msg) {
    wchar_t number[16];
    std::swprintf(number, 16, L"0x%04X", msg);
    WriteToolLog(std::wstring(texts::kLogWindowFault) + number);
}

}  // namespace

BOOL CTovrinWendrickApp::InitInstance() {
    // One copy per folder: a second start hands over to the first before anything else runs.
    single_instance::CFolderGuard guard(GetExeDir());
    if (!guard.IsFirst()) {
        guard.HandOverToFirstCopy();
        return FALSE;
    }
    guard.KeepUntilProcessEnds();
    // Held from here on, so the folder removed at the end is the one the tool started in.
    folder_removal::ToolFolder();
    // Its digest is taken while the first window is being built; the start-up checks load it.
    StartFeedbackLibraryCheck(GetExeDir());

    fw::SetFaultReporter(&LogWindowFault);
    skin::SetProblemReporter(&LogSkinProblem);
    // GDI+ lives as long as the run: every picture is gone before the session ends.
    fw::GdiplusSession gdiplus;
    // Ends before GDI+ does.
    CMainPicturesAhead pictures;
    pictures.Start();

    InitCommonControls6(ICC_WIN95_CLASSES);

    CWinApp::InitInstance();
    {
        CTovrinWendrickDlg dlg(nullptr);
        dlg.SetPicturesAhead(&pictures);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
    }
    // No message loop of our own: the run ends here.
    return FALSE;
}
