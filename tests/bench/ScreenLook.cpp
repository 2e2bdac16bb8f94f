#include "tests/bench/ScreenLook.h"

#include <cstdlib>
#include <string>

#include "tests/bench/BenchDriver.h"
#include "tests/support/Dib.h"
#include "tests/support/TestSupport.h"

namespace toolbench {

namespace {

bool Alike(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
    return true;
}

// Fewer changed pixels than this share of the area cannot tell the window from what was there.
constexpr double kLeastChangedShare = 0.02;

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
void KeepLook(const ScreenLook& look) {
    static int count = 0;
    wchar_t folder[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"WENDRICK_BENCH_LOOKS", folder, MAX_PATH) || look.settled.empty()) return;
    const int w = look.area.right - look.area.left, h = look.area.bottom - look.area.top;
    std::string bytes = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (uint32_t p : look.settled) bytes += {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
    testsupport::WriteBytes(std::wstring(folder) + L"\\look" + std::to_wstring(++count) + L".ppm", bytes);
}

}  // namespace

bool ScreenLook::Learn(const RECT& where) {
    area = where;
    settled = CaptureStill(area, 2000);
    KeepLook(*this);
    return Known();
}

double WaitForLook(const ScreenLook& look, const std::vector<uint32_t>& before, DWORD timeoutMs) {
    if (!look.Known() || before.size() != look.settled.size()) return -1;
    std::vector<size_t> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (!Alike(before[i], look.settled[i])) changed.push_back(i);
    if (changed.size() < kLeastChangedShare * before.size()) {
        bench::Note("screen: the window's look differs from what stood there in only " + std::to_string(changed.size()) +
                    " of " + std::to_string(before.size()) + " pixels");
        return -2;
    }
    const size_t needed = static_cast<size_t>(kArrivedShare * changed.size());
    double at = -1;
    bench::WaitUntil(
        [&] {
            const std::vector<uint32_t> now = CaptureArea(look.area);
            if (now.size() != before.size()) return false;
            size_t arrived = 0;
            for (size_t i : changed) arrived += Alike(now[i], look.settled[i]) ? 1 : 0;
            if (arrived < needed) return false;
            at = bench::NowMs();
            return true;
        },
        timeoutMs, 0);
    return at;
}

}  // namespace toolbench
