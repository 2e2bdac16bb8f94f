// The prompt as a real pair under Wine: answers, styles, keys, placement, dragging, the
// layered frame's picture, and a frame picture that cannot be loaded.
#include "res/resource.h"
#include "DialogTestSupport.h"
#include "tests/support/Rect.h"
#include "ui/PromptDlg.h"
#include <gtest/gtest.h>

namespace {

using dialogtest::Click;
using dialogtest::RectInParent;
using dialogtest::Script;
using dialogtest::ScreenRect;

// Runs the prompt as real windows and checks its results, look, placement and dragging. DoModal
// blocks, so each test first hands its steps to a Script, starts it and then calls DoModal; the
// steps act on the open pair and answer it, which lets DoModal return. Whatever a test wants to
// know about the windows is copied into locals during a step and compared afterwards, because the
// content dialog no longer exists by then. The picture test also shares a global record with a
// hook that it installs and removes itself.
HWND Item(CPromptDlg& dlg, int id) { return ::GetDlgItem(dlg.Content()->m_hWnd, id); }

// The first three click a button of the content, FrameClose sends WM_CLOSE to the frame, and the
// last three send the answer message straight to the frame with 1, 2 and 7.
enum class Answer { First, Second, Close, FrameClose, MessageFirst, MessageSecond, MessageOther };

struct AnswerCase {
    const char* name;
    int style;
    Answer answer;
    // IDOK comes only from the first button or answer 1; the second button, the cross, a closed
    // frame and other answer numbers give IDCANCEL.
    INT_PTR expected;
};

class PromptAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(PromptAnswers, DoModalResult) {
    const AnswerCase& c = GetParam();
    CPromptDlg dlg;
    dlg.SetText(L"message");
    dlg.SetStyle(c.style);
    Script script;
    // The lambda captures locals by reference, which holds because DoModal keeps this scope alive
    // while the steps run.
    script.Guard(dlg).Then(50, [&] {
        // Both handles are taken before the answer, so the checks after the switch don't depend on
        // what the dialog objects still hold by then.
        HWND frame = dlg.m_hWnd, content = dlg.Content()->m_hWnd;
        switch (c.answer) {
        case Answer::First: Click(Item(dlg, IDC_PROMPT_FIRST)); break;
        case Answer::Second: Click(Item(dlg, IDC_PROMPT_SECOND)); break;
        case Answer::Close: Click(Item(dlg, IDC_PROMPT_CLOSE)); break;
        case Answer::FrameClose: ::SendMessageW(frame, WM_CLOSE, 0, 0); break;
        case Answer::MessageFirst: ::SendMessageW(frame, WM_PROMPT_ANSWER, 1, 0); break;
        case Answer::MessageSecond: ::SendMessageW(frame, WM_PROMPT_ANSWER, 2, 0); break;
        // 7 stands for neither button and must end the prompt as a cancel, not leave it open.
        case Answer::MessageOther: ::SendMessageW(frame, WM_PROMPT_ANSWER, 7, 0); break;
        }
        // The pair disappears at once, before the modal loop unwinds.
        EXPECT_FALSE(::IsWindowVisible(frame));
        EXPECT_FALSE(::IsWindowVisible(content));
    });
    script.Start();
    EXPECT_EQ(c.expected, dlg.DoModal());
    // Without this, a dialog that ended by itself with the expected result would pass although no
    // step had run.
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(dlg.IsWindow());
    // Checked while dlg still exists: the content and the frame picture are released when the
    // modal run ends, not left to the destructor.
    EXPECT_EQ(nullptr, dlg.m_pContentDlg);
    EXPECT_EQ(nullptr, dlg.m_pFrameImage);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PromptAnswers,
    ::testing::Values(AnswerCase{"confirm_only_confirm", 3, Answer::First, IDOK},
                      AnswerCase{"confirm_only_cross", 3, Answer::Close, IDCANCEL},
                      AnswerCase{"confirm_cancel_confirm", 4, Answer::First, IDOK},
                      AnswerCase{"confirm_cancel_cancel", 4, Answer::Second, IDCANCEL},
                      AnswerCase{"confirm_cancel_cross", 4, Answer::Close, IDCANCEL},
                      AnswerCase{"yes_no_no", 2, Answer::Second, IDCANCEL},
                      AnswerCase{"frame_closed", 4, Answer::FrameClose, IDCANCEL},
                      AnswerCase{"answer_message_1", 4, Answer::MessageFirst, IDOK},
                      AnswerCase{"answer_message_2", 4, Answer::MessageSecond, IDCANCEL},
                      AnswerCase{"answer_message_other", 4, Answer::MessageOther, IDCANCEL}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Enlarged, the close button leaves out the last column and row of its pictures; the answer
// buttons draw theirs whole.
TEST(PromptLook, AnswerPicturesAreDrawnWholeAtEveryScale) {
    CPromptDlg dlg;
    // Set before DoModal, so the windows are created at this scale whatever the screen's own is.
    dlg.m_fScale = 1.5f;
    dlg.SetText(L"message");
    dlg.SetStyle(4);
    // Zero matches none of the expected scales, so a step that never ran fails the comparisons.
    float close = 0, first = 0, second = 0;
    Script script;
    script.Guard(dlg).Then(50, [&] {
        close = dlg.Content()->m_btnClose.m_fScale;
        first = dlg.Content()->m_btnFirst.m_fScale;
        second = dlg.Content()->m_btnSecond.m_fScale;
        ::SendMessageW(dlg.m_hWnd, WM_PROMPT_ANSWER, 2, 0);
    });
    script.Start();
    dlg.DoModal();
    EXPECT_EQ(close, 1.5f);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 1.0f);
}

// The title strip's lower edge runs straight across the prompt, also where the message lies
// under it: the message paints the very background the content paints around it.
bool IsStripBlue(uint32_t p) { return (p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 120; }

// The lowest blue row of column x, scanning up from row `from`; -1 when there is none.
int StripBottom(const dialogtest::Pixels& px, int x, int from) {
    // Starting below the strip makes the first blue row found its lower edge. White doesn't count
    // as blue: its low byte passes 150, but its third byte, 255, is not under 120.
    for (int y = from; y >= 0; --y)
        if (IsStripBlue(px.At(x, y))) return y;
    return -1;
}

class PromptStripEdge : public ::testing::TestWithParam<float> {};

TEST_P(PromptStripEdge, IsStraightOverTheMessage) {
    CPromptDlg dlg;
    dlg.m_fScale = GetParam();
    dlg.SetText(L"您确定创建热点吗？");
    dlg.SetStyle(PromptStyle::ConfirmCancel);
    dialogtest::Pixels px;
    RECT message{};
    Script script;
    script.Guard(dlg).Then(50, [&] {
        // The content is drawn and the message measured before the answer goes out, since both
        // need living windows.
        px = dialogtest::RenderDialog(dlg.Content()->m_hWnd);
        message = RectInParent(Item(dlg, IDC_PROMPT_MESSAGE));
        ::SendMessageW(dlg.m_hWnd, WM_PROMPT_ANSWER, 2, 0);
    });
    script.Start();
    dlg.DoModal();
    // The width stays 0 if the content was never drawn, and the pixel reads below would then have
    // nothing to read.
    ASSERT_GT(px.width, 0);
    // A row of the white below the strip and above the text.
    const int from = message.top + (message.bottom - message.top) / 4;
    // Column 3 lies left of the message, which begins at column 10 at scale 1, so the content's
    // own background sets the row that the other columns must match.
    const int edge = StripBottom(px, 3, from);
    ASSERT_GT(edge, 0) << "no strip found";
    for (int x = 3; x < px.width - 3; ++x) {
        const int bottom = StripBottom(px, x, from);
        if (bottom != edge) {
            ADD_FAILURE() << "the strip ends at row " << bottom << " in column " << x << ", at row " << edge
                          << " in column 3 (the message spans columns " << message.left << " to " << message.right
                          << " from row " << message.top << ")";
            // One report is enough: a shifted message background would otherwise fail once for
            // each column it covers.
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, PromptStripEdge, ::testing::Values(1.0f, 1.25f, 1.5f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Test names can't hold a dot, so the scale is named by its dots per
                             // inch. The half rounds to the nearest: 1.25 x 96 + 0.5 = 120.5 gives
                             // dpi120.
                             return "dpi" + std::to_string(static_cast<int>(info.param * 96 + 0.5f));
                         });

// Frame and content are in screen coordinates, the controls relative to the content, so the latter
// can be compared directly with the layout figures. It holds plain copies and stays valid after
// the windows are gone.
struct Snapshot {
    RECT frame{}, content{}, first{}, second{}, close{}, message{};
    bool firstVisible = false, secondVisible = false;
    LONG frameExStyle = 0, contentExStyle = 0;
    HWND contentOwner = nullptr;
    std::wstring text;
};

// Call it only while the pair is open and not yet answered: an answer hides both windows at once,
// and a control in a hidden window doesn't count as visible.
Snapshot Take(CPromptDlg& dlg) {
    Snapshot s;
    s.frame = ScreenRect(dlg.m_hWnd);
    s.content = ScreenRect(dlg.Content()->m_hWnd);
    s.first = RectInParent(Item(dlg, IDC_PROMPT_FIRST));
    s.second = RectInParent(Item(dlg, IDC_PROMPT_SECOND));
    s.close = RectInParent(Item(dlg, IDC_PROMPT_CLOSE));
    s.message = RectInParent(Item(dlg, IDC_PROMPT_MESSAGE));
    s.firstVisible = ::IsWindowVisible(Item(dlg, IDC_PROMPT_FIRST)) != FALSE;
    s.secondVisible = ::IsWindowVisible(Item(dlg, IDC_PROMPT_SECOND)) != FALSE;
    s.frameExStyle = ::GetWindowLongW(dlg.m_hWnd, GWL_EXSTYLE);
    s.contentExStyle = ::GetWindowLongW(dlg.Content()->m_hWnd, GWL_EXSTYLE);
    s.contentOwner = ::GetWindow(dlg.Content()->m_hWnd, GW_OWNER);
    s.text = dlg.Content()->m_stcMessage.GetWindowText();
    return s;
}

// Answer 2 is sent as a message, which also ends style 3, where the second button is hidden. The
// modal result is dropped, as callers only want the snapshot.
Snapshot OpenAndLook(int style, const std::wstring& text) {
    CPromptDlg dlg;
    dlg.SetText(text);
    dlg.SetStyle(style);
    Snapshot snap;
    Script script;
    script.Guard(dlg).Then(50, [&] {
        snap = Take(dlg);
        ::SendMessageW(dlg.m_hWnd, WM_PROMPT_ANSWER, 2, 0);
    });
    script.Start();
    dlg.DoModal();
    return snap;
}

TEST(PromptPair, ConfirmOnlyShowsTheCentredConfirmButton) {
    Snapshot s = OpenAndLook(3, L"请输入热点名称");
    EXPECT_TRUE(s.firstVisible);
    EXPECT_FALSE(s.secondVisible);
    // These are the layout's figures for scale 1. The test sets no scale, so it relies on the
    // prompt choosing 1 by default.
    EXPECT_EQ(skin::MakeRect(135, 107, 190, 131), s.first);
    EXPECT_EQ(std::wstring(L"请输入热点名称"), s.text);
}

TEST(PromptPair, ConfirmAndCancelStand24PixelsApart) {
    Snapshot s = OpenAndLook(4, L"您确定创建热点吗？");
    EXPECT_TRUE(s.firstVisible);
    EXPECT_TRUE(s.secondVisible);
    EXPECT_EQ(skin::MakeRect(96, 107, 151, 131), s.first);
    EXPECT_EQ(skin::MakeRect(175, 107, 230, 131), s.second);
    EXPECT_EQ(24, s.second.left - s.first.right);
    EXPECT_EQ(skin::MakeRect(300, 8, 312, 20), s.close);
    EXPECT_EQ(skin::MakeRect(10, 30, 316, 106), s.message);
}

TEST(PromptPair, WindowsAtScaleOne) {
    Snapshot s = OpenAndLook(3, L"");
    EXPECT_EQ(336, skin::RectWidth(s.frame));
    EXPECT_EQ(156, skin::RectHeight(s.frame));
    // The insets at scale 1 are 5 left, 3 top, 5 right and 7 bottom: 336 - 10 = 326 and 156 - 10 =
    // 146.
    EXPECT_EQ(s.frame.left + 5, s.content.left);
    EXPECT_EQ(s.frame.top + 3, s.content.top);
    EXPECT_EQ(326, skin::RectWidth(s.content));
    EXPECT_EQ(146, skin::RectHeight(s.content));
    EXPECT_TRUE(s.frameExStyle & WS_EX_LAYERED);
    EXPECT_FALSE(s.contentExStyle & WS_EX_LAYERED);
    EXPECT_EQ(std::wstring(), s.text);
    // Without an owner the framework centres the frame on the work area.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // One pixel is allowed because the centring and both midpoints are halved in whole numbers.
    EXPECT_NEAR((work.left + work.right) / 2, (s.frame.left + s.frame.right) / 2, 1);
    EXPECT_NEAR((work.top + work.bottom) / 2, (s.frame.top + s.frame.bottom) / 2, 1);
}

TEST(PromptPair, ContentIsAnOwnedPopUpOfTheFrame) {
    CPromptDlg dlg;
    dlg.SetStyle(PromptStyle::Confirm);
    HWND owner = nullptr, frame = nullptr;
    LONG style = 0;
    Script script;
    script.Guard(dlg).Then(50, [&] {
        frame = dlg.m_hWnd;
        // GW_OWNER gives the owner, not a parent. Windows keeps an owned pop-up above its owner
        // and destroys it along with it, while its position remains its own, which is why the pair
        // has to be moved together by code.
        owner = ::GetWindow(dlg.Content()->m_hWnd, GW_OWNER);
        style = ::GetWindowLongW(dlg.Content()->m_hWnd, GWL_STYLE);
        ::SendMessageW(dlg.m_hWnd, WM_PROMPT_ANSWER, 1, 0);
    });
    script.Start();
    dlg.DoModal();
    EXPECT_EQ(frame, owner);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
}

// Enter and Escape, wherever they are aimed, neither answer nor close the prompt.
TEST(PromptPair, EnterAndEscapeKeepItOpen) {
    CPromptDlg dlg;
    dlg.SetText(L"keys");
    dlg.SetStyle(PromptStyle::ConfirmCancel);
    // Escape could produce IDCANCEL as well, so the result alone proves nothing; this flag shows
    // the prompt was still open when the cancel click came.
    bool openAfterKeys = false;
    Script script;
    script.Guard(dlg)
        .Then(50,
              [&] {
                  HWND targets[] = {dlg.m_hWnd, dlg.Content()->m_hWnd, Item(dlg, IDC_PROMPT_FIRST),
                                    Item(dlg, IDC_PROMPT_SECOND)};
                  ::SetFocus(Item(dlg, IDC_PROMPT_FIRST));
                  for (HWND t : targets) {
                      // Eight key strokes, two for each target. They are posted so that they pass
                      // through the modal loop, where Enter and Escape are turned into dialog
                      // commands; sent directly, they would skip that stage.
                      for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
                          ::PostMessageW(t, WM_KEYDOWN, key, 1);
                          ::PostMessageW(t, WM_KEYUP, key, 0xC0000001);
                      }
                  }
              })
        .Then(300,
              [&] {
                  // This must be a separate, later step: the posted keys are handled only after
                  // the first step has returned to the message loop.
                  openAfterKeys = ::IsWindowVisible(dlg.m_hWnd) && ::IsWindowVisible(dlg.Content()->m_hWnd);
                  Click(Item(dlg, IDC_PROMPT_SECOND));
              });
    script.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(openAfterKeys);
}

// The content's strip along its top drags the pair; the frame follows the content and from
// then on no longer moves the content along.
TEST(PromptPair, DragStripAndFollowing) {
    CPromptDlg dlg;
    dlg.SetStyle(PromptStyle::Confirm);
    LRESULT hitY29 = 0, hitY30 = 0, hitClose = 0, hitLeftOfClose = 0;
    RECT frameAfterFrameMove{}, contentAfterFrameMove{};
    RECT contentMoved{}, frameAfterDrag{};
    // Both start as the opposite of what is expected, so a script that never ran can't pass.
    BOOL followBefore = FALSE, followAfter = TRUE;
    RECT frameMovedAgain{}, contentAfterSecondFrameMove{};
    Script script;
    script.Guard(dlg).Then(50, [&] {
        CPromptChildDlg* content = dlg.Content();
        HWND c = content->m_hWnd;
        auto hit = [&](int dx, int dy) {
            // The hit-test message carries screen coordinates, so the offset within the content is
            // converted first.
            POINT pt{dx, dy};
            ::ClientToScreen(c, &pt);
            return ::SendMessageW(c, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        };
        // Before any drag, moving the frame brings the content along.
        followBefore = dlg.m_bFollow;
        RECT f = ScreenRect(dlg.m_hWnd);
        ::MoveWindow(dlg.m_hWnd, f.left - 30, f.top - 20, skin::RectWidth(f), skin::RectHeight(f), TRUE);
        // Both rectangles are read after the move, so the checks below compare real positions, not
        // the requested ones.
        frameAfterFrameMove = ScreenRect(dlg.m_hWnd);
        contentAfterFrameMove = ScreenRect(c);

        // Column 306 is on the close button, which spans 300 to 312; column 299 in the next probe
        // is the last one that still drags.
        hitClose = hit(326 - 20, 10);
        hitLeftOfClose = hit(326 - 27, 10);
        // Keep this probe last before the move below. A hit test leaves behind whether the pointer
        // was in the strip, and that decides whether a moving content takes its frame along.
        hitY30 = hit(10, 30);
        // With the last hit test outside the strip, a move of the content leaves the frame.
        RECT before = ScreenRect(dlg.m_hWnd);
        RECT cr = ScreenRect(c);
        ::MoveWindow(c, cr.left + 1, cr.top, skin::RectWidth(cr), skin::RectHeight(cr), TRUE);
        EXPECT_EQ(before, ScreenRect(dlg.m_hWnd));
        EXPECT_TRUE(dlg.m_bFollow);

        // This probe lands in the strip, so the following move counts as a drag: the frame comes
        // along and m_bFollow is cleared for good.
        hitY29 = hit(10, 29);
        cr = ScreenRect(c);
        ::MoveWindow(c, cr.left + 40, cr.top + 30, skin::RectWidth(cr), skin::RectHeight(cr), TRUE);
        contentMoved = ScreenRect(c);
        frameAfterDrag = ScreenRect(dlg.m_hWnd);
        followAfter = dlg.m_bFollow;

        // The frame moved by other means leaves the content where it is.
        content->m_bInCaption = FALSE;
        // Read again because the drag has moved the frame; the rectangle from the start of the
        // step is out of date.
        f = ScreenRect(dlg.m_hWnd);
        ::MoveWindow(dlg.m_hWnd, f.left + 50, f.top + 50, skin::RectWidth(f), skin::RectHeight(f), TRUE);
        frameMovedAgain = ScreenRect(dlg.m_hWnd);
        contentAfterSecondFrameMove = ScreenRect(c);
        ::SendMessageW(dlg.m_hWnd, WM_PROMPT_ANSWER, 1, 0);
    });
    script.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());

    EXPECT_TRUE(followBefore);
    EXPECT_EQ(frameAfterFrameMove.left + 5, contentAfterFrameMove.left);
    EXPECT_EQ(frameAfterFrameMove.top + 3, contentAfterFrameMove.top);
    EXPECT_EQ(frameAfterFrameMove.right - 5, contentAfterFrameMove.right);
    EXPECT_EQ(frameAfterFrameMove.bottom - 7, contentAfterFrameMove.bottom);

    EXPECT_EQ(HTCAPTION, hitY29);
    EXPECT_EQ(HTCLIENT, hitY30);
    EXPECT_EQ(HTCLIENT, hitClose);
    EXPECT_EQ(HTCAPTION, hitLeftOfClose);

    EXPECT_FALSE(followAfter);
    // The frame is the moved content grown by the insets 5, 3, 5 and 7, the reverse of the
    // placement checked above.
    EXPECT_EQ(skin::MakeRect(contentMoved.left - 5, contentMoved.top - 3, contentMoved.right + 5,
                             contentMoved.bottom + 7),
              frameAfterDrag);
    EXPECT_EQ(contentMoved, contentAfterSecondFrameMove);
    // Shows that the frame really moved the second time; otherwise an unmoved content would prove
    // nothing.
    EXPECT_EQ(frameAfterDrag.left + 50, frameMovedAgain.left);
}

// The layered frame keeps the picture's alpha: transparent corners, a translucent shadow
// and an opaque inner part, premultiplied as the window system wants it.
struct ComposedFrame {
    int width = 0, height = 0, calls = 0;
    std::vector<DWORD> pixels;
};
// The hook is a plain function without a context argument, so its record has to be global. The
// test resets it first, so that the count covers one dialog.
ComposedFrame g_composed;

void RecordComposed(const CLayeredFrame&, const DWORD* pixels, int width, int height) {
    g_composed.width = width;
    g_composed.height = height;
    // Copied because the pixels are examined only after the dialog has ended.
    g_composed.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    ++g_composed.calls;
}

TEST(PromptPair, LayeredBitmapKeepsAlpha) {
    g_composed = ComposedFrame{};
    CLayeredFrame::SetComposeHook(&RecordComposed);
    CPromptDlg dlg;
    dlg.SetStyle(PromptStyle::Confirm);
    Script script;
    script.Guard(dlg).Then(50, [&] { ::SendMessageW(dlg.m_hWnd, WM_PROMPT_ANSWER, 1, 0); });
    script.Start();
    dlg.DoModal();
    // Removed before the first ASSERT, which returns from the test on failure and would leave the
    // hook in place for later dialogs.
    CLayeredFrame::SetComposeHook(nullptr);

    // One composition serves the prompt's whole life; drawing the frame again would raise the
    // count.
    ASSERT_EQ(1, g_composed.calls);
    ASSERT_EQ(336, g_composed.width);
    ASSERT_EQ(156, g_composed.height);
    auto alpha = [](DWORD p) { return static_cast<int>(p >> 24); };
    // Rows follow each other without padding: (335, 155) is index 155 x 336 + 335 = 52415, the
    // last of 52416 pixels.
    auto at = [](int x, int y) { return g_composed.pixels[static_cast<size_t>(y) * g_composed.width + x]; };
    EXPECT_EQ(0, alpha(at(0, 0)));
    EXPECT_EQ(0, alpha(at(335, 0)));
    EXPECT_EQ(0, alpha(at(0, 155)));
    EXPECT_EQ(0, alpha(at(335, 155)));
    EXPECT_EQ(255, alpha(at(168, 78)));
    int translucent = 0, notPremultiplied = 0;
    for (DWORD p : g_composed.pixels) {
        int a = alpha(p);
        // Fully clear and fully opaque pixels are left out, so only the soft shadow is counted.
        if (a > 0 && a < 255) ++translucent;
        // Premultiplied: no colour channel above alpha.
        for (int shift : {0, 8, 16})
            if (static_cast<int>((p >> shift) & 0xFF) > a) ++notPremultiplied;
    }
    EXPECT_EQ(0, notPremultiplied);
    // The shadow band around the window is translucent.
    EXPECT_GT(translucent, 2 * (336 + 156));
}

// A frame whose picture cannot be loaded would stay invisible while blocking its owner;
// it ends at once instead.
class PromptWithoutFramePicture : public CPromptDlg {
public:
    // Set in the constructor, so the unknown picture number is in place before DoModal creates the
    // frame.
    PromptWithoutFramePicture() { m_config.frameImageId = 9999; }
};

TEST(PromptPair, MissingFramePictureEndsTheDialog) {
    PromptWithoutFramePicture dlg;
    dlg.SetStyle(PromptStyle::Confirm);
    Script script;
    // No step answers this prompt: it has to end by itself, and the guard is there only to stop a
    // hanging test.
    script.Guard(dlg, 3000);  // fails the test if the dialog were still open then
    script.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // Tells a dialog that ended by itself from one that the guard had to deal with.
    EXPECT_FALSE(script.GuardFired());
    EXPECT_EQ(nullptr, dlg.m_pContentDlg);
}

}  // namespace
