// CWindow: a thin holder of an HWND with the calls the windows of this program make.
#pragma once
#include <windows.h>
#include <string>

class CWindow {
public:
    CWindow() = default;
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

    // The C++ object bound to a window by this framework (dialog or subclassed control), or null.
    static CWindow* FromHandle(HWND hwnd);

    RECT GetClientRect() const;
    RECT GetWindowRect() const;
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    BOOL MoveWindow(const RECT& rc, BOOL repaint = TRUE);
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    std::wstring GetWindowText() const;
    void SetWindowText(const std::wstring& text) { ::SetWindowTextW(m_hWnd, text.c_str()); }
    HWND GetParent() const { return ::GetParent(m_hWnd); }  // the owner, for pop-ups
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)); }
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageW(m_hWnd, msg, wp, lp); }
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageW(m_hWnd, msg, wp, lp); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    void ScreenToClient(POINT* pt) const { ::ScreenToClient(m_hWnd, pt); }
    void ClientToScreen(POINT* pt) const { ::ClientToScreen(m_hWnd, pt); }
    void ClientToScreen(RECT* rc) const;

protected:
    // The processing the message would get if this object did not handle it: the dialog
    // manager's for a dialog, the control's own procedure for a control.
    virtual LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcW(m_hWnd, msg, wp, lp); }

    // Typed hooks. The framework calls them after the message's own processing (the object's
    // handler, or else Default), so no window passes these messages on by hand. A class that
    // overrides one calls its base class's first.
    virtual void OnTimer(UINT_PTR id) {}
    virtual void OnSize(UINT type, int cx, int cy) {}
    virtual void OnMove(int x, int y) {}
    virtual void OnDestroy() {}
    // Whether `msg` is one of the messages with a typed hook, and the call of that hook.
    static bool HasTypedHook(UINT msg);
    void RunTypedHook(UINT msg, WPARAM wp, LPARAM lp);

    // Binds this object to hwnd so FromHandle finds it; Detach undoes it.
    void Attach(HWND hwnd);
    void Detach();

private:
    // A dialog with the framework's dialog procedure or a control subclassed by the framework.
    static bool RunsFrameworkProcedure(HWND hwnd);
};

// The module whose resources (templates, pictures, strings) the program uses.
HINSTANCE ResourceInstance();
