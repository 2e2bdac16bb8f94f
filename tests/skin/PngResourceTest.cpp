// Picture loading, the drawing recipes and the font helpers.
#include "skin/PngResource.h"
#include "tests/skin/SkinTestSupport.h"
#include "framework/Window.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace skintest;

TEST(LoadPngResource, LoadsAPicture) {
    fw::ImagePtr image;
    ASSERT_TRUE(LoadPngResource(&image, IDT_BTN_NORMAL));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(image->GetWidth(), 26u);
    EXPECT_EQ(image->GetHeight(), 34u);
}

// The failure contract: the call returns false and the pointer keeps what it had. An empty pointer
// stays empty, and a filled one still holds the very same object, so a failed reload never costs a
// caller the picture it already shows.
TEST(LoadPngResource, MissingOrWrongTypeLeavesPointerUntouched) {
    for (UINT id : {static_cast<UINT>(IDT_MISSING), static_cast<UINT>(IDT_PNG_AS_RCDATA)}) {
        fw::ImagePtr empty;
        EXPECT_FALSE(LoadPngResource(&empty, id)) << id;
        EXPECT_FALSE(empty) << id;
        // A real picture is loaded first, so that an accidental reset or replacement shows up as a
        // changed address.
        fw::ImagePtr held;
        ASSERT_TRUE(LoadPngResource(&held, IDT_BK));
        Gdiplus::Image* before = held.get();
        EXPECT_FALSE(LoadPngResource(&held, id)) << id;
        EXPECT_EQ(held.get(), before) << id;
    }
}

// A true result means only that an image object was handed over, not that its bytes could be
// decoded. Callers may draw such an image without checking it: both recipes must leave the canvas
// as it was.
TEST(LoadPngResource, JunkBytesGiveAnImageThatDrawsNothing) {
    fw::ImagePtr junk;
    ASSERT_TRUE(LoadPngResource(&junk, IDT_JUNK));
    ASSERT_TRUE(junk);
    Canvas canvas(20, 20, RGB(10, 20, 30));
    skin::DrawImageStretched(canvas.dc(), junk.get(), {0, 0, 20, 20}, true);
    skin::DrawImageRegion(canvas.dc(), junk.get(), {0, 0, 5, 5}, {0, 0, 20, 20}, false);
    EXPECT_EQ(canvas.Count([](COLORREF c) { return c != RGB(10, 20, 30); }), 0);
}

// The second load is the one examined, since a repeated request must not turn into false or null
// after the first failed decode. It also has to be a separate object, so that each holder can
// release its own.
TEST(LoadPngResource, JunkGivesTrueAndADrawNothingImageEveryTime) {
    fw::ImagePtr first, second;
    ASSERT_TRUE(LoadPngResource(&first, IDT_JUNK));
    ASSERT_TRUE(LoadPngResource(&second, IDT_JUNK));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(second->GetLastStatus(), Gdiplus::Ok);
    Canvas canvas(20, 20, RGB(10, 20, 30));
    skin::DrawImageStretched(canvas.dc(), second.get(), {0, 0, 20, 20}, true);
    EXPECT_EQ(canvas.Count([](COLORREF c) { return c != RGB(10, 20, 30); }), 0);
}

namespace {

// The whole picture at its own size over a grey canvas (alpha shows as a blend).
std::unique_ptr<Canvas> Drawn(Gdiplus::Image* image) {
    // The canvas has the picture's own pixel size, so nothing is scaled. The grey fill is the same
    // on each call, which lets two drawings be compared pixel by pixel even where the pictures are
    // transparent.
    auto canvas = std::make_unique<Canvas>(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()), kGrey);
    skin::DrawImageStretched(canvas->dc(), image, {0, 0, canvas->width(), canvas->height()}, false);
    return canvas;
}

// The format and resolution are compared besides the pixels because a copy can look right and
// still have lost them. A failed ASSERT leaves only this helper, so the calling test runs on.
void ExpectLike(Gdiplus::Image* image, Gdiplus::Image* reference, UINT id) {
    ASSERT_TRUE(image) << id;
    EXPECT_EQ(image->GetLastStatus(), Gdiplus::Ok) << id;
    EXPECT_EQ(image->GetWidth(), reference->GetWidth()) << id;
    EXPECT_EQ(image->GetHeight(), reference->GetHeight()) << id;
    EXPECT_EQ(image->GetPixelFormat(), reference->GetPixelFormat()) << id;
    EXPECT_EQ(image->GetHorizontalResolution(), reference->GetHorizontalResolution()) << id;
    EXPECT_TRUE(Drawn(image)->SameAs(*Drawn(reference))) << id;
}

}  // namespace

// Every load gives its own image, like a fresh decode, that changes and goes on its own.
TEST(LoadPngResource, EachLoadGivesAnIndependentCopy) {
    for (UINT id : {static_cast<UINT>(IDT_BK), static_cast<UINT>(IDT_STRIP), static_cast<UINT>(IDT_CLEAR),
                    static_cast<UINT>(IDT_BTN_NORMAL)}) {
        // Taken anew for each id, so the counts below are differences and do not depend on images
        // alive elsewhere.
        const long imagesBefore = fw::LiveImages();
        // Decoded directly, without LoadPngResource, to have something independent to compare the
        // loaded copies with.
        fw::ImagePtr reference = skin::DecodePngResource(id);
        ASSERT_TRUE(reference) << id;
        fw::ImagePtr a, b;
        ASSERT_TRUE(LoadPngResource(&a, id));
        ASSERT_TRUE(LoadPngResource(&b, id));
        EXPECT_NE(a.get(), b.get()) << id;
        // Three more than before: the reference, a and b.
        EXPECT_EQ(fw::LiveImages(), imagesBefore + 3) << id;
        ExpectLike(a.get(), reference.get(), id);
        ExpectLike(b.get(), reference.get(), id);
        {
            // Paint over one of them: the other, and later loads, keep the picture.
            Gdiplus::Graphics g(a.get());
            ASSERT_EQ(g.GetLastStatus(), Gdiplus::Ok) << id;
            Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
            g.FillRectangle(&red, 0, 0, static_cast<INT>(a->GetWidth()), static_cast<INT>(a->GetHeight()));
        }
        EXPECT_TRUE(Near(Drawn(a.get())->At(0, 0), kRed)) << id;
        ExpectLike(b.get(), reference.get(), id);
        // The painted image is gone before the next load, so c can neither share its pixels nor
        // depend on its lifetime.
        a.reset();
        fw::ImagePtr c;
        ASSERT_TRUE(LoadPngResource(&c, id));
        ExpectLike(c.get(), reference.get(), id);
        ExpectLike(b.get(), reference.get(), id);
        // Each holder has to let go before the count can return to its starting value; a was
        // released earlier.
        b.reset();
        c.reset();
        reference.reset();
        EXPECT_EQ(fw::LiveImages(), imagesBefore) << id;  // the kept copies count as no one's
    }
}

TEST(DrawImage, RegionIsStretchedToFillTheDestination) {
    fw::ImagePtr bk;
    ASSERT_TRUE(LoadPngResource(&bk, IDT_BK));
    // The 10 x 10 orange square stretched over 30 x 30 (larger) and 6 x 6 (smaller).
    for (int size : {30, 6}) {
        Canvas canvas(40, 40, kWhite);
        // Both rectangles are given by their edges, not by width and height: {10, 10, 20, 20} is
        // 10 pixels wide, and for size 30 the destination {2, 2, 32, 32} is 30 wide.
        skin::DrawImageRegion(canvas.dc(), bk.get(), {10, 10, 20, 20}, {2, 2, 2 + size, 2 + size}, true);
        // Covered exactly the destination; the default interpolation blends only the
        // outermost pixels with the picture's neighbouring pixels.
        RECT box{};
        // (The renderer may leave the first row and column uncovered.)
        canvas.Count([](COLORREF c) { return c != kWhite; }, &box);
        EXPECT_NEAR(box.left, 2, 1);
        EXPECT_NEAR(box.top, 2, 1);
        EXPECT_NEAR(box.right, 2 + size, 1);
        EXPECT_NEAR(box.bottom, 2 + size, 1);
        // Stays two pixels inside the destination, away from the blended border. For size 30 it
        // covers 2 to 31 and 4 to 29 is checked; for size 6 it covers 2 to 7 and only 4 and 5 are
        // checked.
        for (int y = 4; y < size; ++y)
            for (int x = 4; x < size; ++x) EXPECT_TRUE(Near(canvas.At(x, y), kOrange, 8)) << size << ": " << x << "," << y;
    }
    // The whole picture is doubled here, so canvas coordinates halve to picture coordinates: 30
    // falls on 15, inside the orange square, while 5 and 75 fall on 2 and 37, outside it.
    Canvas whole(80, 80, kWhite);
    skin::DrawImageStretched(whole.dc(), bk.get(), {0, 0, 80, 80}, true);
    EXPECT_TRUE(Near(whole.At(30, 30), kOrange));  // picture (15, 15)
    EXPECT_TRUE(Near(whole.At(5, 5), kPurple));
    EXPECT_TRUE(Near(whole.At(75, 75), kPurple));
}

namespace {

// A static window with or without a font of its own.
struct FontWindow {
    // WM_SETFONT does not hand over ownership, so the caller's font must outlive this window; the
    // tests declare the font first for that reason. With a null font nothing is sent and
    // WM_GETFONT keeps answering 0.
    explicit FontWindow(HFONT font) {
        hwnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
        if (font) ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ~FontWindow() { ::DestroyWindow(hwnd); }
    HWND hwnd;
};

// The structure starts zeroed, so a handle that GetObjectW rejects gives an all-zero description.
LOGFONTW Describe(HFONT font) {
    LOGFONTW lf{};
    ::GetObjectW(font, sizeof(lf), &lf);
    return lf;
}

// Underline, strike-out, rotation and the precision fields are not compared, so fonts that differ
// only there count as the same.
bool SameLogFont(const LOGFONTW& a, const LOGFONTW& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfCharSet == b.lfCharSet && a.lfQuality == b.lfQuality &&
           a.lfPitchAndFamily == b.lfPitchAndFamily && wcscmp(a.lfFaceName, b.lfFaceName) == 0;
}

// The character height (cell height without internal leading) the font maps to.
int CharHeight(HFONT font) {
    // The metrics describe the font the system really selected, while LOGFONTW holds only the
    // request. A negative lfHeight asks for just this character height, which makes the result
    // comparable between two such fonts.
    fw::WindowDC screen(nullptr);
    fw::SelectScope select(screen.Get(), font);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(screen.Get(), &tm);
    return tm.tmHeight - tm.tmInternalLeading;
}

}  // namespace

TEST(CreateWindowFont, DeltaZeroCopiesAndDeltaChangesSizeAndWeight) {
    // A scalable face, so that the mapped size follows lfHeight.
    fw::Font base(::CreateFontW(-13, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"DejaVu Sans"));
    FontWindow window(base.Get());

    fw::Font copy;
    // With delta 0 the font is cloned as it is and the weight argument has no effect: 700 is
    // passed, yet the copy must match the base, whose weight is 400.
    CreateWindowFont(window.hwnd, 0, 700, copy);
    ASSERT_TRUE(copy);
    // A handle of its own, so deleting the copy leaves the window's font alone.
    EXPECT_NE(copy.Get(), base.Get());
    EXPECT_TRUE(SameLogFont(Describe(copy.Get()), Describe(base.Get())));

    fw::Font bigger;
    // The delta enlarges the character height, which is stored as a negative number: -13 with
    // delta 2 becomes -15, not -11.
    CreateWindowFont(window.hwnd, 2, 700, bigger);
    LOGFONTW lf = Describe(bigger.Get());
    EXPECT_EQ(lf.lfHeight, -15);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_GT(CharHeight(bigger.Get()), CharHeight(base.Get()));  // the mapped size may round

    fw::Font keepWeight;
    // With a nonzero delta, weight 0 means that the weight stays as it was, here 400, while the
    // height still goes from -13 to -16.
    CreateWindowFont(window.hwnd, 3, 0, keepWeight);
    EXPECT_EQ(Describe(keepWeight.Get()).lfWeight, 400);
    EXPECT_EQ(Describe(keepWeight.Get()).lfHeight, -16);
}

TEST(CreateWindowFont, WindowWithoutFontGivesDefaultGuiFont) {
    FontWindow window(nullptr);
    // Makes sure the fallback is really what is tested: the window must have no font to report.
    ASSERT_EQ(::SendMessageW(window.hwnd, WM_GETFONT, 0, 0), 0);
    fw::Font font;
    CreateWindowFont(window.hwnd, 0, 0, font);
    ASSERT_TRUE(font);
    EXPECT_TRUE(SameLogFont(Describe(font.Get()), Describe(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)))));
}

TEST(MeasureTextWidth, NullWindowOrDcAndRealWidths) {
    fw::Font base(::CreateFontW(-13, 0, 0, 0, 400, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, L"SimSun"));
    FontWindow window(base.Get());
    Canvas canvas(10, 10);
    // -1 marks a missing window or DC and stays distinct from 0, the true width of an empty text.
    EXPECT_EQ(MeasureTextWidth(nullptr, canvas.dc(), L"abc", 0, 0), -1);
    EXPECT_EQ(MeasureTextWidth(window.hwnd, nullptr, L"abc", 0, 0), -1);
    EXPECT_EQ(MeasureTextWidth(window.hwnd, canvas.dc(), L"", 0, 0), 0);
    int one = MeasureTextWidth(window.hwnd, canvas.dc(), L"W", 0, 0);
    int three = MeasureTextWidth(window.hwnd, canvas.dc(), L"WWW", 0, 0);
    EXPECT_GT(one, 0);
    // Exact equality holds only if the measuring adds no spacing or rounding between the letters.
    EXPECT_EQ(three, 3 * one);
    EXPECT_GT(MeasureTextWidth(window.hwnd, canvas.dc(), L"WWW", 8, 700), three);
    // The DC's own font is back in place afterwards.
    EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_FONT), ::GetStockObject(SYSTEM_FONT));
}
