// RAII owners for GDI and GDI+ objects. Every owner counts itself, so tests can prove
// that a window or control released everything it made.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <atomic>
#include <memory>

namespace fw {

// Live GDI objects and DCs created through these owners (process-wide).
long LiveGdiOwners();
void CountGdiOwner(long delta);

// A GDI object (HBITMAP, HFONT, HBRUSH, HPEN, HRGN) deleted with DeleteObject.
template <class H>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H h) { Reset(h); }
    ~GdiObject() { Reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& o) noexcept : m_h(o.m_h) { o.m_h = nullptr; }
    GdiObject& operator=(GdiObject&& o) noexcept {
        if (this != &o) { Reset(); m_h = o.m_h; o.m_h = nullptr; }
        return *this;
    }
    H Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    void Reset(H h = nullptr) {
        if (m_h) { ::DeleteObject(m_h); CountGdiOwner(-1); }
        m_h = h;
        if (m_h) CountGdiOwner(+1);
    }

private:
    H m_h = nullptr;
};

using Bitmap = GdiObject<HBITMAP>;
using Font   = GdiObject<HFONT>;
using Brush  = GdiObject<HBRUSH>;
using Pen    = GdiObject<HPEN>;

// A memory DC from CreateCompatibleDC, deleted with DeleteDC.
class MemoryDC {
public:
    MemoryDC() = default;
    explicit MemoryDC(HDC compatibleWith) { Create(compatibleWith); }
    ~MemoryDC() { Reset(); }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    bool Create(HDC compatibleWith) {
        Reset();
        m_h = ::CreateCompatibleDC(compatibleWith);
        if (m_h) CountGdiOwner(+1);
        return m_h != nullptr;
    }
    HDC Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    void Reset() {
        if (m_h) { ::DeleteDC(m_h); CountGdiOwner(-1); }
        m_h = nullptr;
    }

private:
    HDC m_h = nullptr;
};

// A window's DC from GetDC (hwnd may be null: the screen), released with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : m_hwnd(hwnd), m_h(::GetDC(hwnd)) { if (m_h) CountGdiOwner(+1); }
    ~WindowDC() { if (m_h) { ::ReleaseDC(m_hwnd, m_h); CountGdiOwner(-1); } }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }

private:
    HWND m_hwnd;
    HDC m_h;
};

// BeginPaint / EndPaint.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) : m_hwnd(hwnd) { m_h = ::BeginPaint(hwnd, &m_ps); }
    ~PaintDC() { ::EndPaint(m_hwnd, &m_ps); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC Get() const { return m_h; }
    const PAINTSTRUCT& Info() const { return m_ps; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_h = nullptr;
};

// Selects an object into a DC and selects the previous one back at scope end.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(dc && obj ? ::SelectObject(dc, obj) : nullptr) {}
    ~SelectScope() { if (m_old) ::SelectObject(m_dc, m_old); }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Live Gdiplus::Image objects held by ImagePtr owners.
long LiveImages();
void CountImage(long delta);

// Deletes a Gdiplus::Image (the wrapper's own operator delete disposes the native image).
struct ImageDeleter {
    void operator()(Gdiplus::Image* p) const {
        if (p) { delete p; CountImage(-1); }
    }
};

// A Gdiplus::Image owned on the heap; null means "not loaded".
using ImagePtr = std::unique_ptr<Gdiplus::Image, ImageDeleter>;

// Takes ownership of an image made with new (counted until it is deleted).
inline ImagePtr AdoptImage(Gdiplus::Image* p) {
    if (p) CountImage(+1);
    return ImagePtr(p);
}

// GDI+ start-up and shut-down for a scope (the application, or a test).
class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool Started() const { return m_ok; }

private:
    ULONG_PTR m_token = 0;
    bool m_ok = false;
};

}  // namespace fw
