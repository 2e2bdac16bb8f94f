/*
 * Keeps two process-wide atomic counts that owners adjust by a signed delta, and ties GDI+
 * start-up and shutdown to an object's lifetime.
 */
#include "framework/Gdi.h"

namespace fw {

namespace {
std::atomic<long> g_gdiOwners{0};
std::atomic<long> g_images{0};
}  // namespace

long LiveGdiOwners() { return g_gdiOwners.load(); }
void CountGdiOwner(long delta) { g_gdiOwners += delta; }
long LiveImages() { return g_images.load(); }
void CountImage(long delta) { g_images += delta; }

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    m_ok = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
}

GdiplusSession::~GdiplusSession() {
    // After a failed start-up there is no session to end.
    if (m_ok) Gdiplus::GdiplusShutdown(m_token);
}

}  // namespace fw
