// The pair floor: the least a skinned window of the tool can cost, shown by a click as the
// tool shows its windows. A click on the launcher's button makes a layered frame, drawn once
// by UpdateLayeredWindow from a bitmap made at start, and over it the content from the tool's
// own dialog template, owned by the frame, with four owner-drawn children; the content and
// the children paint by BitBlt from bitmaps made at start. WM_CLOSE to the frame destroys the
// pair. The figures of the pair (sizes, insets, scale) are the tool's own.
//   <kind> <dx> <dy> <px> <py>
//     kind: prompt, progress or feedback (which template and pair figures); the launcher
//     stands at dx,dy and the frame at px,py, so the driver keeps both off the tool's windows.
// Carries the tool's resources, its manifest among them.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "res/resource.h"
#include "skin/PairGeometry.h"
#include "skin/Scale.h"

namespace {

constexpr int kLauncherTextId = 1001;  // what the driver finds the launcher by
constexpr wchar_t kLauncherClass[] = L"WendrickBenchPairLauncher";
constexpr wchar_t kFrameClass[] = L"WendrickBenchPairFrame";
constexpr int kChildren = 4;

struct Kind {
    const char* name;
    int contentTemplate;
    skin::PairFigures figures;
};
constexpr Kind kKinds[] = {
    {"prompt", IDD_PROMPT_CHILD, skin::kPromptPair},
    {"progress", IDD_EXECUTE_PROMPT_CHILD, skin::kProgressPair},
    {"feedback", IDD_FEEDBACK_CHILD, skin::kFeedbackPair},
};

struct Premade {
    HDC frameDc = nullptr;    // 32-bit premultiplied, the frame's size
    HDC contentDc = nullptr;  // the content's size
    HDC childDc = nullptr;    // the content's size; each child takes its own part
    SIZE frame{};
    RECT content{};  // in frame coordinates
};

const Kind* g_kind = &kKinds[0];
float g_scale = 1.0f;
POINT g_frameAt{0, 0};
Premade g_premade;

HDC MemoryDcWith(HBITMAP bitmap) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SelectObject(dc, bitmap);
    return dc;
}

// Bands of colour, so no bitmap is one flat fill.
void Bands(HDC dc, SIZE size, int hue) {
    for (int y = 0; y < size.cy; y += 12) {
        HBRUSH brush = ::CreateSolidBrush(RGB((y + hue) % 256, hue, 255 - (y + hue) % 256));
        RECT band{0, y, size.cx, y + 12};
        ::FillRect(dc, &band, brush);
        ::DeleteObject(brush);
    }
}

void MakeBitmaps() {
    const skin::PairFigures& f = g_kind->figures;
    g_premade.frame = skin::FrameSize(f, g_scale);
    g_premade.content = skin::InitialContentRect(skin::MakeRect(0, 0, g_premade.frame.cx, g_premade.frame.cy),
                                                 f.insets, g_scale);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = g_premade.frame.cx;
    bi.bmiHeader.biHeight = -g_premade.frame.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP frame = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Per-pixel alpha, as the tool's frame, but opaque: on a display without a compositor a
    // translucent edge came out unlike from one show to the next, so the pair's look on the
    // screen, which times it, would not repeat.
    auto* px = static_cast<UINT32*>(bits);
    for (int y = 0; y < g_premade.frame.cy; ++y)
        for (int x = 0; x < g_premade.frame.cx; ++x) {
            const bool edge = x < 4 || y < 4 || x >= g_premade.frame.cx - 4 || y >= g_premade.frame.cy - 4;
            const UINT32 c = edge ? 0x30 : 0xE0 - (y % 32);
            px[y * g_premade.frame.cx + x] = 0xFF000000u | (c << 16) | (c << 8) | 0x90;
        }
    g_premade.frameDc = MemoryDcWith(frame);
    HDC screen = ::GetDC(nullptr);
    const SIZE content{skin::RectWidth(g_premade.content), skin::RectHeight(g_premade.content)};
    g_premade.contentDc = MemoryDcWith(::CreateCompatibleBitmap(screen, content.cx, content.cy));
    g_premade.childDc = MemoryDcWith(::CreateCompatibleBitmap(screen, content.cx, content.cy));
    ::ReleaseDC(nullptr, screen);
    Bands(g_premade.contentDc, content, 40);
    Bands(g_premade.childDc, content, 200);
}

// The template's children drawn by their owner, more up to four, all laid out inside the
// content as the tool lays out its own (a child outside the client would not be painted): the
// first as the message above, the others as buttons in a row below it.
void MakeChildrenOwnerDrawn(HWND content) {
    int n = 0;
    for (HWND c = ::GetWindow(content, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT), ++n) {
        wchar_t cls[16] = {};
        ::GetClassNameW(c, cls, 16);
        const LONG style = ::GetWindowLongW(c, GWL_STYLE);
        if (_wcsicmp(cls, L"Static") == 0) ::SetWindowLongW(c, GWL_STYLE, (style & ~SS_TYPEMASK) | SS_OWNERDRAW);
        else ::SetWindowLongW(c, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    }
    for (int i = n; i < kChildren; ++i)
        ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, 1, 1, content, nullptr,
                          ::GetModuleHandleW(nullptr), nullptr);
    const int w = skin::RectWidth(g_premade.content), h = skin::RectHeight(g_premade.content);
    const int margin = skin::Scaled(g_scale, 8), button = skin::Scaled(g_scale, 26);
    const int buttonWidth = (w - margin * kChildren) / (kChildren - 1);
    int i = 0;
    for (HWND c = ::GetWindow(content, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT), ++i) {
        if (i == 0) ::MoveWindow(c, margin, skin::Scaled(g_scale, 30), w - 2 * margin, h / 3, FALSE);
        else ::MoveWindow(c, margin + (i - 1) * (buttonWidth + margin), h - button - margin, buttonWidth, button, FALSE);
    }
}

INT_PTR CALLBACK ContentProc(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        MakeChildrenOwnerDrawn(dlg);
        return FALSE;  // no focus taken: the launcher does not activate
    case WM_ERASEBKGND:  // the paint covers the whole client
        ::SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(dlg, &ps);
        ::BitBlt(dc, 0, 0, skin::RectWidth(g_premade.content), skin::RectHeight(g_premade.content), g_premade.contentDc,
                 0, 0, SRCCOPY);
        ::EndPaint(dlg, &ps);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        POINT at{0, 0};
        ::MapWindowPoints(di->hwndItem, dlg, &at, 1);
        ::BitBlt(di->hDC, 0, 0, di->rcItem.right, di->rcItem.bottom, g_premade.childDc, at.x, at.y, SRCCOPY);
        ::SetWindowLongPtrW(dlg, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

LRESULT CALLBACK FrameProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        ::DestroyWindow(wnd);  // and the content it owns
        return 0;
    }
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return ::DefWindowProcW(wnd, msg, wp, lp);
}

void ShowPair(HWND launcher) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Neither window takes the foreground from the program under test.
    HWND frame = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, kFrameClass,
                                   L"Pair", WS_POPUP, g_frameAt.x, g_frameAt.y, g_premade.frame.cx,
                                   g_premade.frame.cy, launcher, nullptr, instance, nullptr);
    POINT origin{0, 0}, at = g_frameAt;
    SIZE size = g_premade.frame;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(frame, nullptr, &at, &size, g_premade.frameDc, &origin, 0, &blend, ULW_ALPHA);
    HWND content = ::CreateDialogParamW(instance, MAKEINTRESOURCEW(g_kind->contentTemplate), frame, ContentProc, 0);
    ::SetWindowLongW(content, GWL_EXSTYLE, ::GetWindowLongW(content, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_TOPMOST);
    const RECT& c = g_premade.content;
    ::SetWindowPos(content, HWND_TOPMOST, g_frameAt.x + c.left, g_frameAt.y + c.top, skin::RectWidth(c),
                   skin::RectHeight(c), SWP_NOACTIVATE);
    ::ShowWindow(frame, SW_SHOWNOACTIVATE);
    ::ShowWindow(content, SW_SHOWNOACTIVATE);
}

LRESULT CALLBACK LauncherProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) ShowPair(wnd);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(wnd, msg, wp, lp);
    }
}

void Register(const wchar_t* name, WNDPROC proc) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    ::RegisterClassW(&wc);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    ::SetProcessDPIAware();
    char kind[16] = {};
    int dx = 0, dy = 0;
    if (std::sscanf(::GetCommandLineA(), "%*s %15s %d %d %ld %ld", kind, &dx, &dy, &g_frameAt.x, &g_frameAt.y) != 5)
        return 2;
    for (const Kind& k : kKinds)
        if (std::strcmp(k.name, kind) == 0) g_kind = &k;
    HDC screen = ::GetDC(nullptr);
    g_scale = skin::ScaleFromDpi(::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
    MakeBitmaps();
    Register(kLauncherClass, LauncherProc);
    Register(kFrameClass, FrameProc);
    HWND launcher = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kLauncherClass, L"Pair floor",
                                      WS_POPUP | WS_BORDER, dx, dy, 200, 70, nullptr, nullptr, instance, nullptr);
    ::CreateWindowExW(0, L"Static", L"Pair floor", WS_CHILD | WS_VISIBLE, 10, 8, 180, 16, launcher,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLauncherTextId)), instance, nullptr);
    ::CreateWindowExW(0, L"Button", L"Show", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 60, 34, 80, 26, launcher,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
    ::ShowWindow(launcher, SW_SHOWNOACTIVATE);
    MSG m;
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
    return 0;
}
