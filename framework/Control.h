// CControl: a template control subclassed by a C++ object, so that its messages reach
// WindowProc and owner-draw requests of its dialog reach DrawItem.
#pragma once
#include "framework/Window.h"

class CControl : public CWindow {
public:
    CControl() = default;
    ~CControl() override;

    // Binds the dialog's control `id` to this object (the data exchange of a dialog).
    BOOL SubclassDlgItem(int id, HWND dialog);
    BOOL SubclassWindow(HWND hwnd);
    void UnsubclassWindow();

    // Owner-draw request reflected from the parent dialog.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis) {}

protected:
    // Every message of the control; the default passes it to the control's own procedure.
    // The typed hooks follow it.
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }
    // The class procedure the control had before it was subclassed.
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    friend class CWindow;  // tells its bound windows by this procedure
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    WNDPROC m_oldProc = nullptr;
};

class CButton : public CControl {
public:
    int GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int state) { ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(state), 0); }
};

class CStatic : public CControl {};

class CEdit : public CControl {};
