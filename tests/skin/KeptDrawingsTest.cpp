// The process's one store of kept things: every kind counts against its one byte budget (composed
// frames and decoded pictures too), only a call from the user-interface thread may start it again,
// a window's own drawings go with Forget, and Clear empties every kind.
#include "skin/DrawingCache.h"
#include "skin/WineRestack.h"
#include "framework/Gdi.h"
#include "framework/Wine.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

using skin::Kept;
using skin::KeptDrawings;

// A square frame of `side` pixels: its bytes are side * side * 4.
constexpr int kSide = 512;
constexpr size_t kFrameBytes = static_cast<size_t>(kSide) * kSide * 4;

skin::KeptKey FrameKey(LONG_PTR n) { return skin::KeptKey{Kept::kFrame, nullptr, {n}, L""}; }

void KeepFrame(KeptDrawings& store, LONG_PTR n, bool mayStartAgain) {
    const std::vector<DWORD> pixels(static_cast<size_t>(kSide) * kSide, 0xFF000000u | static_cast<DWORD>(n));
    store.KeepPixels(FrameKey(n), pixels.data(), pixels.size(), mayStartAgain);
}

// Fills the store with frames up to its budget; the count kept.
LONG_PTR FillWithFrames(KeptDrawings& store) {
    LONG_PTR n = 0;
    while (store.Bytes() + kFrameBytes <= KeptDrawings::kBudgetBytes) KeepFrame(store, n++, false);
    return n;
}

auto Fill(COLORREF colour) {
    return [colour](HDC dc) {
        fw::Brush brush(::CreateSolidBrush(colour));
        RECT rc{0, 0, kSide, kSide};
        ::FillRect(dc, &rc, brush.Get());
    };
}

struct Screen {
    fw::WindowDC dc{nullptr};
};

}  // namespace

// What each kind adds beyond a full store, made from a thread other than the window's: not kept.
TEST(KeptDrawings, NoKindGrowsBeyondTheBudgetFromAheadOfTheShow) {
    struct Case {
        const char* kind;
        std::function<bool(KeptDrawings&, HDC)> keepOneMore;  // true: it was kept
    };
    const Case cases[] = {
        {"composed frame", [](KeptDrawings& s, HDC) {
             KeepFrame(s, 1 << 20, false);
             return s.Has(FrameKey(1 << 20));
         }},
        {"drawing made ahead", [](KeptDrawings& s, HDC dc) {
             return s.Prepare(dc, {skin::kSharedControl, 7}, L"", kSide, kSide, Fill(RGB(1, 2, 3)));
         }},
        {"decoded picture", [](KeptDrawings& s, HDC) {
             return s.KeepPicture(skin::KeptKey{Kept::kPicture, nullptr, {9}, L""}, new Gdiplus::Bitmap(kSide, kSide));
         }},
    };
    Screen screen;
    ASSERT_TRUE(screen.dc);
    for (const Case& c : cases) {
        KeptDrawings store;
        const LONG_PTR frames = FillWithFrames(store);
        ASSERT_GT(frames, 0) << c.kind;
        EXPECT_FALSE(c.keepOneMore(store, screen.dc.Get())) << c.kind << ": kept beyond the budget";
        EXPECT_LE(store.Bytes(), KeptDrawings::kBudgetBytes) << c.kind;
        // What was kept stays: a thread drawing ahead never empties the store under the window's copies.
        EXPECT_EQ(store.CountOfKind(Kept::kFrame), static_cast<size_t>(frames)) << c.kind;
    }
}

// The window's own calls start the store again when it is full, for a composed frame as for a
// drawing, so neither holds memory without end.
TEST(KeptDrawings, TheWindowsCallsStartAFullStoreAgain) {
    Screen screen;
    ASSERT_TRUE(screen.dc);
    {
        KeptDrawings store;
        FillWithFrames(store);
        KeepFrame(store, -1, true);
        EXPECT_TRUE(store.Has(FrameKey(-1)));
        EXPECT_EQ(store.CountOfKind(Kept::kFrame), 1u);
        EXPECT_EQ(store.Bytes(), kFrameBytes);
    }
    {
        KeptDrawings store;
        FillWithFrames(store);
        EXPECT_TRUE(store.Get(screen.dc.Get(), {skin::kSharedControl, 1}, L"", kSide, kSide, Fill(RGB(4, 5, 6))));
        EXPECT_EQ(store.CountOfKind(Kept::kFrame), 0u);
        EXPECT_EQ(store.Count(), 1u);
        EXPECT_LE(store.Bytes(), KeptDrawings::kBudgetBytes);
    }
}

// A window's own drawings are its alone: another owner's key never finds them, Forget drops
// only them, and they are not counted among the process's drawings.
TEST(KeptDrawings, OwnedDrawingsGoWithTheirOwner) {
    Screen screen;
    ASSERT_TRUE(screen.dc);
    KeptDrawings store;
    int mine = 0, theirs = 0;
    int draws = 0;
    auto counted = [&draws](HDC dc) {
        ++draws;
        Fill(RGB(7, 8, 9))(dc);
    };
    HBITMAP a = store.Owned(&mine, screen.dc.Get(), {1}, L"", kSide, kSide, counted);
    HBITMAP b = store.Owned(&theirs, screen.dc.Get(), {1}, L"", kSide, kSide, counted);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(store.Owned(&mine, screen.dc.Get(), {1}, L"", kSide, kSide, counted), a);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.CountOwned(&mine), 1u);
    store.Forget(&mine);
    EXPECT_EQ(store.CountOwned(&mine), 0u);
    EXPECT_EQ(store.CountOwned(&theirs), 1u);
    EXPECT_EQ(store.Bytes(), kFrameBytes);
}

// Clear empties every kind and gives back every bitmap.
TEST(KeptDrawings, ClearEmptiesEveryKind) {
    Screen screen;
    ASSERT_TRUE(screen.dc);
    const long gdiBefore = fw::LiveGdiOwners();
    KeptDrawings store;
    int owner = 0;
    KeepFrame(store, 1, true);
    ASSERT_TRUE(store.KeepPicture(skin::KeptKey{Kept::kPicture, nullptr, {2}, L""}, new Gdiplus::Bitmap(8, 8)));
    ASSERT_TRUE(store.Get(screen.dc.Get(), {skin::kSharedBackground, 3}, L"", 8, 8, Fill(RGB(1, 1, 1))));
    ASSERT_TRUE(store.Owned(&owner, screen.dc.Get(), {4}, L"", 8, 8, Fill(RGB(2, 2, 2))));
    Gdiplus::Image* clone = store.ClonePicture(skin::KeptKey{Kept::kPicture, nullptr, {2}, L""});
    EXPECT_TRUE(clone);
    delete clone;
    store.Clear();
    for (Kept kind : {Kept::kFrame, Kept::kPicture, Kept::kBackground, Kept::kOwned})
        EXPECT_EQ(store.CountOfKind(kind), 0u) << static_cast<int>(kind);
    EXPECT_EQ(store.Bytes(), 0u);
    EXPECT_EQ(fw::LiveGdiOwners(), gdiBefore);
}

namespace {

// Every byte of `bitmap` (width x height) as a copy to a 32-bit section gives it.
std::vector<uint32_t> BytesOf(HDC like, HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(info.bmiHeader), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    fw::Bitmap section(::CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    fw::MemoryDC to(like), from(like);
    if (!section || !to || !from) return {};
    {
        fw::SelectScope selectTo(to.Get(), section.Get());
        fw::SelectScope selectFrom(from.Get(), bitmap);
        ::BitBlt(to.Get(), 0, 0, width, height, from.Get(), 0, 0, SRCCOPY);
        ::GdiFlush();
    }
    const auto* p = static_cast<const uint32_t*>(bits);
    return std::vector<uint32_t>(p, p + static_cast<size_t>(width) * height);
}

// Smoothed, half-transparent shapes and text over a fill: GDI+ blends into the bitmap's pixels.
void BlendedDrawing(HDC dc, int width, int height) {
    RECT rc{0, 0, width, height};
    fw::Brush fill(::CreateSolidBrush(RGB(30, 120, 200)));
    ::FillRect(dc, &rc, fill.Get());
    Gdiplus::Graphics g(dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::SolidBrush glass(Gdiplus::Color(128, 250, 200, 10));
    g.FillEllipse(&glass, 3, 2, width - 7, height - 5);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, L"一键创建 Wi-Fi", -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

}  // namespace

// A drawing kept for the screen is copied from a section of its format, which Wine selects
// without asking the display settings as it does for a device bitmap at every copy; the section
// holds every byte the device bitmap drawn the same way holds.
TEST(KeptDrawings, AScreenDrawingIsKeptAsASectionOfTheBytesDrawnUnderTheWineFenceOnly) {
    struct Case {
        const char* name;
        bool fenceOn;
        bool section;  // kept as a section, else as the device bitmap drawn (as on Windows)
    };
    for (const Case& c : {Case{"fence on", true, true}, Case{"fence off", false, false}}) {
        skin::SetWineFenceForTests(c.fenceOn);
        Screen screen;
        ASSERT_TRUE(screen.dc);
        constexpr int kWidth = 97, kHeight = 31;
        KeptDrawings store;
        HBITMAP kept = store.Get(screen.dc.Get(), {skin::kSharedControl, 42}, L"", kWidth, kHeight,
                                 [](HDC dc) { BlendedDrawing(dc, kWidth, kHeight); });
        ASSERT_TRUE(kept) << c.name;
        DIBSECTION ds{};
        EXPECT_EQ(::GetObjectW(kept, sizeof(ds), &ds) == static_cast<int>(sizeof(ds)), c.section) << c.name;

        fw::Bitmap direct(::CreateCompatibleBitmap(screen.dc.Get(), kWidth, kHeight));
        fw::MemoryDC mem(screen.dc.Get());
        ASSERT_TRUE(direct && mem);
        {
            fw::SelectScope select(mem.Get(), direct.Get());
            BlendedDrawing(mem.Get(), kWidth, kHeight);
            ::GdiFlush();
        }
        const std::vector<uint32_t> want = BytesOf(screen.dc.Get(), direct.Get(), kWidth, kHeight);
        ASSERT_FALSE(want.empty()) << c.name;
        EXPECT_EQ(BytesOf(screen.dc.Get(), kept, kWidth, kHeight), want) << c.name;
    }
    skin::SetWineFenceForTests(fw::RunsUnderWine());
}
