/*
 * Turns drawing calls and live windows into pixels that tests can read. A Canvas keeps a bitmap
 * selected in a memory DC and reads its bits directly, flushing GDI first because drawing may
 * still be batched. PrintClient has a window paint into such a canvas, while ScreenClient copies
 * what the screen shows. TestDialog supplies the real controls for these captures and records
 * their clicks.
 */
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/Dib.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace skintest {

Canvas::Canvas(int width, int height, COLORREF fill) : m_w(width), m_h(height) {
    void* bits = nullptr;
    fw::WindowDC screen(nullptr);
    m_dc.Create(screen.Get());
    m_bmp.Reset(testsupport::CreateTopDownDib(screen.Get(), width, height, &bits));
    m_bits = static_cast<const uint32_t*>(bits);
    m_old = ::SelectObject(m_dc.Get(), m_bmp.Get());
    fw::Brush brush(::CreateSolidBrush(fill));
    RECT rc{0, 0, width, height};
    ::FillRect(m_dc.Get(), &rc, brush.Get());
    ::GdiFlush();
}

Canvas::~Canvas() {
    // A bitmap cannot be deleted while selected into a DC. This body runs before the members are
    // destroyed, so the bitmap is free by then.
    if (m_old) ::SelectObject(m_dc.Get(), m_old);
}

COLORREF Canvas::At(int x, int y) const {
    ::GdiFlush();
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || !m_bits) return CLR_INVALID;
    // Rows start at the top and 32-bit pixels need no padding. The bits hold red highest, COLORREF
    // holds it lowest: 0x00FF8000 becomes RGB(255, 128, 0).
    uint32_t p = m_bits[y * m_w + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Canvas::Count(const std::function<bool(COLORREF)>& pred, RECT* box) const {
    int n = 0;
    // Starts inside out so that the first match sets all four edges: a lone match at (3, 5) gives
    // {3, 5, 4, 6}.
    RECT b{m_w, m_h, 0, 0};
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (pred(At(x, y))) {
                ++n;
                b.left = std::min<LONG>(b.left, x);
                b.top = std::min<LONG>(b.top, y);
                b.right = std::max<LONG>(b.right, x + 1);
                b.bottom = std::max<LONG>(b.bottom, y + 1);
            }
    if (box) *box = n ? b : RECT{};
    return n;
}

bool Canvas::SameAs(const Canvas& other) const {
    if (m_w != other.m_w || m_h != other.m_h) return false;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (At(x, y) != other.At(x, y)) return false;
    return true;
}

bool Near(COLORREF a, COLORREF b, int t) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= t && std::abs(GetGValue(a) - GetGValue(b)) <= t &&
           std::abs(GetBValue(a) - GetBValue(b)) <= t;
}

std::unique_ptr<Canvas> PrintClient(HWND hwnd) {
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    auto canvas = std::make_unique<Canvas>(rc.right, rc.bottom);
    ::SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->dc()), PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
    return canvas;
}

std::unique_ptr<Canvas> ScreenClient(HWND hwnd, bool pump) {
    if (pump) Pump(30);
    ::UpdateWindow(hwnd);
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    auto canvas = std::make_unique<Canvas>(rc.right, rc.bottom);
    fw::WindowDC dc(hwnd);
    ::BitBlt(canvas->dc(), 0, 0, rc.right, rc.bottom, dc.Get(), 0, 0, SRCCOPY);
    ::GdiFlush();
    return canvas;
}

bool MoveCursorTo(int x, int y) {
    ::SetCursorPos(x, y);
    return PumpUntil([&] {
        POINT pt{};
        ::GetCursorPos(&pt);
        return pt.x == x && pt.y == y;
    }, 1000);
}

TestDialog::TestDialog() : CDialog(IDD_SKIN_TEST) {
    Create(IDD_SKIN_TEST, nullptr);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 100, 100, 400, 300, SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_hWnd);
    Pump(20);
}

TestDialog::~TestDialog() {
    // Done here, while the bound controls and the click list still exist.
    DestroyWindow();
}

void TestDialog::DoDataExchange() { Bind(m_hWnd); }

bool TestDialog::OnCommand(WORD id, WORD code, HWND control) {
    if (code == BN_CLICKED) clicks.push_back(id);
    return true;
}

void TestDialog::Resize(CWindow& control, int width, int height, int x, int y) {
    // GetWindowRect gives screen coordinates but MoveWindow wants the parent's client coordinates.
    // A negative x or y keeps the present position on that axis.
    RECT wr = control.GetWindowRect();
    POINT pos{wr.left, wr.top};
    ::ScreenToClient(control.GetParent(), &pos);
    if (x >= 0) pos.x = x;
    if (y >= 0) pos.y = y;
    control.MoveWindow(pos.x, pos.y, width, height, TRUE);
}

}  // namespace skintest
