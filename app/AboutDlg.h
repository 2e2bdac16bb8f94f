// CAboutDlg: the about box of the system menu (template 100): icon, name and version, OK.
#pragma once
#include "framework/Dialog.h"

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(HWND parent = nullptr);
};
