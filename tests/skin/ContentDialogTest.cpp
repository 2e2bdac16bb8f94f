// The content dialog's background: the kept stretched copy gives the pixels a direct stretch
// gives, follows size and picture changes, and goes with the window.
#include "skin/ContentDialog.h"
#include "skin/WineRestack.h"
#include "framework/Wine.h"
#include "skin/DrawingCache.h"
#include "tests/skin/SkinTestSupport.h"
#include <gtest/gtest.h>

using namespace skintest;

namespace {

// A content dialog with no controls, over the test template, with the orange-on-purple picture.
class BareContent : public CContentDialog {
public:
    explicit BareContent(bool buffered, UINT picture = IDT_BK)
        : CContentDialog(IDD_SKIN_TEST, nullptr, skin::kPromptPair, picture), m_buffered(buffered) {
        Create(IDD_SKIN_TEST, nullptr);
    }
    ~BareContent() override { if (m_hWnd) DestroyWindow(); }
    void SetClientSize(int w, int h) {
        RECT rc{0, 0, w, h};
        ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)));
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The background as the erase handler paints it into a canvas of the client size.
    std::unique_ptr<Canvas> Erase() {
        RECT rc = GetClientRect();
        auto canvas = std::make_unique<Canvas>(rc.right, rc.bottom);
        EXPECT_EQ(::SendMessageW(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas->dc()), 0), TRUE);
        ::GdiFlush();
        return canvas;
    }

protected:
    void LayoutControls(BOOL) override {}
    bool BufferedBackground() const override { return m_buffered; }

private:
    bool m_buffered;
};

// The picture stretched over w x h the way the erase handler always drew it: high-quality
// smoothing, default interpolation, edge pixels mirrored. `via` first draws into a new
// compatible bitmap (the buffered erase), else straight onto the canvas.
std::unique_ptr<Canvas> DirectStretch(Gdiplus::Image* image, int w, int h, bool viaBitmap) {
    auto canvas = std::make_unique<Canvas>(w, h);
    fw::MemoryDC mem(canvas->dc());
    fw::Bitmap bmp(::CreateCompatibleBitmap(canvas->dc(), w, h));
    HDC target = canvas->dc();
    std::unique_ptr<fw::SelectScope> select;
    if (viaBitmap) {
        select = std::make_unique<fw::SelectScope>(mem.Get(), bmp.Get());
        target = mem.Get();
    }
    {
        Gdiplus::Graphics g(target);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        Gdiplus::ImageAttributes edges;
        edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        g.DrawImage(image, Gdiplus::Rect(0, 0, w, h), 0, 0, static_cast<INT>(image->GetWidth()),
                    static_cast<INT>(image->GetHeight()), Gdiplus::UnitPixel, &edges);
    }
    if (viaBitmap) ::BitBlt(canvas->dc(), 0, 0, w, h, mem.Get(), 0, 0, SRCCOPY);
    ::GdiFlush();
    return canvas;
}

int Differing(const Canvas& a, const Canvas& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.At(x, y) != b.At(x, y)) ++n;
    return n;
}

}  // namespace

class ScaledBackground : public ::testing::TestWithParam<bool> {};

// Sizes in turn on one window: enlarged by odd factors, unscaled, shrunk, and back again.
TEST_P(ScaledBackground, SamePixelsAsADirectStretchAtEverySize) {
    const bool buffered = GetParam();
    fw::ImagePtr picture;
    ASSERT_TRUE(LoadPngResource(&picture, IDT_BK));
    BareContent dlg(buffered);
    ASSERT_TRUE(dlg.m_hWnd);
    const SIZE sizes[] = {{61, 47}, {60, 60}, {40, 40}, {23, 31}, {61, 47}};
    for (const SIZE& size : sizes) {
        dlg.SetClientSize(size.cx, size.cy);
        RECT rc = dlg.GetClientRect();
        ASSERT_EQ(rc.right, size.cx);
        ASSERT_EQ(rc.bottom, size.cy);
        auto expected = DirectStretch(picture.get(), size.cx, size.cy, buffered);
        for (int round = 0; round < 2; ++round) {  // made, then reused
            auto erased = dlg.Erase();
            EXPECT_EQ(Differing(*erased, *expected), 0) << size.cx << "x" << size.cy << " round " << round;
        }
    }
}

// The tool's own pictures at their own size (scale 1) are copied, not resampled: the same
// pixels as the high-quality stretch.
TEST_P(ScaledBackground, ToolPicturesAtTheirOwnSizeAsTheStretch) {
    const bool buffered = GetParam();
    for (UINT id : {UINT{IDT_R_MAIN_BK}, UINT{IDT_R_PROMPT_BK}, UINT{IDT_R_PROGRESS_BK}}) {
        fw::ImagePtr picture;
        ASSERT_TRUE(LoadPngResource(&picture, id));
        const int w = static_cast<int>(picture->GetWidth()), h = static_cast<int>(picture->GetHeight());
        BareContent dlg(buffered, id);
        dlg.SetClientSize(w, h);
        EXPECT_EQ(Differing(*dlg.Erase(), *DirectStretch(picture.get(), w, h, buffered)), 0) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Direct, ScaledBackground, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Buffered" : "Direct"; });

TEST(ScaledBackgroundCopy, FollowsANewPicture) {
    BareContent dlg(false);
    dlg.SetClientSize(50, 30);
    EXPECT_TRUE(Near(dlg.Erase()->At(2, 2), kPurple));
    fw::ImagePtr handedIn;
    ASSERT_TRUE(LoadPngResource(&handedIn, IDT_IMG_HOVER));
    dlg.m_pBkImage = std::move(handedIn);
    auto erased = dlg.Erase();
    EXPECT_EQ(erased->Count([](COLORREF c) { return !Near(c, kImgHover); }), 0);
}

// A picture handed in by someone else is stretched for this window alone and released with it.
TEST(ScaledBackgroundCopy, ReleasedWithThePictureAtDestroy) {
    const long gdiBefore = fw::LiveGdiOwners();
    const long imagesBefore = fw::LiveImages();
    {
        BareContent dlg(true);
        fw::ImagePtr handedIn;  // made before the old one goes, so it is another object
        ASSERT_TRUE(LoadPngResource(&handedIn, IDT_BK));
        dlg.m_pBkImage = std::move(handedIn);
        for (int w : {80, 90, 100}) {
            dlg.SetClientSize(w, 70);
            dlg.Erase();
            ::RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        EXPECT_EQ(fw::LiveGdiOwners(), gdiBefore + 1);  // the one stretched copy
        EXPECT_EQ(fw::LiveImages(), imagesBefore + 1);  // the picture
        dlg.DestroyWindow();
        EXPECT_EQ(fw::LiveGdiOwners(), gdiBefore);
        EXPECT_EQ(fw::LiveImages(), imagesBefore);
        EXPECT_FALSE(dlg.m_pBkImage);
    }
    EXPECT_EQ(fw::LiveGdiOwners(), gdiBefore);
}

// The content's own picture is stretched once per size for the process: a second window of
// the same content copies it, with the same pixels, and its destroy leaves the copy kept.
TEST(ScaledBackgroundCopy, OwnPictureStretchedOnceForEveryWindow) {
    skin::Shared().Clear();
    fw::ImagePtr picture;
    ASSERT_TRUE(LoadPngResource(&picture, IDT_BK));
    for (bool buffered : {false, true}) {
        for (int window = 0; window < 2; ++window) {
            BareContent dlg(buffered);
            dlg.SetClientSize(61, 47);
            auto erased = dlg.Erase();
            EXPECT_EQ(Differing(*erased, *DirectStretch(picture.get(), 61, 47, buffered)), 0)
                << (buffered ? "buffered" : "direct") << ", window " << window;
            dlg.DestroyWindow();
        }
    }
    // One for the screen's format, one for the buffer's; the second windows added none.
    EXPECT_LE(skin::Shared().Count(), 2u);
    EXPECT_GE(skin::Shared().Count(), 1u);
    skin::Shared().Clear();
}

TEST(ScaledBackgroundCopy, MissingPictureErasesNothing) {
    class NoPicture : public CContentDialog {
    public:
        NoPicture() : CContentDialog(IDD_SKIN_TEST, nullptr, skin::kPromptPair, IDT_MISSING) { Create(IDD_SKIN_TEST, nullptr); }
        ~NoPicture() override { DestroyWindow(); }

    protected:
        void LayoutControls(BOOL) override {}
    } dlg;
    RECT rc = dlg.GetClientRect();
    Canvas canvas(rc.right, rc.bottom, kGreen);
    const long gdiBefore = fw::LiveGdiOwners();
    EXPECT_EQ(::SendMessageW(dlg.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), TRUE);
    EXPECT_EQ(canvas.Count([](COLORREF c) { return c != kGreen; }), 0);
    EXPECT_EQ(fw::LiveGdiOwners(), gdiBefore);  // no stretched copy without a picture
}

// The content's WM_DESTROY gives back the state pictures of every picture button it holds,
// with no list kept by the dialog; the other controls and the button objects stay.
TEST(ContentDestroy, ReleasesThePicturesOfEveryPictureButton) {
    class WithButtons : public CContentDialog {
    public:
        WithButtons() : CContentDialog(IDD_SKIN_TEST, nullptr, skin::kPromptPair, IDT_BK) { Create(IDD_SKIN_TEST, nullptr); }
        ~WithButtons() override { if (m_hWnd) DestroyWindow(); }
        CPngButton png;
        CImageButton image;
        CCheckBoxBtn check;

    protected:
        void DoDataExchange() override {
            DDX_Control(IDC_T_PNG, png);
            DDX_Control(IDC_T_IMAGE, image);
            DDX_Control(IDC_T_CHECK, check);
        }
        void LayoutControls(BOOL) override {
            // Bound as every content binds its drawn controls.
            png.SetLook(CurrentLook());
            image.SetLook(CurrentLook());
            check.SetLook(CurrentLook().WithoutBackground());
            png.LoadImages(IDT_BTN_NORMAL, IDT_BTN_HOVER, IDT_BTN_PRESSED, IDT_BTN_DISABLED);
            image.LoadStripImage(IDT_STRIP);
        }
    };
    const long imagesBefore = fw::LiveImages();
    WithButtons dlg;
    ASSERT_TRUE(dlg.m_bLayoutDone);
    PrintClient(dlg.check.m_hWnd);  // the check box loads its strip at its first paint
    EXPECT_EQ(fw::LiveImages(), imagesBefore + 4);  // background, 1 + 1 state pictures, check strip
    // The other state pictures are decoded at their first use.
    dlg.png.SendMessage(WM_MOUSEHOVER);
    PrintClient(dlg.png.m_hWnd);
    dlg.png.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ::ReleaseCapture();
    PrintClient(dlg.png.m_hWnd);
    dlg.png.EnableWindow(FALSE);
    PrintClient(dlg.png.m_hWnd);
    EXPECT_EQ(fw::LiveImages(), imagesBefore + 7);  // background, 4 + 1 state pictures, check strip
    dlg.DestroyWindow();
    EXPECT_EQ(fw::LiveImages(), imagesBefore + 1);  // only the check box keeps its strip
}

// Under the Wine fence the screen's depth in the kept drawings' keys is asked once: a content's
// erase on the screen leaves it kept, a display change heard by a content has it asked again, and
// the erase after it keeps the depth of now. With the fence off (as on Windows) it is never kept.
TEST(KeptScreenFormat, AskedAgainAfterADisplayChange) {
    fw::WindowDC screen(nullptr);
    const int depth = ::GetDeviceCaps(screen.Get(), BITSPIXEL) * ::GetDeviceCaps(screen.Get(), PLANES);
    for (const bool fenceOn : {true, false}) {
        skin::SetWineFenceForTests(fenceOn);
        skin::ForgetScreenFormat();
        const int kept = fenceOn ? depth : 0;
        BareContent dlg(false);
        dlg.SetClientSize(61, 47);
        dlg.ShowWindow(SW_SHOWNA);
        auto eraseOnScreen = [&dlg] {
            ::RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
        };
        eraseOnScreen();
        EXPECT_EQ(skin::KeptScreenBits(), kept) << "fence on: " << fenceOn;
        ::SendMessageW(dlg.m_hWnd, WM_DISPLAYCHANGE, static_cast<WPARAM>(depth), MAKELPARAM(1280, 1024));
        EXPECT_EQ(skin::KeptScreenBits(), 0) << "fence on: " << fenceOn;
        eraseOnScreen();
        EXPECT_EQ(skin::KeptScreenBits(), kept) << "fence on: " << fenceOn;
    }
    skin::SetWineFenceForTests(fw::RunsUnderWine());
}
