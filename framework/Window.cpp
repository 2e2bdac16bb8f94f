#include "framework/Window.h"

namespace {
const wchar_t kObjectProp[] = L"Wendrick.Object";
}

CWindow::~CWindow() {
    if (m_hWnd && ::IsWindow(m_hWnd) && ::GetPropW(m_hWnd, kObjectProp) == this)
        ::RemovePropW(m_hWnd, kObjectProp);
}

CWindow* CWindow::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    return static_cast<CWindow*>(::GetPropW(hwnd, kObjectProp));
}

void CWindow::Attach(HWND hwnd) {
    m_hWnd = hwnd;
    ::SetPropW(hwnd, kObjectProp, this);
}

void CWindow::Detach() {
    if (m_hWnd && ::GetPropW(m_hWnd, kObjectProp) == this) ::RemovePropW(m_hWnd, kObjectProp);
    m_hWnd = nullptr;
}

bool CWindow::HasTypedHook(UINT msg) {
    return msg == WM_TIMER || msg == WM_SIZE || msg == WM_MOVE || msg == WM_DESTROY;
}

void CWindow::RunTypedHook(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER: OnTimer(static_cast<UINT_PTR>(wp)); break;
    case WM_SIZE: OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)); break;
    case WM_MOVE: OnMove(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))); break;
    case WM_DESTROY: OnDestroy(); break;
    default: break;
    }
}

RECT CWindow::GetClientRect() const {
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    return rc;
}

RECT CWindow::GetWindowRect() const {
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    return rc;
}

BOOL CWindow::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

BOOL CWindow::MoveWindow(const RECT& rc, BOOL repaint) {
    return ::MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, repaint);
}

std::wstring CWindow::GetWindowText() const {
    int len = ::GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    int got = ::GetWindowTextW(m_hWnd, &text[0], len + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

void CWindow::ClientToScreen(RECT* rc) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rc), 2);
}

HINSTANCE ResourceInstance() { return ::GetModuleHandleW(nullptr); }
