/*
 * Runs the waiting window's life on the screen and describes its first drawings for making ahead.
 * The first idle after the window becomes visible fires the creator's callback, and the close
 * message from the creator stops the dots and ends the modal run. The drawings made ahead use the
 * same frame configuration and layout helpers as the real window, so the two must stay in step.
 */
#include "ui/ExecutePromptDlg.h"
#include "res/resource.h"
#include "skin/ContentDialog.h"
#include "skin/PngResource.h"
#include "ui/ExecutePromptLayout.h"

LayeredFrameConfig CExecutePromptDlg::FrameConfig() {
    return {skin::kProgressPair, IDB_PROGRESS_FRAME, IDD_EXECUTE_PROMPT_CHILD, /*smoothFrame*/ true};
}

CExecutePromptDlg::CExecutePromptDlg(HWND parent) : CPairFrame(IDD_EXECUTE_PROMPT, parent, FrameConfig(), TRUE) {}

namespace {

// The creation's message without dots, as the content lays it out over a client of `size`.
void DrawMessageAhead(const skin::FirstDrawingContext& context, SIZE size) {
    if (!context.hasFont) return;
    fw::ImagePtr bk;
    fw::Brush white(::CreateSolidBrush(skin::kWhite));
    fw::Font font(::CreateFontIndirectW(&context.font));
    if (!LoadPngResource(&bk, IDB_PROGRESS_BK) || !white || !font) return;
    // Text, colour, alignment and background part repeat what the content's LayoutControls gives
    // its static; a change there belongs here too.
    skin::StateInfoLook look;
    look.fill = white.Get();
    look.background = bk.get();
    look.backgroundId = IDB_PROGRESS_BK;
    look.backgroundSrc = ui::kProgressMessageBkSrc;
    look.font = font.Get();
    look.text = ui::ProgressMessageText(texts::kCreating);
    look.color = skin::kWhite;
    look.align = skin::StateAlign::WrappedCentred;
    skin::PrepareLook(look, skin::SizeOf(ui::ProgressMessageRect(skin::MakeRect(0, 0, size.cx, size.cy), context.scale)));
}

}  // namespace

skin::FirstDrawings CExecutePromptDlg::FirstDrawings(const skin::FirstDrawingContext& context) {
    const LayeredFrameConfig config = FrameConfig();
    const float s = context.scale;
    // The frame leads its content.
    const SIZE content = skin::FollowingContentSize(config.pair, s);
    // The pieces run later and on other threads, so they hold copies and nothing of this call's
    // locals.
    return {[config, s] {
                skin::PrepareFramePicture(config.frameImageId, skin::FrameSize(config.pair, s), config.smoothFrame);
            },
            [content] { skin::PrepareBackgroundPicture(IDB_PROGRESS_BK, content); },
            [context, content] { DrawMessageAhead(context, content); }};
}

void CExecutePromptDlg::OnFirstIdle() {
    // Only a shown window is on the screen (one without its picture never is).
    if (!m_onShown || !IsWindowVisible()) return;
    // Taken out and cleared before the call, so a further idle finds it empty and the callback
    // runs once.
    auto onShown = std::move(m_onShown);
    m_onShown = nullptr;
    onShown();
}

bool CExecutePromptDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_CLOSE_EXECUTE_PROMPT) {
        if (CExecutePromptChildDlg* content = Content()) content->m_stcMessage.StopAnimation();
        EndDialog(IDOK);
        result = 0;
        return true;
    }
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing.
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE) {
        result = 0;
        return true;
    }
    return CPairFrame::OnMessage(msg, wp, lp, result);
}
