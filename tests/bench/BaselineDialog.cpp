// Baseline program of the benchmarks: shows one dialog and nothing else. It carries the tool's
// manifest (BaselineDialog.rc), so start-up figures compare like with like.
//   (no arguments)  the dialog as the system paints it: the start-up baseline.
//   blit <w> <h>    the dialog's client resized to w x h, painted by one BitBlt of a bitmap
//                   of that size made once: the repaint baseline.
//   click <w> <h> [<dx> <dy> <px> <py>]
//                   a click on the dialog's button shows a plain pop-up of w x h (white, no
//                   children), closed by WM_CLOSE: the baseline of a window shown by a click.
//                   The dialog stands at dx,dy and the pop-up at px,py (default: both centred),
//                   so the driver can keep them off the windows of the program under test.
//   pictures        before the dialog, decodes the 7 PNG pictures the tool's first paint shows
//                   (from PNG files in the working folder) and draws each once through GDI+:
//                   the floor of a start-up that paints PNG pictures (with the libraries only).
// Built twice: with WENDRICK_BENCH_TOOL_LIBS it also starts what the tool starts before its
// first window (the libraries it imports, GDI+, the common controls of its manifest), to
// tell the cost of those from the cost of the tool's own work.
#include <windows.h>

#include <cstdio>
#include <cstring>

#ifdef WENDRICK_BENCH_TOOL_LIBS
#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>
#include <oleauto.h>
#include <shlobj.h>
#endif

namespace {

constexpr int kDialogId = 100;

struct Blit {
    int width = 0;
    int height = 0;
    HDC mem = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

Blit g_blit;
SIZE g_plain{};  // click mode: the size of the pop-up a click shows
POINT g_dialogAt{-1, -1}, g_plainAt{-1, -1};  // click mode: where they stand, when given
constexpr wchar_t kPlainClass[] = L"WendrickBenchPlain";

LRESULT CALLBACK PlainProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        ::DestroyWindow(wnd);
        return 0;
    }
    return ::DefWindowProcW(wnd, msg, wp, lp);
}

void ShowPlainWindow(HWND owner) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kPlainClass;
        registered = ::RegisterClassW(&wc) != 0;
    }
    int x = (::GetSystemMetrics(SM_CXSCREEN) - g_plain.cx) / 2;
    int y = (::GetSystemMetrics(SM_CYSCREEN) - g_plain.cy) / 2;
    if (g_plainAt.x >= 0) {
        x = g_plainAt.x;
        y = g_plainAt.y;
    }
    // Neither this nor the dialog takes the foreground from the program under test.
    HWND plain = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, kPlainClass, L"Plain", WS_POPUP, x, y, g_plain.cx,
                                   g_plain.cy, owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::ShowWindow(plain, SW_SHOWNOACTIVATE);
}

void MakeBitmap(HWND dlg) {
    HDC screen = ::GetDC(dlg);
    g_blit.mem = ::CreateCompatibleDC(screen);
    g_blit.bitmap = ::CreateCompatibleBitmap(screen, g_blit.width, g_blit.height);
    ::ReleaseDC(dlg, screen);
    g_blit.old = ::SelectObject(g_blit.mem, g_blit.bitmap);
    // Bands of colour, so the bitmap is not one flat fill.
    for (int y = 0; y < g_blit.height; y += 16) {
        HBRUSH brush = ::CreateSolidBrush(RGB(y % 256, 128, 255 - y % 256));
        RECT band = {0, y, g_blit.width, y + 16};
        ::FillRect(g_blit.mem, &band, brush);
        ::DeleteObject(brush);
    }
}

void FreeBitmap() {
    if (!g_blit.mem) return;
    ::SelectObject(g_blit.mem, g_blit.old);
    ::DeleteObject(g_blit.bitmap);
    ::DeleteDC(g_blit.mem);
    g_blit.mem = nullptr;
}

void ResizeClient(HWND dlg, int width, int height) {
    RECT rc = {0, 0, width, height};
    ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongW(dlg, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(dlg, GWL_EXSTYLE)));
    ::SetWindowPos(dlg, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        if (g_plain.cx > 0)
            ::SetWindowLongW(dlg, GWL_EXSTYLE, ::GetWindowLongW(dlg, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
        if (g_dialogAt.x >= 0)
            ::SetWindowPos(dlg, nullptr, g_dialogAt.x, g_dialogAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (g_blit.width > 0) {
            // Hidden children are not painted: the repaint is the one BitBlt.
            for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) ::ShowWindow(c, SW_HIDE);
            ResizeClient(dlg, g_blit.width, g_blit.height);
            MakeBitmap(dlg);
        }
        return TRUE;
    case WM_ERASEBKGND:
        if (g_blit.width == 0) return FALSE;
        ::SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_PAINT: {
        if (g_blit.width == 0) return FALSE;
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(dlg, &ps);
        ::BitBlt(dc, 0, 0, g_blit.width, g_blit.height, g_blit.mem, 0, 0, SRCCOPY);
        ::EndPaint(dlg, &ps);
        return TRUE;
    }
    case WM_COMMAND:
        if (g_plain.cx > 0 && LOWORD(wp) == IDOK) {
            ShowPlainWindow(dlg);
            return TRUE;
        }
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) ::EndDialog(dlg, LOWORD(wp));
        return TRUE;
    default:
        return FALSE;
    }
}

#ifdef WENDRICK_BENCH_TOOL_LIBS
// The 7 pictures the tool's first paint shows, in its order (frame, background, then the
// controls), as files the bench lays out beside the working folder.
void DecodeAndDrawPictures() {
    const wchar_t* files[] = {L"138.png", L"139.png", L"140.png", L"141.png", L"145.png", L"151.png", L"159.png"};
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    for (const wchar_t* file : files) {
        Gdiplus::Image* image = Gdiplus::Image::FromFile(file);
        if (!image) continue;
        {
            Gdiplus::Graphics g(mem);
            g.DrawImage(image, 0, 0, 64, 64);
        }
        delete image;
    }
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
}
#endif

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // "blit <w> <h>" after the program's name; no shell library for so little.
    int w = 0, h = 0;
    if (std::sscanf(::GetCommandLineA(), "%*s blit %d %d", &w, &h) == 2 && w > 0 && h > 0) {
        ::SetProcessDPIAware();
        g_blit.width = w;
        g_blit.height = h;
    }
    int dx = -1, dy = -1, px = -1, py = -1;
    const int clickArgs = std::sscanf(::GetCommandLineA(), "%*s click %d %d %d %d %d %d", &w, &h, &dx, &dy, &px, &py);
    if (clickArgs >= 2 && w > 0 && h > 0) {
        ::SetProcessDPIAware();
        g_plain = SIZE{w, h};
        if (clickArgs == 6 && dx >= 0 && dy >= 0 && px >= 0 && py >= 0) {
            g_dialogAt = POINT{dx, dy};
            g_plainAt = POINT{px, py};
        }
    }
#ifdef WENDRICK_BENCH_TOOL_LIBS
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);
    // One call into each of the other libraries the tool imports.
    ::SysFreeString(::SysAllocString(L"x"));
    IStream* stream = nullptr;
    if (SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream)) && stream) stream->Release();
    wchar_t common[MAX_PATH] = {};
    ::SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_APPDATA, FALSE);
    if (std::strstr(::GetCommandLineA(), " pictures")) DecodeAndDrawPictures();
#endif
    const INT_PTR result = ::DialogBoxParamW(instance, MAKEINTRESOURCEW(kDialogId), nullptr, DialogProc, 0);
    FreeBitmap();
#ifdef WENDRICK_BENCH_TOOL_LIBS
    Gdiplus::GdiplusShutdown(gdiplusToken);
#endif
    return static_cast<int>(result);
}
