/*
 * Routes a window's messages through a C++ object by swapping its window procedure. SubclassWindow
 * binds the object and keeps the old procedure; SubclassProc finds the object from the handle and
 * calls WindowProc, whose Default forwards to that old procedure. UnsubclassWindow undoes both
 * when either the window or the object is destroyed.
 */
#include "framework/Control.h"
#include "framework/Fault.h"

CControl::~CControl() { UnsubclassWindow(); }

BOOL CControl::SubclassDlgItem(int id, HWND dialog) {
    HWND hwnd = ::GetDlgItem(dialog, id);
    return hwnd ? SubclassWindow(hwnd) : FALSE;
}

BOOL CControl::SubclassWindow(HWND hwnd) {
    // An object holds one window at a time, since m_oldProc has room for a single procedure.
    if (!hwnd || m_hWnd) return FALSE;
    Attach(hwnd);
    m_oldProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CControl::SubclassProc)));
    return m_oldProc != nullptr;
}

void CControl::UnsubclassWindow() {
    if (!m_hWnd) return;
    // When the window is already gone, only the object's own state is reset.
    if (m_oldProc && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
    Detach();
    m_oldProc = nullptr;
}

LRESULT CControl::Default(UINT msg, WPARAM wp, LPARAM lp) {
    return m_oldProc ? ::CallWindowProcW(m_oldProc, m_hWnd, msg, wp, lp)
                     : ::DefWindowProcW(m_hWnd, msg, wp, lp);
}

LRESULT CALLBACK CControl::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        auto* self = dynamic_cast<CControl*>(CWindow::FromHandle(hwnd));
        if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
        if (msg == WM_NCDESTROY) {
            // UnsubclassWindow clears m_oldProc, so it is copied first for this last message.
            WNDPROC old = self->m_oldProc;
            self->UnsubclassWindow();
            return ::CallWindowProcW(old, hwnd, msg, wp, lp);
        }
        const LRESULT result = self->WindowProc(msg, wp, lp);
        if (HasTypedHook(msg)) self->RunTypedHook(msg, wp, lp);
        return result;
    } catch (...) {
        fw::ReportFault(hwnd, msg);
        // The control's own procedure answers instead, so it goes on working (and painting).
        auto* self = dynamic_cast<CControl*>(CWindow::FromHandle(hwnd));
        return self ? self->Default(msg, wp, lp) : ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}
