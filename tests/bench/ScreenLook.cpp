/*
 * Judges from captured screen pixels when a window has appeared. CaptureArea reads a rectangle,
 * and tolerant comparisons build on it: CaptureStill waits for the picture to settle, WipeArea
 * checks that its colour reached the screen, and Learn stores a settled picture as the look.
 * WaitForLook needs that look and a capture of the same rectangle from before the click, and polls
 * until the pixels that differ between the two show the look. A failed capture is an empty vector,
 * which no comparison by share accepts.
 */
#include "tests/bench/ScreenLook.h"

#include <cstdlib>
#include <string>

#include "tests/bench/BenchDriver.h"
#include "tests/support/Dib.h"
#include "tests/support/TestSupport.h"

namespace toolbench {

namespace {

// The top byte is ignored and a difference of 8 still passes: 0xFF against 0xF7 is alike, against
// 0xF6 it is not.
bool Alike(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
    return true;
}

// Fewer changed pixels than this share of the area cannot tell the window from what was there.
constexpr double kLeastChangedShare = 0.02;

size_t ChangedCount(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return a.size();
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += Alike(a[i], b[i]) ? 0 : 1;
    return n;
}

}  // namespace

std::vector<uint32_t> CaptureArea(const RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    std::vector<uint32_t> out;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = testsupport::CreateTopDownDib(screen, w, h, &bits);
    if (mem && dib && bits) {
        HGDIOBJ old = ::SelectObject(mem, dib);
        if (::BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY | CAPTUREBLT)) {
            ::GdiFlush();
            // GDI may batch its drawing, so the bits are read only after the flush; they belong to
            // the bitmap and are copied out before it is deleted.
            const auto* p = static_cast<const uint32_t*>(bits);
            out.assign(p, p + static_cast<size_t>(w) * h);
        }
        ::SelectObject(mem, old);
    }
    if (dib) ::DeleteObject(dib);
    if (mem) ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return out;
}

double AlikeShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Two empty captures give 0 rather than a perfect match, so failed captures never pass for a
    // still or wiped area.
    if (a.empty() || a.size() != b.size()) return 0;
    size_t alike = 0;
    for (size_t i = 0; i < a.size(); ++i) alike += Alike(a[i], b[i]) ? 1 : 0;
    return double(alike) / double(a.size());
}

std::vector<uint32_t> CaptureStill(const RECT& area, DWORD timeoutMs) {
    std::vector<uint32_t> last = CaptureArea(area), now;
    bench::WaitUntil(
        [&] {
            now = CaptureArea(area);
            // One pixel in a thousand may still change, 120 in an area of 400x300. After the swap
            // `last` holds the newest capture, which is also what a timeout returns, still or not.
            const bool still = AlikeShare(last, now) >= 0.999;
            last.swap(now);
            return still;
        },
        timeoutMs, 20);
    return last;
}

namespace {

// With WENDRICK_BENCH_LOOKS naming a folder, every learned look is written there as a PPM
// picture, to see what the bench takes for a window.
void KeepLook(const RECT& area, const std::vector<uint32_t>& pixels, const wchar_t* what) {
    // One counter serves all names, so a process never repeats a file name: look1, before2, late3.
    static int count = 0;
    wchar_t folder[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"WENDRICK_BENCH_LOOKS", folder, MAX_PATH) || pixels.empty()) return;
    const int w = area.right - area.left, h = area.bottom - area.top;
    std::string bytes = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (uint32_t p : pixels) bytes += {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
    testsupport::WriteBytes(std::wstring(folder) + L"\\" + what + std::to_wstring(++count) + L".ppm", bytes);
}

}  // namespace

void WipeArea(const RECT& area) {
    static ATOM wipeClass = 0;
    constexpr COLORREF kWipe = RGB(255, 0, 255);
    if (!wipeClass) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hbrBackground = ::CreateSolidBrush(kWipe);
        wc.lpszClassName = L"WendrickBenchWipe";
        wipeClass = ::RegisterClassW(&wc);
    }
    HWND wipe = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"WendrickBenchWipe", L"", WS_POPUP,
                                  area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    ::ShowWindow(wipe, SW_SHOWNOACTIVATE);
    // RGB() puts red in the low byte and the captured pixels have it in the third, but magenta
    // reads the same in both orders.
    const std::vector<uint32_t> wiped(static_cast<size_t>(area.right - area.left) * (area.bottom - area.top),
                                      0x00FF00FFu);
    bench::WaitUntil(
        [&] {
            // The window belongs to this thread, so its posted and paint messages are handled only
            // if they are pumped here.
            MSG m;
            while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
            return AlikeShare(CaptureArea(area), wiped) >= 0.99;
        },
        2000, 5);
    ::DestroyWindow(wipe);
}

bool ScreenLook::Learn(const RECT& where, const std::vector<uint32_t>& before) {
    area = where;
    // Cleared first, so that a timeout leaves Known() false instead of keeping an older look.
    settled.clear();
    bench::WaitUntil(
        [&] {
            std::vector<uint32_t> now = CaptureStill(area, 2000);
            // A still picture that is not yet the window is refused: 400x300 pixels need 2400
            // changed ones.
            if (!before.empty() && ChangedCount(before, now) < kLeastChangedShare * now.size()) return false;
            settled.swap(now);
            return true;
        },
        5000, 20);
    KeepLook(area, settled, L"look");
    return Known();
}

double WaitForLook(const ScreenLook& look, const std::vector<uint32_t>& before, DWORD timeoutMs) {
    if (!look.Known() || before.size() != look.settled.size()) return -1;
    std::vector<size_t> changed;
    // Only pixels that tell the look from the old picture are counted; those alike in both would
    // count as arrived before the window came.
    for (size_t i = 0; i < before.size(); ++i)
        if (!Alike(before[i], look.settled[i])) changed.push_back(i);
    if (changed.size() < kLeastChangedShare * before.size()) {
        bench::Note("screen: the window's look differs from what stood there in only " + std::to_string(changed.size()) +
                    " of " + std::to_string(before.size()) + " pixels");
        KeepLook(look.area, before, L"before");
        return -2;
    }
    const size_t needed = static_cast<size_t>(kArrivedShare * changed.size());
    double at = -1;
    std::vector<uint32_t> now;
    bench::WaitUntil(
        [&] {
            now = CaptureArea(look.area);
            if (now.size() != before.size()) return false;
            size_t arrived = 0;
            for (size_t i : changed) arrived += Alike(now[i], look.settled[i]) ? 1 : 0;
            if (arrived < needed) return false;
            at = bench::NowMs();
            return true;
        },
        timeoutMs, 1);  // a capture takes about 1 ms; back to back they would crowd the X server
    if (at < 0) {
        KeepLook(look.area, before, L"before");
        KeepLook(look.area, now, L"late");
    }
    return at;
}

}  // namespace toolbench
