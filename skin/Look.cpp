/*
 * Maps window handles back to the kit's controls and searches a parent's descendants, nested ones
 * included, for one whose SetLook never ran.
 */
#include "skin/Look.h"
#include "framework/Window.h"

skin::LookedControl* skin::DrawnControlOf(HWND window) {
    return dynamic_cast<LookedControl*>(CWindow::FromHandle(window));
}

namespace {

BOOL CALLBACK FindWithoutLook(HWND child, LPARAM param) {
    const skin::LookedControl* control = skin::DrawnControlOf(child);
    if (!control || control->HasLook()) return TRUE;
    *reinterpret_cast<HWND*>(param) = child;
    // FALSE ends the enumeration, so the first match stays in the caller's variable.
    return FALSE;
}

}  // namespace

HWND skin::FirstDrawnChildWithoutLook(HWND parent) {
    HWND found = nullptr;
    if (parent) ::EnumChildWindows(parent, FindWithoutLook, reinterpret_cast<LPARAM>(&found));
    return found;
}
