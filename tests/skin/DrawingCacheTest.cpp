// The kept drawings of the drawn controls against the direct drawing (a new bitmap and a full
// draw for every paint, as without the cache): the tool's own pictures at the sizes the main,
// prompt and progress windows give the controls at 96, 120, 144 and 192 DPI, in every state,
// through WM_PRINTCLIENT into a memory DC and through WM_PAINT on the screen; and each input of
// a drawing, changed after the drawing was kept, gives the direct drawing of the new input.
#include "skin/DrawingCache.h"
#include "skin/PairGeometry.h"
#include "skin/Scale.h"
#include "tests/skin/SkinTestSupport.h"
#include "ui/MainLayout.h"
#include <gtest/gtest.h>
#include <string>

using namespace skintest;

namespace {

// Parts of the background pictures that lie under the control. Their sizes, 184 x 40 and 55 x 24,
// equal the control sizes the set-ups use at scale 1, so at that scale the part needs no
// stretching.
constexpr RECT kProgressMessageBkSrc{10, 32, 194, 72};
constexpr RECT kPromptFirstBkSrc{106, 107, 161, 131};

// The two ways a control is drawn: WM_PRINTCLIENT into a memory DC of ours, and its WM_PAINT
// (with the erase) on the screen. Each test keeps to one of them at a time, since a drawing
// kept for one target format is not used for the other.
enum class Path { kPrint, kPaint };
const char* Name(Path path) { return path == Path::kPrint ? "WM_PRINTCLIENT" : "WM_PAINT"; }

// Both ways give back a canvas of the client area, so results of one path can be compared pixel by
// pixel. RDW_UPDATENOW makes the paint happen inside the call; without it ScreenClient could read
// the pixels of an earlier paint.
std::unique_ptr<Canvas> Draw(Path path, HWND hwnd) {
    if (path == Path::kPrint) return PrintClient(hwnd);
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return ScreenClient(hwnd, false);
}

// The control drawn directly, as every paint drew before the cache.
std::unique_ptr<Canvas> DrawDirect(Path path, HWND hwnd) {
    // The switch belongs to the process, not to the control, and goes back on before the canvas is
    // returned. A way out between the two calls would leave it off, and the later comparisons
    // would then set one direct drawing against another.
    skin::SetKeepDrawings(false);
    auto canvas = Draw(path, hwnd);
    skin::SetKeepDrawings(true);
    return canvas;
}

// The test dialog made large enough for a main-window control at 192 DPI, the cursor away.
class DrawingFixture {
public:
    DrawingFixture() {
        ::SetWindowPos(dlg.m_hWnd, HWND_TOPMOST, 20, 20, 1000, 900, SWP_SHOWWINDOW);
        // The window covers x 20 to 1020 and y 20 to 920, so this point is outside it. The real
        // mouse therefore brings no hover of its own, and the look depends only on the messages
        // the tests send.
        MoveCursorTo(1270, 1015);
        LoadPngResource(&mainBk, IDT_R_MAIN_BK);
        LoadPngResource(&promptBk, IDT_R_PROMPT_BK);
        LoadPngResource(&progressBk, IDT_R_PROGRESS_BK);
    }
    // The body runs before the members are destroyed, so both buttons give up their state pictures
    // while the dialog and the background pictures still exist.
    ~DrawingFixture() {
        dlg.png.ReleaseImages();
        dlg.image.ReleaseImages();
    }

    // Shows `control` alone at the dialog's top-left corner with the given client size.
    void Place(CWindow& control, const RECT& rc) {
        // The other four are hidden because the control goes to the corner at 0, 0, where a
        // visible neighbour could cover it and end up in the pixels read from the screen. Only the
        // width and height of `rc` count; its position in the tool's window is dropped.
        for (CWindow* w : std::initializer_list<CWindow*>{&dlg.png, &dlg.image, &dlg.check, &dlg.text, &dlg.info})
            w->ShowWindow(w == &control ? SW_SHOW : SW_HIDE);
        TestDialog::Resize(control, rc.right - rc.left, rc.bottom - rc.top, 0, 0);
    }
    // A point one pixel inside the control's top-left corner, in screen coordinates, for
    // UpdateHover. Passing it in gives the hover look without moving the real cursor.
    POINT ScreenPointIn(CWindow& control) {
        RECT rc = control.GetWindowRect();
        return POINT{rc.left + 1, rc.top + 1};
    }

    TestDialog dlg;
    // The fixture owns these pictures and the controls are handed bare pointers from get(), so a
    // control must not be painted after its background picture is gone.
    fw::ImagePtr mainBk, promptBk, progressBk;
};

// One configuration of a control as a window of the tool sets it up, and its states.
struct State {
    const char* name;
    // Works on the fixture as the state before left it, so the order of a list matters: "enabled
    // again" only means something after "disabled". It takes the fixture as an argument because
    // the lists are built before any window exists.
    std::function<void(DrawingFixture&)> enter;
};
struct ControlSetup {
    const char* name;
    // The returned reference points at a control inside the fixture passed in and is valid only as
    // long as that fixture. Each call needs a fresh fixture if nothing of an earlier set-up is to
    // remain.
    std::function<CWindow&(DrawingFixture&, float scale)> make;
    std::vector<State> states;
};

// The main window's layout for a client area of 400 x 600 at scale 1; at 1.25 that is 500 x 750.
// Callers take a control's rectangle from it so that the drawings are tested at sizes the layout
// really gives.
mainui::MainLayout MainAt(float s) {
    return mainui::ComputeMainLayout(skin::MakeRect(0, 0, skin::Scaled(s, 400), skin::Scaled(s, 600)), s,
                                     skin::Scaled(s, 110), skin::Scaled(s, 50));
}

// The message goes straight to the control and is handled before SendMessage returns, so the next
// Draw already sees the new look. The same holds for Press and Leave.
void Hover(CWindow& w) { w.SendMessage(WM_MOUSEHOVER, 0, ClientPoint(2, 2)); }
void Press(CWindow& w) {
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(2, 2));
    ::ReleaseCapture();  // the look stays pressed; no click follows
}
void Leave(CWindow& w) { w.SendMessage(WM_MOUSELEAVE); }

// The button comes as a function because no fixture exists yet, and the lambdas hold it by value
// because the list outlives this call. Enabling is passed separately since the two classes do it
// differently: EnableButton for the picture button, EnableWindow for the PNG button. "normal" does
// nothing, so in a second round it shows the look that "left" ended with.
std::vector<State> ButtonStates(std::function<CWindow&(DrawingFixture&)> button,
                                std::function<void(DrawingFixture&, BOOL)> enable) {
    return {
        {"normal", [](DrawingFixture&) {}},
        {"hover", [button](DrawingFixture& f) { Hover(button(f)); }},
        {"pressed", [button](DrawingFixture& f) { Press(button(f)); }},
        {"disabled", [enable](DrawingFixture& f) { enable(f, FALSE); }},
        {"enabled again", [enable](DrawingFixture& f) { enable(f, TRUE); }},
        {"left", [button](DrawingFixture& f) { Leave(button(f)); }},
    };
}

// The order of this list is relied on elsewhere: SetupIndex names the positions and
// ASecondWindowCopiesTheProcessDrawings picks set-ups by number. Inserting an entry in the middle
// shifts both without a compile error, so add at the end or change them together.
std::vector<ControlSetup> Setups() {
    // The return type is written out because a deduced one would be a copy of the control, not a
    // reference to the one in the dialog.
    auto image = [](DrawingFixture& f) -> CWindow& { return f.dlg.image; };
    auto png = [](DrawingFixture& f) -> CWindow& { return f.dlg.png; };
    auto enableImage = [](DrawingFixture& f, BOOL on) { f.dlg.image.EnableButton(on); };
    auto enablePng = [](DrawingFixture& f, BOOL on) { f.dlg.png.EnableWindow(on); };
    return {
        {"create button", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.image, MainAt(s).create);
             // The picture is given without a resource id, so it is known only by its pointer and
             // the drawings stay with this control. The resize test below counts them there
             // through KeptDrawings. The set-ups further down that pass an id have theirs kept by
             // the process.
             f.dlg.image.SetBkImage(f.mainBk.get());
             f.dlg.image.SetBkSrcRect(mainui::kCreateBkSrc);
             f.dlg.image.LoadImages(IDT_R_CREATE_N, IDT_R_CREATE_H, IDT_R_CREATE_P, IDT_R_CREATE_D);
             return f.dlg.image;
         }, ButtonStates(image, enableImage)},
        {"more-tools button with caption", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.image, MainAt(s).moreTools);
             f.dlg.image.SetBkImage(f.mainBk.get());
             f.dlg.image.SetBkSrcRect(mainui::kMoreToolsBkSrc);
             f.dlg.image.LoadImages(IDT_R_MORE_N, IDT_R_MORE_H, IDT_R_MORE_P, IDT_R_MORE_D);
             f.dlg.image.SetCaption(L"更多", kBlue, 2, FW_BOLD);
             return f.dlg.image;
         }, ButtonStates(image, enableImage)},
        {"close button on white", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.png, MainAt(s).close);
             // The scale is an input of its own beside the size: the "small button scale" change
             // sets it to 1 with the size left alone and expects other pixels.
             f.dlg.png.m_fScale = s;
             f.dlg.png.LoadImages(IDT_R_CLOSE_N, IDT_R_CLOSE_H, IDT_R_CLOSE_P, IDT_R_CLOSE_D);
             return f.dlg.png;
         }, ButtonStates(png, enablePng)},
        {"answer button on the prompt's background, with caption", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.png, skin::MakeRect(0, 0, skin::Scaled(s, 55), skin::Scaled(s, 24)));
             f.dlg.png.SetBkImage(f.promptBk.get());
             f.dlg.png.SetBkSrcRect(kPromptFirstBkSrc);
             // The pressed picture is also given as the disabled one, so these two states differ
             // in nothing that comes from the picture.
             f.dlg.png.LoadImages(IDT_R_YES_N, IDT_R_YES_H, IDT_R_YES_P, IDT_R_YES_P);
             f.dlg.png.SetCaption(L"是", 1, FW_BOLD);
             return f.dlg.png;
         }, ButtonStates(png, enablePng)},
        {"agreement check box", [](DrawingFixture& f, float s) -> CWindow& {
             // The last state disables the window and none enables it again, so in the second
             // round the three check states are drawn on a disabled check box. That covers both
             // combinations without further entries.
             f.Place(f.dlg.check, MainAt(s).agree);
             f.dlg.check.m_fScale = s;
             f.dlg.check.InitFontFromParent();
             f.dlg.check.SetWindowText(L"我已阅读并同意");
             return f.dlg.check;
         },
         {{"checked", [](DrawingFixture& f) { f.dlg.check.SetCheck(BST_CHECKED); }},
          {"unchecked", [](DrawingFixture& f) { f.dlg.check.SetCheck(BST_UNCHECKED); }},
          {"indeterminate", [](DrawingFixture& f) { f.dlg.check.SetCheck(BST_INDETERMINATE); }},
          {"disabled", [](DrawingFixture& f) { f.dlg.check.EnableWindow(FALSE); }}}},
        {"version label", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.text, MainAt(s).version);
             f.dlg.text.SetWindowText(L"1.0.21.1008");
             f.dlg.text.SetBkImage(f.mainBk.get());
             f.dlg.text.SetBkSrcRect(mainui::kVersionBkSrc);
             f.dlg.text.SetFontSize(0, 0);
             f.dlg.text.SetFormat(skin::TextFormat::SingleLeft);
             // The first colour is the normal one and the second the hover one. With both white,
             // the label's text colour does not change under the pointer.
             f.dlg.text.SetTextColors(kWhite, kWhite);
             return f.dlg.text;
         },
         {{"shown", [](DrawingFixture&) {}}}},
        {"link", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.text, MainAt(s).feedback);
             f.dlg.text.SetWindowText(L"反馈问题");
             f.dlg.text.SetFontSize(0, 0);
             f.dlg.text.SetFormat(skin::TextFormat::SingleLeft);
             // Two different colours make the hover visible. No background picture is set, so
             // every input of this drawing is known by value and the process can keep it.
             f.dlg.text.SetTextColors(RGB(0x5C, 0x5C, 0xFF), kBlue);
             return f.dlg.text;
         },
         {{"normal", [](DrawingFixture&) {}},
          {"hover", [](DrawingFixture& f) { f.dlg.text.UpdateHover(f.ScreenPointIn(f.dlg.text)); }},
          {"left", [](DrawingFixture& f) { f.dlg.text.UpdateHover(POINT{-5, -5}); }}}},
        {"prompt message", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.text, skin::MakeRect(0, 0, skin::Scaled(s, 250), skin::Scaled(s, 60)));
             f.dlg.text.SetWindowText(L"请输入热点名称，密码不能少于八位，确定后开始创建热点");
             f.dlg.text.SetFontSize(0, 0);
             f.dlg.text.SetFormat(skin::TextFormat::WrappedEditLeft);
             f.dlg.text.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0));
             return f.dlg.text;
         },
         {{"shown", [](DrawingFixture&) {}}}},
        {"progress message", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.info, skin::MakeRect(0, 0, skin::Scaled(s, 184), skin::Scaled(s, 40)));
             // The set-up does not start the animation; the states send the timer message by hand,
             // one per step, so the number of dots is known at each drawing. The count runs 0, 1,
             // 2, 3 and back to 0, so the five states have four different looks and the last must
             // equal the first.
             f.dlg.info.SetWindowText(L"正在创建热点，请稍等");
             f.dlg.info.SetAlign(skin::StateAlign::WrappedCentred);
             f.dlg.info.SetStateTextColor(kWhite);
             f.dlg.info.SetBkImage(f.progressBk.get());
             f.dlg.info.SetFontSize(0, 0);
             f.dlg.info.SetBkSrcRect(kProgressMessageBkSrc);
             return f.dlg.info;
         },
         {{"no dots", [](DrawingFixture&) {}},
          {"one dot", [](DrawingFixture& f) { f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }},
          {"two dots", [](DrawingFixture& f) { f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }},
          {"three dots", [](DrawingFixture& f) { f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }},
          {"back to none", [](DrawingFixture& f) { f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }}}},
        // As the dialogs set them up: over their own picture, known by its id, so the drawings
        // are kept for every window of the process.
        {"answer button over the prompt's own picture", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.png, skin::MakeRect(0, 0, skin::Scaled(s, 55), skin::Scaled(s, 24)));
             // The id beside the pointer says which picture this is, so a later window with its
             // own copy of the same picture can use the same drawing.
             f.dlg.png.SetBkImage(f.promptBk.get(), IDT_R_PROMPT_BK);
             f.dlg.png.SetBkSrcRect(kPromptFirstBkSrc);
             f.dlg.png.LoadImages(IDT_R_YES_N, IDT_R_YES_H, IDT_R_YES_P, IDT_R_YES_P);
             return f.dlg.png;
         }, ButtonStates(png, enablePng)},
        {"answer picture over the feedback's own picture", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.image, skin::MakeRect(0, 0, skin::Scaled(s, 266), skin::Scaled(s, 60)));
             f.dlg.image.SetBkImage(f.mainBk.get(), IDT_R_MAIN_BK);
             f.dlg.image.SetBkSrcRect(mainui::kCreateBkSrc);
             f.dlg.image.LoadImages(IDT_R_CREATE_N, IDT_R_CREATE_H, IDT_R_CREATE_P, IDT_R_CREATE_D);
             return f.dlg.image;
         }, ButtonStates(image, enableImage)},
        {"prompt message over the prompt's own picture", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.text, skin::MakeRect(0, 0, skin::Scaled(s, 250), skin::Scaled(s, 60)));
             f.dlg.text.SetWindowText(L"您确定创建热点吗？");
             f.dlg.text.SetFontSize(0, 0);
             f.dlg.text.SetFormat(skin::TextFormat::WrappedEditLeft);
             f.dlg.text.SetBkImage(f.promptBk.get(), IDT_R_PROMPT_BK);
             // This part is 300 x 60 while the control is 250 x 60 at scale 1, so the widths
             // differ even there, unlike the progress message, whose part matches its control.
             f.dlg.text.SetBkSrcRect(RECT{10, 40, 310, 100});
             return f.dlg.text;
         },
         {{"shown", [](DrawingFixture&) {}}}},
        {"progress message over the progress's own picture", [](DrawingFixture& f, float s) -> CWindow& {
             f.Place(f.dlg.info, skin::MakeRect(0, 0, skin::Scaled(s, 184), skin::Scaled(s, 40)));
             f.dlg.info.SetWindowText(L"正在创建热点，请稍等");
             f.dlg.info.SetAlign(skin::StateAlign::WrappedCentred);
             f.dlg.info.SetStateTextColor(kWhite);
             f.dlg.info.SetBkImage(f.progressBk.get(), IDT_R_PROGRESS_BK);
             f.dlg.info.SetFontSize(0, 0);
             f.dlg.info.SetBkSrcRect(kProgressMessageBkSrc);
             return f.dlg.info;
         },
         {{"no dots", [](DrawingFixture&) {}},
          {"one dot", [](DrawingFixture& f) { f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }},
          {"two dots", [](DrawingFixture& f) { f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }},
          {"three dots", [](DrawingFixture& f) { f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }},
          {"back to none", [](DrawingFixture& f) { f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }}}},
    };
}

// Finds the control by address, since the count is asked of the concrete class and not of CWindow.
// Whatever is not one of the first four is taken for the info control, so pass only a control of
// this same fixture.
size_t KeptDrawingsOf(DrawingFixture& f, CWindow& w) {
    if (&w == &f.dlg.png) return f.dlg.png.KeptDrawings();
    if (&w == &f.dlg.image) return f.dlg.image.KeptDrawings();
    if (&w == &f.dlg.check) return f.dlg.check.KeptDrawings();
    if (&w == &f.dlg.text) return f.dlg.text.KeptDrawings();
    return f.dlg.info.KeptDrawings();
}

class KeptDrawingByScale : public ::testing::TestWithParam<float> {};

}  // namespace

// Each state is drawn twice with the cache (the first fills it, the second copies the kept
// drawing) and compared with the direct drawing; going through the states a second time copies
// drawings kept in the first, and keeps no more than one drawing per look.
TEST_P(KeptDrawingByScale, EqualsTheDirectDrawingInEveryState) {
    const float scale = GetParam();
    for (Path path : {Path::kPrint, Path::kPaint}) {
        for (const ControlSetup& setup : Setups()) {
            // Emptied for each set-up and path, so the counts below are not raised by drawings of
            // the set-up before, and a drawing kept for one path cannot stand in for the other.
            skin::Shared().Clear();
            DrawingFixture f;
            CWindow& control = setup.make(f, scale);
            // For a button this makes 2 rounds x 6 states x 2 copies = 24 paints with the cache
            // on, while at most 6 drawings may be kept by the control. A key that changed from
            // paint to paint would break that bound.
            for (int round = 0; round < 2; ++round) {
                for (const State& state : setup.states) {
                    state.enter(f);
                    const std::string what = std::string(Name(path)) + ", " + setup.name + ", " + state.name +
                                             ", round " + std::to_string(round);
                    auto direct = DrawDirect(path, control.m_hWnd);
                    // An empty canvas would equal another empty canvas, and the comparisons below
                    // would pass without having looked at a single pixel.
                    ASSERT_GT(direct->width(), 0) << what;
                    for (int copy = 0; copy < 2; ++copy)
                        EXPECT_TRUE(Draw(path, control.m_hWnd)->SameAs(*direct)) << what << ", copy " << copy;
                }
            }
            // Kept by the control, or for the process where every input is known by value (the
            // process's store also holds what the dialog's own paints drew during the set-up).
            EXPECT_LE(KeptDrawingsOf(f, control), setup.states.size()) << setup.name;
            // Without this the test would also pass if nothing were ever kept, because each paint
            // would then simply be a direct drawing. The sum is used because the drawing may be in
            // either place.
            EXPECT_GE(KeptDrawingsOf(f, control) + skin::Shared().Count(), 1u) << setup.name;
        }
    }
}

// A control of a later window with the same inputs copies what the first one drew: every state
// gives the direct drawing, and the process keeps nothing more for it.
TEST_P(KeptDrawingByScale, ASecondWindowCopiesTheProcessDrawings) {
    const float scale = GetParam();
    const std::vector<ControlSetup> setups = Setups();
    // The set-ups chosen here either give their background picture with its id or have no
    // background picture, so nothing in their drawings is tied to one window. Those with a picture
    // known only by its pointer cannot be shared and are left out.
    for (size_t index : {size_t{9}, size_t{10}, size_t{11}, size_t{12}, size_t{2}, size_t{6}, size_t{4}}) {  // 4: the check box
        const ControlSetup& setup = setups[index];
        // Emptied once per set-up and not once per window: the second window has to find what the
        // first one left.
        skin::Shared().Clear();
        for (int window = 0; window < 2; ++window) {
            // Built inside the loop, so the first window is destroyed before the second is made.
            // The drawings must therefore outlive the window that drew them.
            DrawingFixture f;
            CWindow& control = setup.make(f, scale);
            for (const State& state : setup.states) {
                state.enter(f);
                const std::string what = std::string(setup.name) + ", " + state.name + ", window " + std::to_string(window);
                auto direct = DrawDirect(Path::kPaint, control.m_hWnd);
                // Counted after the direct drawing and just before the kept one, so only what that
                // single Draw adds can change the number. It is compared for the second window
                // only, as the first one is there to fill the store.
                const size_t keptBefore = skin::Shared().Count();
                EXPECT_TRUE(Draw(Path::kPaint, control.m_hWnd)->SameAs(*direct)) << what;
                if (window == 1) EXPECT_EQ(skin::Shared().Count(), keptBefore) << what << ": drawn anew";
            }
            // Zero shows that the drawings went to the process's store and were not kept a second
            // time by the control.
            EXPECT_EQ(KeptDrawingsOf(f, control), 0u) << setup.name << ": kept by the control";
            EXPECT_GE(skin::Shared().Count(), 1u) << setup.name;
        }
    }
    skin::Shared().Clear();
}

INSTANTIATE_TEST_SUITE_P(Dpi, KeptDrawingByScale, ::testing::Values(1.0f, 1.25f, 1.5f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // scale such as 1.25 cannot be used as it is. It becomes 1.25 x 96 +
                             // 0.5 = 120.5, cut to 120, giving "120dpi".
                             return std::to_string(static_cast<int>(info.param * 96 + 0.5f)) + "dpi";
                         });

namespace {

// A change of one input of a drawing that is already kept.
struct Change {
    const char* name;
    size_t setup;  // index into Setups()
    // Makes the change after the old drawing has been kept. What the old drawing needs first, such
    // as a hover before the hover colour changes, belongs in `prepare`.
    std::function<void(DrawingFixture&, CWindow&)> apply;
    // Runs before the drawing is kept (default: nothing).
    std::function<void(DrawingFixture&, CWindow&)> prepare = [](DrawingFixture&, CWindow&) {};
};

enum SetupIndex {
    // Positions in the list that Setups() returns, in the same order: kLink is 6 and kAnswerOwn is
    // 9. The names ending in Own are the set-ups whose background comes with its id.
    kCreate = 0, kMoreTools, kClose, kAnswer, kCheck, kVersion, kLink, kPrompt, kProgress,
    kAnswerOwn, kPictureOwn, kPromptOwn, kProgressOwn
};

void Grow(CWindow& w) {
    // A client rectangle starts at 0, 0, so right and bottom are the width and height. Both grow,
    // by different amounts, and the control stays in the corner where Place put it.
    RECT rc = w.GetClientRect();
    TestDialog::Resize(w, rc.right + 7, rc.bottom + 3, 0, 0);
}

// Each entry must alter the pixels at scale 1.5, the scale the test uses, because the test fails
// when a change does not show. Choose new values that differ visibly from what the set-up gave.
std::vector<Change> Changes() {
    return {
        {"button size", kCreate, [](DrawingFixture&, CWindow& w) { Grow(w); }},
        {"button background picture", kCreate, [](DrawingFixture& f, CWindow&) { f.dlg.image.SetBkImage(f.promptBk.get()); }},
        {"button background part", kCreate, [](DrawingFixture& f, CWindow&) { f.dlg.image.SetBkSrcRect(RECT{0, 0, 246, 47}); }},
        {"button pictures", kCreate, [](DrawingFixture& f, CWindow&) {
             // Replaces the pictures while the state stays normal, so a drawing looked up by state
             // and size alone would come back with the old picture.
             f.dlg.image.LoadImages(IDT_R_MORE_N, IDT_R_MORE_H, IDT_R_MORE_P, IDT_R_MORE_D); }},
        {"button strip", kCreate, [](DrawingFixture& f, CWindow&) { f.dlg.image.LoadStripImage(IDT_STRIP); }},
        {"button caption", kCreate, [](DrawingFixture& f, CWindow&) { f.dlg.image.SetCaption(L"创建", kRed); }},
        {"button caption colour and font", kMoreTools, [](DrawingFixture& f, CWindow&) {
             // The text stays the same and only colour, size and weight change, so the difference
             // cannot come from the wording.
             f.dlg.image.SetCaption(L"更多", kRed, 4, FW_NORMAL); }},
        {"button disabled", kCreate, [](DrawingFixture& f, CWindow&) { f.dlg.image.EnableButton(FALSE); }},
        {"button hover", kCreate, [](DrawingFixture&, CWindow& w) { Hover(w); }},
        {"small button scale", kClose, [](DrawingFixture& f, CWindow&) { f.dlg.png.m_fScale = 1.0f; }},
        {"answer background picture", kAnswer, [](DrawingFixture& f, CWindow&) { f.dlg.png.SetBkImage(f.mainBk.get()); }},
        {"small button window disabled", kClose, [](DrawingFixture& f, CWindow&) { f.dlg.png.EnableWindow(FALSE); }},
        {"small button pressed", kClose, [](DrawingFixture&, CWindow& w) { Press(w); }},
        {"small button size", kClose, [](DrawingFixture&, CWindow& w) { Grow(w); }},
        {"answer caption", kAnswer, [](DrawingFixture& f, CWindow&) { f.dlg.png.SetCaption(L"否", 1, FW_BOLD); }},
        {"answer background part", kAnswer, [](DrawingFixture& f, CWindow&) { f.dlg.png.SetBkSrcRect(RECT{0, 0, 55, 24}); }},
        {"check state", kCheck, [](DrawingFixture& f, CWindow&) { f.dlg.check.SetCheck(BST_CHECKED); }},
        {"check text", kCheck, [](DrawingFixture& f, CWindow&) { f.dlg.check.SetWindowText(L"同意"); }},
        {"check text colour", kCheck, [](DrawingFixture& f, CWindow&) { f.dlg.check.SetTextColor(kRed); }},
        {"check scale", kCheck, [](DrawingFixture& f, CWindow&) { f.dlg.check.m_fScale = 2.5f; }},
        {"check background", kCheck, [](DrawingFixture& f, CWindow&) {
             // The check box has no background in its set-up, so this goes from none to a picture
             // with a chosen part.
             f.dlg.check.SetBkImage(f.mainBk.get());
             f.dlg.check.SetBkSrcRect(mainui::kCreateBkSrc); }},
        {"check size", kCheck, [](DrawingFixture&, CWindow& w) { Grow(w); }},
        {"label text", kVersion, [](DrawingFixture& f, CWindow&) { f.dlg.text.SetWindowText(L"2.0"); }},
        {"label background part", kVersion, [](DrawingFixture& f, CWindow&) { f.dlg.text.SetBkSrcRect(mainui::kCreateBkSrc); }},
        {"label background picture", kVersion, [](DrawingFixture& f, CWindow&) { f.dlg.text.SetBkImage(f.promptBk.get()); }},
        {"label font", kVersion, [](DrawingFixture& f, CWindow&) { f.dlg.text.SetFontSize(4, FW_BOLD); }},
        {"label colours", kVersion, [](DrawingFixture& f, CWindow&) { f.dlg.text.SetTextColors(kRed, kRed); }},
        {"label format", kVersion, [](DrawingFixture& f, CWindow&) { f.dlg.text.SetFormat(skin::TextFormat::SingleCentred); }},
        {"label size", kVersion, [](DrawingFixture&, CWindow& w) { Grow(w); }},
        {"link hover", kLink, [](DrawingFixture& f, CWindow&) { f.dlg.text.UpdateHover(f.ScreenPointIn(f.dlg.text)); }},
        {"link hover colour", kLink,
         [](DrawingFixture& f, CWindow&) { f.dlg.text.SetTextColors(RGB(0x5C, 0x5C, 0xFF), kGreen); },
         [](DrawingFixture& f, CWindow&) { f.dlg.text.UpdateHover(f.ScreenPointIn(f.dlg.text)); }},
        {"message layout", kPrompt, [](DrawingFixture& f, CWindow&) { f.dlg.text.SetFormat(skin::TextFormat::WrappedFromTop); }},
        {"progress dots", kProgress, [](DrawingFixture& f, CWindow&) {
             // One tick takes the suffix from no dots to one. The text set on the window is
             // unchanged, so the dots must count as an input themselves.
             f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }},
        {"progress text", kProgress, [](DrawingFixture& f, CWindow&) { f.dlg.info.SetWindowText(L"正在关闭"); }},
        {"progress alignment", kProgress, [](DrawingFixture& f, CWindow&) { f.dlg.info.SetAlign(skin::StateAlign::SingleLeft); }},
        {"progress colour", kProgress, [](DrawingFixture& f, CWindow&) { f.dlg.info.SetStateTextColor(kRed); }},
        {"progress font", kProgress, [](DrawingFixture& f, CWindow&) { f.dlg.info.SetFontSize(5, FW_BOLD); }},
        {"progress background part", kProgress, [](DrawingFixture& f, CWindow&) { f.dlg.info.SetBkSrcRect(RECT{0, 52, 204, 104}); }},
        {"progress background picture", kProgress, [](DrawingFixture& f, CWindow&) { f.dlg.info.SetBkImage(f.mainBk.get()); }},
        {"own answer background part", kAnswerOwn, [](DrawingFixture& f, CWindow&) { f.dlg.png.SetBkSrcRect(RECT{0, 0, 55, 24}); }},
        {"own answer background picture", kAnswerOwn,
         [](DrawingFixture& f, CWindow&) { f.dlg.png.SetBkImage(f.mainBk.get(), IDT_R_MAIN_BK); }},
        {"own answer pressed", kAnswerOwn, [](DrawingFixture&, CWindow& w) { Press(w); }},
        {"own picture strip", kPictureOwn, [](DrawingFixture& f, CWindow&) { f.dlg.image.LoadStripImage(IDT_STRIP); }},
        {"own picture pictures", kPictureOwn, [](DrawingFixture& f, CWindow&) {
             f.dlg.image.LoadImages(IDT_R_MORE_N, IDT_R_MORE_H, IDT_R_MORE_P, IDT_R_MORE_D); }},
        {"own message text", kPromptOwn, [](DrawingFixture& f, CWindow&) { f.dlg.text.SetWindowText(L"创建热点失败"); }},
        {"own message font", kPromptOwn, [](DrawingFixture& f, CWindow&) { f.dlg.text.SetFontSize(4, FW_BOLD); }},
        {"own message without its picture", kPromptOwn,
         [](DrawingFixture& f, CWindow&) {
             // Null takes the background away, and the text changes in the same step. Neither the
             // old picture nor the old words may come back from the drawing kept with the id.
             f.dlg.text.SetBkImage(nullptr);
             f.dlg.text.SetWindowText(L"x");
         }},
        {"own progress dots", kProgressOwn, [](DrawingFixture& f, CWindow&) {
             f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }},
        {"own progress font", kProgressOwn, [](DrawingFixture& f, CWindow&) { f.dlg.info.SetFontSize(5, FW_BOLD); }},
        {"progress reset", kProgress, [](DrawingFixture& f, CWindow&) { f.dlg.info.ResetAnimation(); },
         [](DrawingFixture& f, CWindow&) { f.dlg.info.SendMessage(WM_TIMER, CDrawStateInfoStatic::kDotsTimerId); }},
    };
}

}  // namespace

// The change must show (the new direct drawing differs from the kept one), and the paint must
// then give the direct drawing of the new input.
TEST(KeptDrawingInputs, EachChangeGivesTheDirectDrawingOfTheNewInput) {
    const std::vector<ControlSetup> setups = Setups();
    for (Path path : {Path::kPrint, Path::kPaint}) {
        for (const Change& change : Changes()) {
            // A new fixture for each entry keeps the changes from adding up. The process's store
            // is not emptied here, so drawings from earlier entries may still be in it and must
            // not be taken for this one.
            DrawingFixture f;
            // At 1.5 the later change to a scale of 1 for the small button, or 2.5 for the check
            // box, is a real one. Starting at 1 would make the first of them change nothing.
            CWindow& control = setups[change.setup].make(f, 1.5f);
            change.prepare(f, control);
            // This paint goes through the cache, so it both records the old look and leaves a kept
            // drawing that the changed control could wrongly copy.
            auto before = Draw(path, control.m_hWnd);
            change.apply(f, control);
            auto direct = DrawDirect(path, control.m_hWnd);
            // If old and new looked the same, copying the outdated drawing would pass the next
            // check, so a change that does not show counts as a failure.
            EXPECT_FALSE(direct->SameAs(*before)) << Name(path) << ", " << change.name << ": the change does not show";
            EXPECT_TRUE(Draw(path, control.m_hWnd)->SameAs(*direct)) << Name(path) << ", " << change.name;
        }
    }
}

// A new size leaves only the drawing of the new size; the window's end releases them all.
TEST(KeptDrawingInputs, ResizeDropsTheOldDrawingsAndDestroyReleasesTheRest) {
    const long gdiBefore = fw::LiveGdiOwners();
    {
        DrawingFixture f;
        CWindow& button = Setups()[kCreate].make(f, 1.5f);
        // The three steps give the hover, pressed and normal looks. All are painted on the screen,
        // so there is one drawing per look, three in all, and none for a second target format.
        for (auto step : {Hover, Press, Leave}) {
            step(button);
            Draw(Path::kPaint, button.m_hWnd);
        }
        EXPECT_EQ(f.dlg.image.KeptDrawings(), 3u);
        Grow(button);
        Draw(Path::kPaint, button.m_hWnd);
        // After the resize only the normal look was painted, so the one drawing left is that look
        // in the new size, and the three of the old size are gone.
        EXPECT_EQ(f.dlg.image.KeptDrawings(), 1u);
        // The window is destroyed while the control object still lives, so the count can be asked
        // afterwards and shows that the window's end, not the destructor, let the drawings go.
        f.dlg.DestroyWindow();
        EXPECT_EQ(f.dlg.image.KeptDrawings(), 0u);
    }
    EXPECT_EQ(fw::LiveGdiOwners(), gdiBefore);
}

// The hover, pressed and disabled pictures wait for their first use and are then released with
// the others.
TEST(KeptDrawingInputs, StatePicturesAreDecodedAtFirstUseAndReleasedWithTheRest) {
    DrawingFixture f;
    CWindow& button = Setups()[kCreate].make(f, 1.0f);
    // Taken after the set-up, so it already includes the three backgrounds and the button's normal
    // picture. That is why the first paint below adds nothing.
    const long loaded = fw::LiveImages();
    PrintClient(button.m_hWnd);
    EXPECT_EQ(fw::LiveImages(), loaded);
    Hover(button);
    PrintClient(button.m_hWnd);
    EXPECT_EQ(fw::LiveImages(), loaded + 1);
    f.dlg.image.EnableButton(FALSE);
    PrintClient(button.m_hWnd);
    // Two more than at the start: hover and disabled. The pressed look was never painted, so its
    // picture was never decoded.
    EXPECT_EQ(fw::LiveImages(), loaded + 2);
    f.dlg.image.ReleaseImages();
    // Three button pictures go, normal, hover and disabled: loaded + 2 - 3 = loaded - 1. The
    // backgrounds belong to the fixture and stay.
    EXPECT_EQ(fw::LiveImages(), loaded - 1);
    // Released pictures are not decoded again by a later paint.
    PrintClient(button.m_hWnd);
    EXPECT_EQ(fw::LiveImages(), loaded - 1);
}
