/*
 * Drives a dialog from inside its own modal loop and captures what it paints. Script arms one step
 * timer at a time: the modal loop dispatches it, OnTimer runs the step and then arms the next,
 * while an optional guard timer runs alongside. Start must be called on the dialog's thread before
 * the modal loop takes over. RenderDialog works apart from this and returns a window's pixels from
 * a memory bitmap.
 */
#include "DialogTestSupport.h"
#include <gtest/gtest.h>
#include <cstring>
#include <map>

#include "framework/Gdi.h"
#include "tests/support/Dib.h"

namespace dialogtest {

namespace {

// Maps live timer ids to their scripts, because the callback receives only the id.
std::map<UINT_PTR, Script*>& Timers() {
    static std::map<UINT_PTR, Script*> timers;
    return timers;
}

}  // namespace

Script& Script::Then(UINT delayMs, std::function<void()> step) {
    m_steps.push_back({delayMs, std::move(step)});
    return *this;
}

Script& Script::Guard(CDialog& dialog, UINT timeoutMs, INT_PTR result) {
    m_guardDialog = &dialog;
    m_guardMs = timeoutMs;
    m_guardResult = result;
    return *this;
}

void Script::Start() {
    if (m_guardDialog) {
        // Without a window the system ignores the 0 and picks an id, so the returned value is the
        // key. The guard's time counts from Start and covers the whole script.
        m_guardTimer = ::SetTimer(nullptr, 0, m_guardMs, &Script::OnTimer);
        Timers()[m_guardTimer] = this;
    }
    ArmNext();
}

Script::~Script() {
    // Unregistering matters as much as killing: a timer message already queued survives KillTimer,
    // and OnTimer drops it when the id is not in the map.
    for (UINT_PTR t : {m_timer, m_guardTimer}) {
        if (!t) continue;
        ::KillTimer(nullptr, t);
        Timers().erase(t);
    }
}

void Script::ArmNext() {
    if (m_next >= m_steps.size()) return;
    m_timer = ::SetTimer(nullptr, 0, m_steps[m_next].delayMs ? m_steps[m_next].delayMs : 1, &Script::OnTimer);
    Timers()[m_timer] = this;
}

void CALLBACK Script::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = Timers().find(id);
    ::KillTimer(nullptr, id);
    if (it == Timers().end()) return;
    Script* self = it->second;
    Timers().erase(it);
    if (id == self->m_guardTimer) {
        self->m_guardTimer = 0;
        // A dialog that has already closed makes the guard end quietly, without a failure.
        if (self->m_guardDialog->IsWindow()) {
            self->m_guardFired = true;
            ADD_FAILURE() << "dialog still open after " << self->m_guardMs << " ms";
            self->m_guardDialog->EndDialog(self->m_guardResult);
        }
        return;
    }
    self->m_timer = 0;
    // The index moves on before the step runs, so Finished() is already true during the last step.
    // A step must not call Then, as growing m_steps could move the function being run.
    Step& step = self->m_steps[self->m_next++];
    step.run();
    self->ArmNext();
}

RECT ScreenRect(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return rc;
}

RECT RectInParent(HWND child) {
    RECT rc = ScreenRect(child);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

Pixels RenderDialog(HWND dialog) {
    Pixels out;
    RECT client{};
    ::GetClientRect(dialog, &client);
    // An empty client area, like a failed bitmap below, gives a Pixels of size 0 by 0.
    if (client.right <= 0 || client.bottom <= 0) return out;
    fw::WindowDC screen(nullptr);
    fw::MemoryDC mem(screen.Get());
    void* bits = nullptr;
    fw::Bitmap dib(testsupport::CreateTopDownDib(screen.Get(), client.right, client.bottom, &bits));
    if (!mem || !dib || !bits) return out;
    {
        // Inside this block the viewport origin is moved to each child's corner, so a child at
        // (20, 30) can paint from its own (0, 0). GDI batches its drawing, so the flush must come
        // before the bits are read.
        fw::SelectScope select(mem.Get(), dib.Get());
        ::SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.Get()), 0);
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child)) continue;
            const RECT rc = RectInParent(child);
            POINT old{};
            ::SetViewportOrgEx(mem.Get(), rc.left, rc.top, &old);
            ::SendMessageW(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.Get()), PRF_CLIENT | PRF_ERASEBKGND);
            ::SetViewportOrgEx(mem.Get(), old.x, old.y, nullptr);
        }
        ::GdiFlush();
    }
    out.width = client.right;
    out.height = client.bottom;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height);
    std::memcpy(out.rgb.data(), bits, out.rgb.size() * sizeof(uint32_t));
    // GDI does not keep the top byte meaningful. Clearing it turns 0xFF112233 into 0x00112233, so
    // comparisons see colour only.
    for (uint32_t& p : out.rgb) p &= 0x00FFFFFF;
    return out;
}

}  // namespace dialogtest
