// A window timed by its pixels on the screen: Wine shows a window only when its thread waits,
// so the window's state says it is there before the X server's image shows it. A look is a
// rectangle of the screen and its settled pixels; a window has arrived once the pixels where
// its look differs from what stood there before the click show its look.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

namespace toolbench {

// The screen's pixels of `area` as the X server holds them (the screen DC reads them back).
std::vector<uint32_t> CaptureArea(const RECT& area);
// The share of pixels alike within 8 in each channel; 0 when the sizes differ.
double AlikeShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
// The area's pixels once two captures in a row are alike (at most timeoutMs): no paint under way.
std::vector<uint32_t> CaptureStill(const RECT& area, DWORD timeoutMs);

// Covers the area with a window of our own in one colour until the screen shows it, then
// destroys it: the X server keeps a killed program's last pixels where nothing paints, so a
// program started again in the same place would already seem to be there.
void WipeArea(const RECT& area);

struct ScreenLook {
    RECT area{};
    std::vector<uint32_t> settled;

    bool Known() const { return !settled.empty(); }
    // The area's look from now, once it stands still and, when `before` (a capture of the same
    // area made before the window came) is given, differs from it (at most 5 s).
    bool Learn(const RECT& where, const std::vector<uint32_t>& before = {});
};

// The share of the settled look's changed pixels a capture must show to count as arrived: the
// waiting window's dots move, and the text's edges may land a little apart.
constexpr double kArrivedShare = 0.95;

// The clock at the end of the first capture that shows `look` where it differs from `before`
// (a capture of the same area made before the click); negative after timeoutMs, or when the
// two differ in too few pixels to tell (then a note says so).
double WaitForLook(const ScreenLook& look, const std::vector<uint32_t>& before, DWORD timeoutMs);

}  // namespace toolbench
