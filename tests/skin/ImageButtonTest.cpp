// CImageButton in a real dialog: state changes only inside the client, enable operation,
// strip frames, click area with insets under the real cursor, the erase handler.
#include "res/resource.h"
#include "tests/skin/SkinTestSupport.h"
#include <gtest/gtest.h>

using namespace skintest;

namespace {

// dlg is a member and outlives TearDown, so the pictures are released while the button still
// exists. Send passes messages straight to the button, and Centre prints it to see which picture
// the new state shows.
class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestDialog::Resize(dlg.image, 40, 20, 50, 10);
        dlg.image.LoadImages(IDT_IMG_NORMAL, IDT_IMG_HOVER, IDT_IMG_PRESSED, IDT_IMG_DISABLED);
    }
    void TearDown() override { dlg.image.ReleaseImages(); }
    COLORREF Centre() { return PrintClient(dlg.image.m_hWnd)->At(20, 10); }
    void Send(UINT msg, int x = 5, int y = 5) {
        dlg.image.SendMessage(msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, ClientPoint(x, y));
    }

    TestDialog dlg;
};

}  // namespace

TEST_F(ImageButtonTest, StatesChangeOnlyForPointsInside) {
    EXPECT_EQ(Centre(), kImgNormal);
    // One continuous sequence: each row starts from the state the row before it left, so rows
    // can't be reordered. States 1, 2 and 3 are normal, hover and pressed. The client is 40 by 20,
    // so x 39 is inside and x 40 outside.
    struct Step { UINT msg; int x, y; int state; COLORREF colour; } steps[] = {
        {WM_MOUSEHOVER, 40, 5, 1, kImgNormal},   // right edge is outside
        {WM_MOUSEHOVER, 39, 19, 2, kImgHover},
        {WM_LBUTTONDOWN, 5, 20, 2, kImgHover},   // bottom edge is outside
        {WM_LBUTTONDOWN, 0, 0, 3, kImgPressed},
        {WM_LBUTTONUP, 60, 5, 3, kImgPressed},   // released outside: still pressed
        {WM_MOUSELEAVE, 60, 5, 1, kImgNormal},
        {WM_LBUTTONDOWN, 5, 5, 3, kImgPressed},
        {WM_LBUTTONUP, 5, 5, 2, kImgHover},
    };
    for (const auto& s : steps) {
        Send(s.msg, s.x, s.y);
        EXPECT_EQ(dlg.image.GetState(), s.state) << s.msg << " at " << s.x << "," << s.y;
        EXPECT_EQ(Centre(), s.colour) << s.msg;
    }
    // Two presses but one click: the release at x 60 lies outside and sends none. The ASSERT also
    // guards the access to clicks[0].
    ASSERT_EQ(dlg.clicks.size(), 1u);
    EXPECT_EQ(dlg.clicks[0], IDC_T_IMAGE);
}

TEST_F(ImageButtonTest, EnableButtonShowsDisabledThenNormal) {
    // Starts from hover, so the later state 1 shows that enabling goes to normal and doesn't bring
    // back the state from before.
    Send(WM_MOUSEHOVER);
    dlg.image.EnableButton(FALSE);
    EXPECT_EQ(dlg.image.GetState(), 4);
    EXPECT_FALSE(dlg.image.IsWindowEnabled());
    EXPECT_EQ(ScreenClient(dlg.image.m_hWnd)->At(20, 10), kImgDisabled);
    // Windows keeps real mouse input from a disabled window, but SendMessage still reaches its
    // procedure, so here the button itself has to ignore the messages.
    Send(WM_MOUSEHOVER);
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(dlg.image.GetState(), 4);
    EXPECT_EQ(Centre(), kImgDisabled);

    dlg.image.EnableButton(TRUE);
    EXPECT_EQ(dlg.image.GetState(), 1);
    EXPECT_TRUE(dlg.image.IsWindowEnabled());
    EXPECT_EQ(ScreenClient(dlg.image.m_hWnd)->At(20, 10), kImgNormal);
    Send(WM_MOUSEHOVER);
    EXPECT_EQ(Centre(), kImgHover);
}

TEST_F(ImageButtonTest, StripFramesAtQuarterOffsets) {
    dlg.image.LoadStripImage(IDT_STRIP);
    TestDialog::Resize(dlg.image, 250, 10);
    // In the order of the states: state n shows frame n - 1, so disabled, state 4, is the last
    // quarter.
    const COLORREF frames[] = {RGB(250, 10, 10), RGB(10, 250, 10), RGB(10, 10, 250), RGB(90, 90, 90)};
    auto check = [&](int frame) {
        auto canvas = PrintClient(dlg.image.m_hWnd);
        for (int x : {0, 1, 124, 248, 249}) EXPECT_EQ(canvas->At(x, 5), frames[frame]) << frame << " x " << x;
    };
    check(0);
    Send(WM_MOUSEHOVER);
    check(1);
    Send(WM_LBUTTONDOWN);
    check(2);
    dlg.image.EnableButton(FALSE);
    check(3);
    dlg.image.EnableButton(TRUE);
    check(0);
}

TEST_F(ImageButtonTest, HitRectWithInsetsUnderTheRealCursor) {
    TestDialog::Resize(dlg.image, 100, 60);
    POINT origin{0, 0};
    dlg.image.ClientToScreen(&origin);
    auto cursorAt = [&](int x, int y) {
        ::SetCursorPos(origin.x + x, origin.y + y);
        return dlg.image.IsCursorInHitRect();
    };
    dlg.image.SetHitInsets({9, 9, 9, 9});
    // With insets of 9 in a 100 by 60 client the area runs from 9 up to, but not including, 100 -
    // 9 = 91 across and 60 - 9 = 51 down. Hence 90 and 50 are inside, 91 and 51 outside.
    struct Case { int x, y; BOOL inside; } inset[] = {
        {5, 30, FALSE}, {94, 30, FALSE}, {50, 5, FALSE}, {50, 54, FALSE},  // 5 pixels inside the edges
        {10, 30, TRUE}, {89, 30, TRUE}, {50, 10, TRUE}, {50, 49, TRUE},    // 10 pixels inside
        {9, 9, TRUE}, {90, 30, TRUE}, {91, 30, FALSE}, {50, 50, TRUE}, {50, 51, FALSE},
        {50, 30, TRUE},
    };
    for (const auto& c : inset) EXPECT_EQ(cursorAt(c.x, c.y), c.inside) << c.x << "," << c.y;

    dlg.image.SetHitInsets({0, 0, 0, 0});
    EXPECT_TRUE(cursorAt(0, 0));
    EXPECT_TRUE(cursorAt(99, 59));
    EXPECT_FALSE(cursorAt(100, 30));
    EXPECT_FALSE(cursorAt(30, 60));
    ::SetCursorPos(0, 0);
}

TEST_F(ImageButtonTest, EraseDrawsThePictureAndAlwaysReportsErased) {
    Canvas canvas(40, 20, RGB(1, 2, 3));
    EXPECT_EQ(dlg.image.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc())), TRUE);
    EXPECT_EQ(canvas.At(20, 10), kImgNormal);

    dlg.image.ReleaseImages();
    // One missing picture of the four is enough to stop all drawing, even though the normal
    // picture, the one the current state needs, exists. The erase message still answers TRUE,
    // which tells Windows that no erasing is left to do.
    dlg.image.LoadImages(IDT_IMG_NORMAL, IDT_IMG_HOVER, IDT_MISSING, IDT_IMG_DISABLED);
    Canvas untouched(40, 20, RGB(1, 2, 3));
    EXPECT_EQ(dlg.image.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(untouched.dc())), TRUE);
    DRAWITEMSTRUCT dis{ODT_BUTTON, IDC_T_IMAGE, 0, ODA_DRAWENTIRE, 0, dlg.image.m_hWnd, untouched.dc(), {0, 0, 40, 20}, 0};
    dlg.image.DrawItem(&dis);
    EXPECT_EQ(untouched.Count([](COLORREF c) { return c != RGB(1, 2, 3); }), 0);
}

TEST_F(ImageButtonTest, BackgroundAndPictureFollowSizeChanges) {
    EXPECT_TRUE(ScreenClient(dlg.image.m_hWnd)->SameAs(*PrintClient(dlg.image.m_hWnd)));
    TestDialog::Resize(dlg.image, 80, 30);
    auto bigger = ScreenClient(dlg.image.m_hWnd);
    EXPECT_EQ(bigger->width(), 80);
    int wrong = 0;
    // Covers 28 rows of 78 pixels, without the outermost ring. Mismatches are added up so that a
    // failure reports one number instead of up to 2184 messages.
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 79; ++x) wrong += bigger->At(x, y) != kImgNormal;
    EXPECT_EQ(wrong, 0);
}

TEST_F(ImageButtonTest, CaptionInItsOwnColourInEveryState) {
    dlg.image.SetCaption(L"WWW", RGB(0, 0, 255));
    TestDialog::Resize(dlg.image, 80, 30);
    for (UINT msg : {WM_MOUSELEAVE, WM_MOUSEHOVER, WM_LBUTTONDOWN}) {
        Send(msg);
        EXPECT_GT(PrintClient(dlg.image.m_hWnd)->Count([](COLORREF c) { return Near(c, RGB(0, 0, 255), 10); }), 0) << msg;
    }
}

namespace {

// A picture's pixels as straight (not premultiplied) ARGB.
struct Argb {
    int a, r, g, b;
};

class PicturePixels {
public:
    explicit PicturePixels(Gdiplus::Image* image)
        : m_copy(static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()), PixelFormat32bppARGB) {
        Gdiplus::Graphics g(&m_copy);
        // Stores colour and alpha as they are; the default mode would blend them with the bitmap's
        // own content.
        g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        // The explicit size keeps the copy at one pixel to one; without it GDI+ scales by the
        // image's resolution in dots per inch.
        g.DrawImage(image, 0, 0, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
    }
    Argb At(int x, int y) {
        Gdiplus::Color c;
        m_copy.GetPixel(x, y, &c);
        return Argb{c.GetA(), c.GetR(), c.GetG(), c.GetB()};
    }

private:
    Gdiplus::Bitmap m_copy;
};

// Source-over for one channel, rounded to the nearest value by the 127. Blue 255 at alpha 96 over
// 128 gives (24480 + 20352 + 127) / 255 = 176. Alpha 0 returns under, alpha 255 returns top.
int Over(int top, int alpha, int under) { return (top * alpha + under * (255 - alpha) + 127) / 255; }

}  // namespace

// A button picture with a translucent edge (blue at alpha 96, corners at 200, opaque red
// inside) over its piece of the dialog's background (purple with an orange square): the edge
// shows the background through it, not the button's white fill and not the bare picture.
TEST(ImageButtonOverBackground, TranslucentEdgeBlendsWithTheBackgroundPicture) {
    TestDialog dlg;
    fw::ImagePtr bk = skin::DecodePngResource(IDT_BK);
    fw::ImagePtr picture = skin::DecodePngResource(IDT_IMG_EDGE);
    ASSERT_TRUE(bk && picture);
    // The same size as the button, 40 by 20, so nothing is scaled and button pixel (x, y) lies
    // over background pixel (x, y + 10).
    const RECT src{0, 10, 40, 30};  // the orange square lies under the button's top left
    dlg.image.SetBkImage(bk.get());
    dlg.image.SetBkSrcRect(src);
    dlg.image.LoadImages(IDT_IMG_EDGE, IDT_IMG_HOVER, IDT_IMG_PRESSED, IDT_IMG_DISABLED);
    TestDialog::Resize(dlg.image, 40, 20);
    auto canvas = PrintClient(dlg.image.m_hWnd);
    // This test doesn't use the fixture, so no TearDown releases the pictures. The canvas is
    // already drawn and no longer needs them.
    dlg.image.ReleaseImages();

    // Over orange (255, 128, 0), blue at alpha 96 lets 159/255 of the lower colour through: red
    // 255 becomes 159, green 128 becomes 80, and blue comes out at 96.
    struct Case { int x, y; COLORREF colour; const char* what; } cases[] = {
        {0, 10, RGB(80, 0, 176), "edge over purple"},
        {12, 1, RGB(159, 80, 96), "edge over orange"},
        {0, 0, RGB(28, 0, 228), "corner over purple"},
        {39, 19, RGB(28, 0, 228), "far corner over purple"},
        {20, 10, RGB(200, 0, 0), "opaque inside"},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(canvas->At(c.x, c.y), c.colour, 2)) << c.what << ": " << std::hex
                                                                                     << canvas->At(c.x, c.y);

    // Every pixel: the picture over the background over the white fill.
    PicturePixels button(picture.get()), background(bk.get());
    int wrong = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Argb p = button.At(x, y), b = background.At(src.left + x, src.top + y);
            // The lower layer: where the background is translucent the button's white fill shows
            // through, and at alpha 255 the result is the background colour itself.
            const int under[3] = {Over(b.r, b.a, 255), Over(b.g, b.a, 255), Over(b.b, b.a, 255)};
            const COLORREF expected = RGB(Over(p.r, p.a, under[0]), Over(p.g, p.a, under[1]), Over(p.b, p.a, under[2]));
            wrong += !Near(canvas->At(x, y), expected, 2);
        }
    }
    EXPECT_EQ(0, wrong);
}
