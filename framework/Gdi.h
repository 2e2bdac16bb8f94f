// Owners for GDI and GDI+ objects. Every owner counts itself, so tests can prove
// that a window or control released everything it made.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <atomic>
#include <memory>

#include "framework/Unique.h"

namespace fw {

// Live GDI objects and DCs created through these owners (process-wide).
long LiveGdiOwners();
void CountGdiOwner(long delta);

// What the GDI kinds share: null is "none", and every owner counts itself.
template <class H>
struct GdiTraits : Counted {
    using Type = H;
    static Type Invalid() { return nullptr; }
    static void Track(long delta) { CountGdiOwner(delta); }
};

// GDI objects (HBITMAP, HFONT, HBRUSH, HPEN, HRGN), deleted with DeleteObject.
template <class H>
struct GdiObjectTraits : GdiTraits<H> {
    static void Close(H h) { ::DeleteObject(h); }
};

template <class H>
using GdiObject = Unique<GdiObjectTraits<H>>;

using Bitmap = GdiObject<HBITMAP>;
using Font   = GdiObject<HFONT>;
using Brush  = GdiObject<HBRUSH>;
using Pen    = GdiObject<HPEN>;

// Memory DCs, deleted with DeleteDC.
struct MemoryDCTraits : GdiTraits<HDC> {
    static void Close(HDC h) { ::DeleteDC(h); }
};

// A memory DC from CreateCompatibleDC.
class MemoryDC : public Unique<MemoryDCTraits> {
public:
    MemoryDC() = default;
    explicit MemoryDC(HDC compatibleWith) { Create(compatibleWith); }
    bool Create(HDC compatibleWith) {
        Reset(::CreateCompatibleDC(compatibleWith));
        return Valid();
    }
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
