// A 32-bit top-down DIB section, for pixels read straight from memory: row 0 at the top, one
// 0x00RRGGBB value a pixel.
#pragma once
#include <windows.h>

#include <vector>

namespace testsupport {

inline HBITMAP CreateTopDownDib(HDC dc, int width, int height, void** bits) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The window's client area as its DC reads it back now; `size` gets its size when given.
inline std::vector<DWORD> ClientPixels(HWND wnd, SIZE* size = nullptr) {
    RECT rc{};
    ::GetClientRect(wnd, &rc);
    if (size) *size = SIZE{rc.right, rc.bottom};
    HDC screen = ::GetDC(wnd);
    HDC mem = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = CreateTopDownDib(screen, rc.right, rc.bottom, &bits);
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, rc.right, rc.bottom, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(p, p + static_cast<size_t>(rc.right) * rc.bottom);
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    ::ReleaseDC(wnd, screen);
    return pixels;
}

}  // namespace testsupport
