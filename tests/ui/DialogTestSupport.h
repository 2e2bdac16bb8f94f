// Helpers for driving real skinned pairs from inside their modal loops.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <vector>
#include "framework/Dialog.h"

namespace dialogtest {

// Steps that run one after another on the test thread, from thread timers that the modal
// loop of the dialog under test dispatches. Each step runs `delayMs` after the previous one.
class Script {
public:
    Script& Then(UINT delayMs, std::function<void()> step);
    // Ends `dialog` with `result` (and fails the test) if it is still open after `timeoutMs`,
    // so a failing test cannot hang.
    Script& Guard(CDialog& dialog, UINT timeoutMs = 8000, INT_PTR result = -2);
    void Start();
    ~Script();
    bool Finished() const { return m_next >= m_steps.size(); }
    bool GuardFired() const { return m_guardFired; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
    void ArmNext();

    struct Step {
        UINT delayMs;
        std::function<void()> run;
    };
    std::vector<Step> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
    UINT_PTR m_guardTimer = 0;
    CDialog* m_guardDialog = nullptr;
    UINT m_guardMs = 0;
    INT_PTR m_guardResult = -2;
    bool m_guardFired = false;
};

// Clicks a push button as the mouse would (BM_CLICK: button down and up, then BN_CLICKED).
inline void Click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }

// Pixels of a window's client area, top-down rows of 0x00RRGGBB.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
// The dialog as it paints itself into a memory DC of ours: its background (WM_ERASEBKGND),
// then each visible control at its place (WM_PRINTCLIENT).
Pixels RenderDialog(HWND dialog);

RECT ScreenRect(HWND hwnd);
// A child's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child);

}  // namespace dialogtest
