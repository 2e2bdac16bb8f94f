// The prompt, progress and feedback pairs shown again copy what the first show drew (the
// composed frame picture, the stretched background, the controls' drawings). Each pair is shown
// once drawing everything anew and twice with the kept drawings, at 96, 120, 144 and 192 DPI; the
// frame's composed pixels and the content with all its controls, as painted on the screen, are
// compared pixel by pixel, in the normal look and with the first button hovered and pressed.
#include "res/Texts.h"
#include "res/resource.h"
#include "skin/DrawingCache.h"
#include "skin/Look.h"
#include "DialogTestSupport.h"
#include "tests/support/Pump.h"
#include "tests/support/Dib.h"
#include "skin/LayeredFrame.h"
#include "ui/DrawingWarmUp.h"
#include "ui/ExecutePromptDlg.h"
#include "ui/ProblemSolvingFeedbackDlg.h"
#include "ui/PromptDlg.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using dialogtest::Script;

// What one show looked like: the composed frame, then the content in each look.
struct Look {
    std::vector<DWORD> frame;
    SIZE frameSize{};
    std::vector<std::vector<DWORD>> content;  // one per look
    SIZE contentSize{};
    bool anyDrawnControl = false;
    int controlWithoutLook = 0;  // the id of a drawn control the content never gave its look
};

// Which drawn controls the content holds, and one it never gave its look.
void RecordBinding(HWND content, Look* look) {
    HWND unbound = skin::FirstDrawnChildWithoutLook(content);
    look->controlWithoutLook = unbound ? ::GetDlgCtrlID(unbound) : 0;
    for (HWND child = ::GetWindow(content, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (skin::DrawnControlOf(child)) look->anyDrawnControl = true;
}

Look* g_recording = nullptr;

void RecordFrame(const CLayeredFrame&, const DWORD* pixels, int width, int height) {
    if (!g_recording) return;
    g_recording->frame.assign(pixels, pixels + static_cast<size_t>(width) * height);
    g_recording->frameSize = SIZE{width, height};
}

// The content and its children as the screen shows them, after a full repaint.
std::vector<DWORD> ScreenPixels(HWND content, SIZE* size) {
    ::RedrawWindow(content, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return testsupport::ClientPixels(content, size);
}

// The looks each pair is captured in: as shown, then its first button hovered and pressed.
void CaptureLooks(HWND content, int firstButton, Look* look) {
    look->content.push_back(ScreenPixels(content, &look->contentSize));
    HWND button = firstButton ? ::GetDlgItem(content, firstButton) : nullptr;
    if (!button) return;
    ::SendMessageW(button, WM_MOUSEHOVER, 0, MAKELPARAM(3, 3));
    look->content.push_back(ScreenPixels(content, &look->contentSize));
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::ReleaseCapture();  // the look stays pressed; no click follows
    look->content.push_back(ScreenPixels(content, &look->contentSize));
    ::SendMessageW(button, WM_MOUSELEAVE, 0, 0);
}

// Shows `dlg` modally, records its looks and ends it with `end`.
Look ShowAndLook(CLayeredFrame& dlg, int firstButton, const std::function<void()>& end) {
    Look look;
    g_recording = &look;
    CLayeredFrame::SetComposeHook(&RecordFrame);
    Script script;
    script.Guard(dlg).Then(80, [&] {
        if (dlg.ContentWindow()) {
            RecordBinding(dlg.ContentWindow()->m_hWnd, &look);
            CaptureLooks(dlg.ContentWindow()->m_hWnd, firstButton, &look);
        }
        end();
    });
    script.Start();
    dlg.DoModal();
    CLayeredFrame::SetComposeHook(nullptr);
    g_recording = nullptr;
    return look;
}

// The feedback frame measures the screen's scale; here it takes the test's.
class ScaledFeedback : public CProblemSolvingFeedbackDlg {
public:
    explicit ScaledFeedback(float scale) : m_scale(scale) {}

protected:
    void OnFrameInitStart() override {
        CProblemSolvingFeedbackDlg::OnFrameInitStart();
        m_fScale = m_scale;
    }

private:
    float m_scale;
};

struct PairCase {
    const char* name;
    int firstButton;
    std::function<Look(float scale)> show;
};

Look ShowPrompt(float scale, int style, const wchar_t* text) {
    CPromptDlg dlg;
    dlg.m_fScale = scale;
    dlg.SetText(text);
    dlg.SetStyle(style);
    return ShowAndLook(dlg, IDC_PROMPT_FIRST, [&] { ::SendMessageW(dlg.m_hWnd, WM_PROMPT_ANSWER, 2, 0); });
}

std::vector<PairCase> Pairs() {
    return {
        {"confirmation", IDC_PROMPT_FIRST,
         [](float s) { return ShowPrompt(s, PromptStyle::ConfirmCancel, L"您确定创建热点吗？"); }},
        {"notice", IDC_PROMPT_FIRST,
         [](float s) { return ShowPrompt(s, PromptStyle::Confirm, L"请输入热点名称"); }},
        {"yes and no, a long message", IDC_PROMPT_FIRST,
         [](float s) {
             return ShowPrompt(s, PromptStyle::YesNo, L"检测到新版本，是否立即更新？更新完成后请重新打开本工具，谢谢使用");
         }},
        {"progress", 0,
         [](float s) {
             CExecutePromptDlg dlg;
             dlg.m_fScale = s;
             dlg.SetText(L"正在创建热点，请稍等");
             return ShowAndLook(dlg, 0, [&] { ::SendMessageW(dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0); });
         }},
        {"feedback", IDC_FEEDBACK_SOLVED,
         [](float s) {
             ScaledFeedback dlg(s);
             return ShowAndLook(dlg, IDC_FEEDBACK_SOLVED, [&] { ::SendMessageW(dlg.m_hWnd, WM_CLOSE, 0, 0); });
         }},
    };
}

int Differing(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

// Where two captures differ, for the message of a failure.
std::string DiffBox(const Look& a, const Look& b, size_t look) {
    const std::vector<DWORD>& x = a.content[look];
    const std::vector<DWORD>& y = b.content[look];
    const int w = a.contentSize.cx;
    if (x.size() != y.size() || w <= 0) return "another size";
    int left = w, top = 1 << 30, right = -1, bottom = -1;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] == y[i]) continue;
        const int px = static_cast<int>(i % w), py = static_cast<int>(i / w);
        left = px < left ? px : left;
        right = px > right ? px : right;
        top = py < top ? py : top;
        bottom = py > bottom ? py : bottom;
    }
    return "(" + std::to_string(left) + ", " + std::to_string(top) + ")-(" + std::to_string(right + 1) + ", " +
           std::to_string(bottom + 1) + ") of " + std::to_string(w) + "x" + std::to_string(a.contentSize.cy);
}

class KeptPairDrawing : public ::testing::TestWithParam<float> {};

TEST_P(KeptPairDrawing, EveryShowGivesTheDirectPixels) {
    const float scale = GetParam();
    ::SetCursorPos(1, 1);  // away from every centred pair: no button takes the hover by itself
    testsupport::Pump(300);
    for (const PairCase& pair : Pairs()) {
        skin::SetKeepDrawings(false);
        const Look direct = pair.show(scale);
        skin::SetKeepDrawings(true);
        ASSERT_FALSE(direct.frame.empty()) << pair.name;
        ASSERT_FALSE(direct.content.empty()) << pair.name;
        for (int show = 0; show < 2; ++show) {
            const size_t keptBefore = skin::Shared().Count();
            const Look kept = pair.show(scale);
            const std::string what = std::string(pair.name) + ", show " + std::to_string(show);
            EXPECT_EQ(kept.frameSize.cx, direct.frameSize.cx) << what;
            EXPECT_EQ(kept.frameSize.cy, direct.frameSize.cy) << what;
            EXPECT_EQ(Differing(kept.frame, direct.frame), 0) << what << ": frame";
            ASSERT_EQ(kept.content.size(), direct.content.size()) << what;
            for (size_t i = 0; i < kept.content.size(); ++i)
                EXPECT_EQ(Differing(kept.content[i], direct.content[i]), 0)
                    << what << ": content, look " << i << ", differing within " << DiffBox(kept, direct, i);
            // The second show draws nothing anew.
            if (show == 1) EXPECT_EQ(skin::Shared().Count(), keptBefore) << what;
        }
    }
}

// The prompt, the waiting window and the feedback question.
constexpr size_t kWindowsDrawnAhead = 3;

// firstButton 0: only the look as shown, before any button takes the hover.
Look ShowFeedback(float scale, int firstButton = IDC_FEEDBACK_SOLVED) {
    ScaledFeedback dlg(scale);
    return ShowAndLook(dlg, firstButton, [&] { ::SendMessageW(dlg.m_hWnd, WM_CLOSE, 0, 0); });
}

void ExpectSameLook(const Look& shown, const Look& direct, const std::string& what) {
    EXPECT_EQ(shown.frameSize.cx, direct.frameSize.cx) << what;
    EXPECT_EQ(shown.frameSize.cy, direct.frameSize.cy) << what;
    EXPECT_EQ(Differing(shown.frame, direct.frame), 0) << what << ": frame";
    ASSERT_EQ(shown.content.size(), direct.content.size()) << what;
    for (size_t i = 0; i < shown.content.size(); ++i)
        EXPECT_EQ(Differing(shown.content[i], direct.content[i]), 0)
            << what << ": content, look " << i << ", differing within " << DiffBox(shown, direct, i);
}

// The feedback question's drawings made ahead on another thread are the ones its first show
// copies (nothing composed, stretched or drawn anew), with the pixels of a direct drawing.
TEST_P(KeptPairDrawing, FeedbackDrawnAheadGivesTheDirectPixels) {
    const float scale = GetParam();
    ::SetCursorPos(1, 1);
    testsupport::Pump(300);
    skin::SetKeepDrawings(false);
    const Look direct = ShowFeedback(scale, 0);
    skin::SetKeepDrawings(true);
    ASSERT_FALSE(direct.frame.empty());
    ASSERT_FALSE(direct.content.empty());

    skin::Shared().Clear();
    skin::ForgetComposedFrames();
    {
        ui::DrawingWarmUp warmUp;
        ASSERT_TRUE(warmUp.Start(scale));
        warmUp.Wait();
    }
    // One frame and one background for each window drawn ahead.
    EXPECT_EQ(skin::ComposedFrameCount(), kWindowsDrawnAhead);
    EXPECT_EQ(skin::Shared().CountOfKind(skin::kSharedBackground), kWindowsDrawnAhead);
    const size_t controls = skin::Shared().CountOfKind(skin::kSharedControl);
    const Look shown = ShowFeedback(scale, 0);
    EXPECT_EQ(skin::ComposedFrameCount(), kWindowsDrawnAhead) << "the show composed its frame anew";
    EXPECT_EQ(skin::Shared().CountOfKind(skin::kSharedBackground), kWindowsDrawnAhead)
        << "the show stretched its background anew";
    // The small close button on white draws at the show.
    EXPECT_EQ(skin::Shared().CountOfKind(skin::kSharedControl), controls + 1) << "the show drew an answer button anew";
    ExpectSameLook(shown, direct, "after the drawings made ahead");
}

// A show that does not wait for the thread draws for itself meanwhile: each drawing is kept
// once, and both give the direct pixels.
TEST_P(KeptPairDrawing, FeedbackShownWhileDrawnAheadKeepsEachDrawingOnce) {
    const float scale = GetParam();
    ::SetCursorPos(1, 1);
    testsupport::Pump(300);
    skin::SetKeepDrawings(false);
    const Look direct = ShowFeedback(scale);
    skin::SetKeepDrawings(true);

    skin::Shared().Clear();
    skin::ForgetComposedFrames();
    ui::DrawingWarmUp warmUp;
    ASSERT_TRUE(warmUp.Start(scale));
    const Look during = ShowFeedback(scale);
    warmUp.Wait();
    EXPECT_EQ(skin::ComposedFrameCount(), kWindowsDrawnAhead);
    EXPECT_EQ(skin::Shared().CountOfKind(skin::kSharedBackground), kWindowsDrawnAhead);
    ExpectSameLook(during, direct, "while drawn ahead");
    const Look after = ShowFeedback(scale);
    EXPECT_EQ(skin::ComposedFrameCount(), kWindowsDrawnAhead);
    EXPECT_EQ(skin::Shared().CountOfKind(skin::kSharedBackground), kWindowsDrawnAhead);
    ExpectSameLook(after, direct, "after");
}

// A window made from one of the tool's dialog templates, for the font their texts are drawn in.
struct TemplateWindow {
    static INT_PTR CALLBACK Proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
    HWND hwnd = ::CreateDialogParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_PROMPT_CHILD), nullptr, &Proc, 0);
    ~TemplateWindow() {
        if (hwnd) ::DestroyWindow(hwnd);
    }
};

Look ShowPromptAsShown(float scale, int style, const wchar_t* text) {
    CPromptDlg dlg;
    dlg.m_fScale = scale;
    dlg.SetText(text);
    dlg.SetStyle(style);
    return ShowAndLook(dlg, 0, [&] { ::SendMessageW(dlg.m_hWnd, WM_PROMPT_ANSWER, 2, 0); });
}

// After the warm-up, the first show of each window copies what the window said it draws first:
// nothing composed or stretched anew, no control drawn anew but those it leaves to its show, and
// the pixels of a direct drawing (a look's key that drifted from its drawing would show here).
TEST_P(KeptPairDrawing, FirstShowsAfterTheWarmUpCopyWhatWasMadeAhead) {
    const float scale = GetParam();
    ::SetCursorPos(1, 1);
    testsupport::Pump(300);
    struct Case {
        const char* name;
        std::function<Look(float)> show;
        size_t drawnAtShow;
    };
    const Case cases[] = {
        {"confirmation", [](float s) { return ShowPromptAsShown(s, PromptStyle::ConfirmCancel, texts::kConfirmCreate); }, 0},
        {"empty name", [](float s) { return ShowPromptAsShown(s, PromptStyle::Confirm, texts::kEnterSsid); }, 0},
        {"short passphrase", [](float s) { return ShowPromptAsShown(s, PromptStyle::Confirm, texts::kPasswordTooShort); }, 0},
        {"outcome", [](float s) { return ShowPromptAsShown(s, PromptStyle::Confirm, texts::kCreateSucceeded); }, 0},
        {"waiting",
         [](float s) {
             CExecutePromptDlg dlg;
             dlg.m_fScale = s;
             dlg.SetText(texts::kCreating);
             return ShowAndLook(dlg, 0, [&] { ::SendMessageW(dlg.m_hWnd, WM_CLOSE_EXECUTE_PROMPT, 0, 0); });
         },
         0},
        // The small close button on white draws at the show.
        {"feedback", [](float s) { return ShowFeedback(s, 0); }, 1},
    };
    TemplateWindow fontWindow;
    ASSERT_TRUE(fontWindow.hwnd);
    for (const Case& c : cases) {
        skin::SetKeepDrawings(false);
        const Look direct = c.show(scale);
        skin::SetKeepDrawings(true);
        ASSERT_FALSE(direct.content.empty()) << c.name;
        skin::Shared().Clear();
        {
            // Started in two steps, as the main window starts it.
            ui::DrawingWarmUp warmUp;
            ASSERT_TRUE(warmUp.StartLastWindow(scale)) << c.name;
            ASSERT_TRUE(warmUp.Start(scale, fontWindow.hwnd)) << c.name;
            warmUp.Wait();
        }
        const size_t frames = skin::ComposedFrameCount();
        const size_t backgrounds = skin::Shared().CountOfKind(skin::kSharedBackground);
        const size_t controls = skin::Shared().CountOfKind(skin::kSharedControl);
        const Look shown = c.show(scale);
        EXPECT_EQ(skin::ComposedFrameCount(), frames) << c.name << ": the frame composed anew";
        EXPECT_EQ(skin::Shared().CountOfKind(skin::kSharedBackground), backgrounds)
            << c.name << ": the background stretched anew";
        EXPECT_EQ(skin::Shared().CountOfKind(skin::kSharedControl), controls + c.drawnAtShow)
            << c.name << ": a control drawn anew";
        ExpectSameLook(shown, direct, std::string(c.name) + " after the drawings made ahead");
    }
}

Look ShowPromptPressing(float scale, int style, const wchar_t* text, int button) {
    CPromptDlg dlg;
    dlg.m_fScale = scale;
    dlg.SetText(text);
    dlg.SetStyle(style);
    return ShowAndLook(dlg, button, [&] { ::SendMessageW(dlg.m_hWnd, WM_PROMPT_ANSWER, 2, 0); });
}

// After the warm-up, a button's first hover and press copy the looks made ahead: no control of
// the window drawn anew but those it leaves to its show, and the pixels of a direct drawing in
// every look (normal, hovered, pressed).
TEST_P(KeptPairDrawing, FirstHoverAndPressAfterTheWarmUpCopyWhatWasMadeAhead) {
    const float scale = GetParam();
    ::SetCursorPos(1, 1);
    testsupport::Pump(300);
    struct Case {
        const char* name;
        std::function<Look(float)> show;
        size_t drawnAtShow;
    };
    using PromptStyle::ConfirmCancel;
    // The feedback question's small close button on white draws at the show.
    const Case cases[] = {
        {"feedback solved", [](float s) { return ShowFeedback(s, IDC_FEEDBACK_SOLVED); }, 1},
        {"feedback unsolved", [](float s) { return ShowFeedback(s, IDC_FEEDBACK_UNSOLVED); }, 1},
        {"feedback more solutions", [](float s) { return ShowFeedback(s, IDC_FEEDBACK_MORE); }, 1},
        {"confirmation, confirm",
         [](float s) { return ShowPromptPressing(s, ConfirmCancel, texts::kConfirmCreate, IDC_PROMPT_FIRST); }, 0},
        {"confirmation, cancel",
         [](float s) { return ShowPromptPressing(s, ConfirmCancel, texts::kConfirmCreate, IDC_PROMPT_SECOND); }, 0},
        {"confirmation, close",
         [](float s) { return ShowPromptPressing(s, ConfirmCancel, texts::kConfirmCreate, IDC_PROMPT_CLOSE); }, 0},
        {"empty name, centred confirm",
         [](float s) { return ShowPromptPressing(s, PromptStyle::Confirm, texts::kEnterSsid, IDC_PROMPT_FIRST); }, 0},
        {"yes and no, yes",
         [](float s) { return ShowPromptPressing(s, PromptStyle::YesNo, texts::kEnterSsid, IDC_PROMPT_FIRST); }, 0},
        {"yes and no, no",
         [](float s) { return ShowPromptPressing(s, PromptStyle::YesNo, texts::kEnterSsid, IDC_PROMPT_SECOND); }, 0},
    };
    TemplateWindow fontWindow;
    ASSERT_TRUE(fontWindow.hwnd);
    for (const Case& c : cases) {
        skin::SetKeepDrawings(false);
        const Look direct = c.show(scale);
        skin::SetKeepDrawings(true);
        ASSERT_EQ(direct.content.size(), 3u) << c.name;
        skin::Shared().Clear();
        {
            ui::DrawingWarmUp warmUp;
            ASSERT_TRUE(warmUp.Start(scale, fontWindow.hwnd)) << c.name;
            warmUp.Wait();
        }
        const size_t controls = skin::Shared().CountOfKind(skin::kSharedControl);
        const Look shown = c.show(scale);
        EXPECT_EQ(skin::Shared().CountOfKind(skin::kSharedControl), controls + c.drawnAtShow)
            << c.name << ": a look drawn anew at the hover or press";
        ExpectSameLook(shown, direct, std::string(c.name) + " after the looks made ahead");
    }
}

// The close waits only for the feedback question's first drawings, not for the hover and press
// looks still being made: its show then composes and stretches nothing anew, with the direct
// pixels. The question's drawings are begun alone while the main window is built, and the close
// may come before the rest is given; the stop then ends threads still waiting for it.
TEST_P(KeptPairDrawing, TheCloseWaitsForTheFeedbackQuestionsFirstDrawings) {
    const float scale = GetParam();
    ::SetCursorPos(1, 1);
    testsupport::Pump(300);
    skin::SetKeepDrawings(false);
    const Look direct = ShowFeedback(scale, 0);
    skin::SetKeepDrawings(true);
    struct Start {
        const char* name;
        bool early;   // the question's pieces begun alone first
        bool others;  // the other windows' pieces given before the close
    };
    for (const Start& start : {Start{"whole", false, true}, Start{"early, then the rest", true, true},
                               Start{"early, closed before the rest", true, false}}) {
        skin::Shared().Clear();
        skin::ForgetComposedFrames();
        ui::DrawingWarmUp warmUp;
        if (start.early) ASSERT_TRUE(warmUp.StartLastWindow(scale)) << start.name;
        if (start.others) ASSERT_TRUE(warmUp.Start(scale)) << start.name;
        warmUp.WaitForLastWindow();
        const size_t frames = skin::ComposedFrameCount();
        const size_t backgrounds = skin::Shared().CountOfKind(skin::kSharedBackground);
        const Look shown = ShowFeedback(scale, 0);
        EXPECT_EQ(skin::ComposedFrameCount(), frames) << start.name << ": the show composed its frame anew";
        EXPECT_EQ(skin::Shared().CountOfKind(skin::kSharedBackground), backgrounds)
            << start.name << ": the show stretched its background anew";
        ExpectSameLook(shown, direct, std::string("after the close's wait, ") + start.name);
        warmUp.Stop();
    }
}

// Every drawn control of every pair got its look; a forgotten one would draw at scale 1.0.
TEST(PairLook, EveryDrawnControlHasItsLook) {
    for (const PairCase& pair : Pairs()) {
        const Look look = pair.show(1.5f);
        EXPECT_TRUE(look.anyDrawnControl) << pair.name;
        EXPECT_EQ(look.controlWithoutLook, 0) << pair.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, KeptPairDrawing, ::testing::Values(1.0f, 1.25f, 1.5f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::to_string(static_cast<int>(info.param * 96 + 0.5f)) + "dpi";
                         });

}  // namespace
