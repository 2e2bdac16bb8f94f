// The look a content hands its drawn controls in one call: each control takes the scale, the
// background and the font it draws with, draws as if they had been set one by one, and a
// control that never got its look is found.
#include "skin/ContentDialog.h"
#include "skin/Look.h"
#include "tests/skin/SkinTestSupport.h"
#include <gtest/gtest.h>

using namespace skintest;

namespace {

// A content with one drawn control of each kind, all bound with the content's look.
class LookedContent : public CContentDialog, public skintest::TemplateControls<> {
public:
    explicit LookedContent(float scale) : CContentDialog(IDD_SKIN_TEST, nullptr, skin::kPromptPair, IDT_BK) {
        m_fScale = scale;
        Create(IDD_SKIN_TEST, nullptr);
    }
    ~LookedContent() override { if (m_hWnd) DestroyWindow(); }
    skin::Look given;

protected:
    void DoDataExchange() override { Bind(m_hWnd); }
    void LayoutControls(BOOL first) override {
        if (!first) return;
        given = CurrentLook();
        png.SetLook(given);
        image.SetLook(given);
        check.SetLook(given.WithoutBackground());
        text.SetLook(given);
        info.SetLook(given);
    }
};

}  // namespace

TEST(Look, TheContentsLookCarriesItsScaleBackgroundAndFont) {
    LookedContent dlg(1.5f);
    ASSERT_TRUE(dlg.m_bLayoutDone);
    EXPECT_EQ(dlg.given.scale, 1.5f);
    EXPECT_EQ(dlg.given.background, dlg.m_pBkImage.get());
    EXPECT_EQ(dlg.given.backgroundId, static_cast<UINT>(IDT_BK));  // the picture it loaded itself
    EXPECT_EQ(dlg.given.fontWindow, dlg.m_hWnd);
    EXPECT_FALSE(dlg.given.untrimmedPictures);
    EXPECT_EQ(skin::FirstDrawnChildWithoutLook(dlg.m_hWnd), nullptr);
    EXPECT_EQ(dlg.png.m_fScale, 1.5f);
    EXPECT_EQ(dlg.check.m_fScale, 1.5f);
}

TEST(Look, AControlThatNeverGotItsLookIsFound) {
    TestDialog dlg;
    const skin::Look look;
    dlg.png.SetLook(look);
    dlg.image.SetLook(look);
    dlg.check.SetLook(look);
    dlg.text.SetLook(look);
    EXPECT_EQ(skin::FirstDrawnChildWithoutLook(dlg.m_hWnd), dlg.info.m_hWnd);
    EXPECT_FALSE(dlg.info.HasLook());
    dlg.info.SetLook(look);
    EXPECT_TRUE(dlg.info.HasLook());
    EXPECT_EQ(skin::FirstDrawnChildWithoutLook(dlg.m_hWnd), nullptr);
    EXPECT_EQ(skin::DrawnControlOf(dlg.m_hWnd), nullptr);  // the dialog itself is no drawn control
}

// Bound with one look, each control paints what the fields set one by one give.
TEST(Look, DrawsAsTheFieldsSetOneByOne) {
    fw::ImagePtr bk;
    ASSERT_TRUE(LoadPngResource(&bk, IDT_BK));
    TestDialog bound, byField;
    skin::Look look;
    look.scale = 1.5f;
    look.background = bk.get();
    look.fontWindow = bound.m_hWnd;
    for (TestDialog* d : {&bound, &byField}) {
        TestDialog::Resize(d->png, 39, 51);
        TestDialog::Resize(d->image, 60, 30);
        TestDialog::Resize(d->check, 90, 30);
        TestDialog::Resize(d->text, 120, 30);
        TestDialog::Resize(d->info, 120, 30);
        d->png.LoadImages(IDT_BTN_NORMAL, IDT_BTN_HOVER, IDT_BTN_PRESSED, IDT_BTN_DISABLED);
        d->image.LoadImages(IDT_IMG_NORMAL, IDT_IMG_HOVER, IDT_IMG_PRESSED, IDT_IMG_DISABLED);
        d->check.SetWindowText(L"Agree");
        d->text.SetWindowText(L"Version 1.0");
        d->info.SetWindowText(L"Waiting");
    }
    bound.png.SetLook(look);
    bound.image.SetLook(look);
    bound.check.SetLook(look.WithoutBackground());
    bound.text.SetLook(look);
    bound.info.SetLook(look);

    byField.png.m_fScale = 1.5f;
    byField.png.SetBkImage(bk.get());
    byField.image.SetBkImage(bk.get());
    byField.check.InitFontFromParent();
    byField.check.m_fScale = 1.5f;
    byField.text.SetBkImage(bk.get());
    byField.text.SetFontSize(0, 0);
    byField.info.SetBkImage(bk.get());
    byField.info.SetFontSize(0, 0);

    for (TestDialog* d : {&bound, &byField}) {
        d->png.SetBkSrcRect({5, 5, 35, 38});
        d->image.SetBkSrcRect({0, 0, 40, 20});
        d->text.SetBkSrcRect({2, 5, 38, 25});
        d->info.SetBkSrcRect({2, 5, 38, 25});
    }
    EXPECT_TRUE(PrintClient(bound.png.m_hWnd)->SameAs(*PrintClient(byField.png.m_hWnd)));
    EXPECT_TRUE(PrintClient(bound.image.m_hWnd)->SameAs(*PrintClient(byField.image.m_hWnd)));
    EXPECT_TRUE(PrintClient(bound.check.m_hWnd)->SameAs(*PrintClient(byField.check.m_hWnd)));
    EXPECT_TRUE(PrintClient(bound.text.m_hWnd)->SameAs(*PrintClient(byField.text.m_hWnd)));
    EXPECT_TRUE(PrintClient(bound.info.m_hWnd)->SameAs(*PrintClient(byField.info.m_hWnd)));
    for (TestDialog* d : {&bound, &byField}) {
        d->png.ReleaseImages();
        d->image.ReleaseImages();
        d->png.SetBkImage(nullptr);
        d->image.SetBkImage(nullptr);
        d->text.SetBkImage(nullptr);
        d->info.SetBkImage(nullptr);
    }
}

// A look's font changed by size and weight is the font SetFontSize makes.
TEST(Look, FontSizeAndWeightAsSetFontSize) {
    TestDialog bound, byField;
    skin::Look look;
    look.fontSizeDelta = 4;
    look.fontWeight = FW_BOLD;
    bound.text.SetLook(look);
    byField.text.SetFontSize(4, FW_BOLD);
    TestDialog plain;
    plain.text.SetLook(skin::Look{});
    for (TestDialog* d : {&bound, &byField, &plain}) {
        TestDialog::Resize(d->text, 120, 30);
        d->text.SetWindowText(L"WWW");
    }
    EXPECT_TRUE(PrintClient(bound.text.m_hWnd)->SameAs(*PrintClient(byField.text.m_hWnd)));
    EXPECT_FALSE(PrintClient(bound.text.m_hWnd)->SameAs(*PrintClient(plain.text.m_hWnd)));
}

// Enlarged, a picture button leaves out the last column and row of its pictures, unless its
// look says they are drawn whole; it then draws at scale 1.0's rule.
TEST(Look, UntrimmedPicturesAreDrawnWhole) {
    TestDialog dlg;
    TestDialog::Resize(dlg.png, 32, 42);  // trunc(1.25 x 26), trunc(1.25 x 34)
    dlg.png.LoadImages(IDT_BTN_NORMAL, IDT_BTN_HOVER, IDT_BTN_PRESSED, IDT_BTN_DISABLED);
    skin::Look look;
    look.scale = 1.25f;
    auto edge = [](COLORREF c) { return GetBValue(c) > 128; };  // the magenta edge column and row

    dlg.png.SetLook(look);
    EXPECT_EQ(dlg.png.m_fScale, 1.25f);
    EXPECT_EQ(PrintClient(dlg.png.m_hWnd)->Count(edge), 0);

    dlg.png.SetLook(look.WithUntrimmedPictures());
    EXPECT_EQ(dlg.png.m_fScale, 1.0f);
    EXPECT_GT(PrintClient(dlg.png.m_hWnd)->Count(edge), 0);
    dlg.png.ReleaseImages();
}

TEST(Look, WithoutBackgroundTheControlLiesOnWhite) {
    fw::ImagePtr bk;
    ASSERT_TRUE(LoadPngResource(&bk, IDT_BK));
    TestDialog dlg;
    TestDialog::Resize(dlg.png, 26, 34);
    dlg.png.LoadImages(IDT_CLEAR, IDT_CLEAR, IDT_CLEAR, IDT_CLEAR);
    dlg.png.SetBkSrcRect({10, 10, 20, 20});
    skin::Look look;
    look.background = bk.get();

    dlg.png.SetLook(look);
    EXPECT_TRUE(Near(PrintClient(dlg.png.m_hWnd)->At(13, 17), kOrange));
    dlg.png.SetLook(look.WithoutBackground());
    EXPECT_EQ(PrintClient(dlg.png.m_hWnd)->Count([](COLORREF c) { return c != kWhite; }), 0);
    dlg.png.ReleaseImages();
}
