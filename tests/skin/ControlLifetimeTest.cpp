// Every GDI object and picture a control makes is released when it is destroyed, but for the
// drawings kept for the whole process.
#include "skin/DrawingCache.h"
#include "tests/skin/SkinTestSupport.h"
#include <gtest/gtest.h>

using namespace skintest;

TEST(ControlLifetime, OwnersReturnToTheirStartAfterManyPaints) {
    skin::Shared().Clear();
    const long gdiBefore = fw::LiveGdiOwners();
    const long imagesBefore = fw::LiveImages();
    {
        fw::ImagePtr bk;
        ASSERT_TRUE(LoadPngResource(&bk, IDT_BK));
        TestDialog dlg;
        dlg.png.LoadImages(IDT_BTN_NORMAL, IDT_BTN_HOVER, IDT_BTN_PRESSED, IDT_BTN_DISABLED);
        dlg.png.SetCaption(L"x");
        dlg.png.SetBkImage(bk.get());
        dlg.image.LoadImages(IDT_IMG_NORMAL, IDT_IMG_HOVER, IDT_IMG_PRESSED, IDT_IMG_DISABLED);
        dlg.image.SetCaption(L"y");
        dlg.check.InitFontFromParent();
        dlg.check.SetBkImage(bk.get());
        dlg.check.SetWindowText(L"Agree");
        dlg.text.SetFontSize(2, 700);
        dlg.text.SetBkImage(bk.get());
        dlg.text.SetWindowText(L"text");
        dlg.info.SetFontSize(0, 0);
        dlg.info.SetBkImage(bk.get());
        dlg.info.SetWindowText(L"info");
        dlg.info.StartAnimation();
        for (int i = 0; i < 40; ++i) {
            for (CWindow* w : std::initializer_list<CWindow*>{&dlg.png, &dlg.image, &dlg.check, &dlg.text, &dlg.info}) {
                PrintClient(w->m_hWnd);
                ::RedrawWindow(w->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            }
            TestDialog::Resize(dlg.check, 40 + i % 3, 20);
            dlg.png.SendMessage(i % 2 ? WM_MOUSEHOVER : WM_MOUSELEAVE);
            dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId);
        }
        // background, normal and hover pictures of the PNG button, normal of the other, check strip
        EXPECT_EQ(fw::LiveImages(), imagesBefore + 5);
        dlg.png.ReleaseImages();
        dlg.image.ReleaseImages();
    }
    // The picture button on white keeps its looks for the process (in each target's format).
    EXPECT_GE(skin::Shared().Count(), 2u);
    EXPECT_EQ(fw::LiveGdiOwners(), gdiBefore + static_cast<long>(skin::Shared().Count()));
    skin::Shared().Clear();
    EXPECT_EQ(fw::LiveGdiOwners(), gdiBefore);
    EXPECT_EQ(fw::LiveImages(), imagesBefore);
}

TEST(ControlLifetime, UnreleasedPicturesGoWithTheControl) {
    const long imagesBefore = fw::LiveImages();
    {
        CPngButton png;
        CImageButton image;
        png.LoadImages(IDT_BTN_NORMAL, IDT_BTN_HOVER, IDT_BTN_PRESSED, IDT_BTN_DISABLED);
        image.LoadStripImage(IDT_STRIP);
        EXPECT_EQ(fw::LiveImages(), imagesBefore + 2);  // the normal pictures; the others wait for their use
        png.ReleaseImages();
        png.ReleaseImages();  // twice is harmless
        EXPECT_EQ(fw::LiveImages(), imagesBefore + 1);
    }
    EXPECT_EQ(fw::LiveImages(), imagesBefore);
}
