// Every picture of the tool, loaded twice, draws exactly like a fresh decode of its bytes:
// the loader decodes each picture once and hands out copies, which must lose nothing (format,
// alpha, resolution) for the opaque and the translucent pictures alike.
#include "framework/Gdi.h"
#include "framework/Window.h"
#include "skin/PngResource.h"
#include "tests/support/Dib.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The picture stretched to 1.5 times its size over a grey 32-bit DIB, as its pixels.
std::vector<uint32_t> Drawn(Gdiplus::Image* image) {
    const int w = static_cast<int>(image->GetWidth()) * 3 / 2, h = static_cast<int>(image->GetHeight()) * 3 / 2;
    void* bits = nullptr;
    fw::WindowDC screen(nullptr);
    fw::MemoryDC mem(screen.Get());
    fw::Bitmap dib(testsupport::CreateTopDownDib(screen.Get(), w, h, &bits));
    if (!mem || !dib) return {};
    fw::SelectScope select(mem.Get(), dib.Get());
    fw::Brush grey(::CreateSolidBrush(RGB(128, 128, 128)));
    RECT rc{0, 0, w, h};
    ::FillRect(mem.Get(), &rc, grey.Get());
    skin::DrawImageStretched(mem.Get(), image, rc, true);
    ::GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    return std::vector<uint32_t>(p, p + static_cast<size_t>(w) * h);
}

}  // namespace

TEST(PictureCopies, DrawLikeAFreshDecodeForEveryPicture) {
    const long imagesBefore = fw::LiveImages();
    int pictures = 0;
    for (UINT id = 100; id < 300; ++id) {
        fw::ImagePtr reference = skin::DecodePngResource(id);
        if (!reference) continue;
        ++pictures;
        ASSERT_EQ(reference->GetLastStatus(), Gdiplus::Ok) << id;
        const std::vector<uint32_t> expected = Drawn(reference.get());
        fw::ImagePtr first, second;
        ASSERT_TRUE(LoadPngResource(&first, id)) << id;
        ASSERT_TRUE(LoadPngResource(&second, id)) << id;
        for (Gdiplus::Image* copy : {first.get(), second.get()}) {
            ASSERT_TRUE(copy) << id;
            EXPECT_EQ(copy->GetPixelFormat(), reference->GetPixelFormat()) << id;
            EXPECT_EQ(copy->GetHorizontalResolution(), reference->GetHorizontalResolution()) << id;
            EXPECT_EQ(copy->GetVerticalResolution(), reference->GetVerticalResolution()) << id;
            EXPECT_TRUE(Drawn(copy) == expected) << id;
        }
    }
    EXPECT_GT(pictures, 50);  // the tool's pictures were found at all
    EXPECT_EQ(fw::LiveImages(), imagesBefore);
}
