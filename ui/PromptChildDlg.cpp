#include "ui/PromptChildDlg.h"
#include "res/resource.h"
#include "skin/ControlLayout.h"
#include "skin/PngResource.h"
#include "ui/PromptLayout.h"

CPromptChildDlg::CPromptChildDlg(HWND parent)
    : CContentDialog(IDD_PROMPT_CHILD, parent, skin::kPromptPair, IDB_PROMPT_BK) {}

void CPromptChildDlg::DoDataExchange() {
    DDX_Control(IDC_PROMPT_CLOSE, m_btnClose);
    DDX_Control(IDC_PROMPT_FIRST, m_btnFirst);
    DDX_Control(IDC_PROMPT_SECOND, m_btnSecond);
    DDX_Control(IDC_PROMPT_MESSAGE, m_stcMessage);
}

namespace {
void Load(CPngButton& button, const ui::ButtonPictures& p) {
    button.LoadImages(p.normal, p.hover, p.pressed, p.disabled);
    // Never drawn: the name a screen reader reads.
    if (p.name) button.SetWindowText(p.name);
}
}  // namespace

void CPromptChildDlg::LayoutControls(BOOL first) {
    const float s = m_fScale;
    const ui::PromptLayout l = ui::ComputePromptLayout(GetClientRect(), s);
    const ui::PromptButtons style = ui::PromptButtonsOf(m_nStyle);

    const skin::Look look = CurrentLook();
    if (first) {
        m_btnClose.SetLook(look);
        m_btnClose.SetBkSrcRect(ui::kPromptCloseBkSrc);
        Load(m_btnClose, ui::kPromptClosePictures);
    }
    m_btnClose.MoveWindow(l.close, TRUE);

    if (first) {
        // The answer pictures are drawn whole at every scale.
        m_btnFirst.SetLook(look.WithUntrimmedPictures());
        m_btnFirst.SetBkSrcRect(ui::kPromptFirstBkSrc);
        m_btnSecond.SetLook(look.WithUntrimmedPictures());
        m_btnSecond.SetBkSrcRect(ui::kPromptSecondBkSrc);
        Load(m_btnFirst, style.first);
        Load(m_btnSecond, style.second);
    }
    m_btnFirst.MoveWindow(l.first, TRUE);
    m_btnSecond.MoveWindow(l.second, TRUE);
    m_btnFirst.ShowWindow(SW_SHOW);
    m_btnSecond.ShowWindow(style.secondShown ? SW_SHOW : SW_HIDE);
    if (!style.secondShown) CenterFirstButton();

    if (first) {
        m_stcMessage.SetLook(look);
        m_stcMessage.SetFormat(skin::TextFormat::WrappedEditLeft);
        // The message's top reaches into the title strip once the picture is stretched: it
        // paints the content's own background, so the strip's lower edge stays straight.
        m_stcMessage.SetParentBackground(true);
    }
    m_stcMessage.SetBkImage(m_pBkImage.get(), BkPictureId());
    m_stcMessage.SetWindowText(m_strText);
    m_stcMessage.MoveWindow(l.message, TRUE);
}

namespace {

// The messages most runs show: the checks of the name and passphrase, the confirmation and the outcomes.
constexpr const wchar_t* kUsualMessages[] = {texts::kEnterSsid,     texts::kEnterPassword,    texts::kPasswordTooShort,
                                             texts::kConfirmCreate, texts::kCreateSucceeded, texts::kCreateFailed};

// The look the content binds its controls with (CurrentLook), for a content not yet made.
skin::Look ContentLook(float scale, Gdiplus::Image* background) {
    skin::Look look;
    look.scale = scale;
    look.background = background;
    look.backgroundId = IDB_PROMPT_BK;
    return look;
}

struct AheadButton {
    const ui::ButtonPictures& pictures;
    RECT bkSrc;
    RECT place;
    skin::Look look;
};
constexpr int kAheadButtons = 5;

UINT StatePictureOf(const ui::ButtonPictures& p, int state) {
    return state == skin::kStateHover ? p.hover : state == skin::kStatePressed ? p.pressed : p.normal;
}

// The buttons' looks in `state`; `only` >= 0: that one of the buttons alone.
void DrawButtonsAhead(float s, SIZE size, int state, int only = -1) {
    fw::ImagePtr bk;
    fw::Brush white(::CreateSolidBrush(skin::kWhite));
    if (!LoadPngResource(&bk, IDB_PROMPT_BK) || !white) return;
    const skin::Look look = ContentLook(s, bk.get());
    const ui::PromptLayout l = ui::ComputePromptLayout(skin::MakeRect(0, 0, size.cx, size.cy), s);
    // As LayoutControls binds them: the answer pictures are drawn whole at every scale.
    const AheadButton buttons[kAheadButtons] = {
        {ui::kPromptClosePictures, ui::kPromptCloseBkSrc, l.close, look},
        {ui::kYesPictures, ui::kPromptFirstBkSrc, l.first, look.WithUntrimmedPictures()},
        {ui::kConfirmPictures, ui::kPromptFirstBkSrc, l.first, look.WithUntrimmedPictures()},
        {ui::kNoPictures, ui::kPromptSecondBkSrc, l.second, look.WithUntrimmedPictures()},
        {ui::kCancelPictures, ui::kPromptSecondBkSrc, l.second, look.WithUntrimmedPictures()}};
    for (int i = 0; i < kAheadButtons; ++i) {
        if (only >= 0 && i != only) continue;
        const AheadButton& b = buttons[i];
        const UINT id = StatePictureOf(b.pictures, state);
        fw::ImagePtr picture;
        if (!LoadPngResource(&picture, id)) continue;
        skin::PrepareLook(skin::PngButtonLookOf(white.Get(), b.look.background, b.look.backgroundId, b.bkSrc, nullptr,
                                                L"", picture.get(), id, skin::PngButtonPictureScale(b.look), state,
                                                true),
                          skin::SizeOf(b.place));
    }
}

// The message lies on the content's own background (as it paints it), in the content's font.
void DrawMessagesAhead(const skin::FirstDrawingContext& context, SIZE size) {
    // Held while the messages are drawn over it.
    const std::shared_ptr<const fw::Bitmap> stretched = skin::KeptBackgroundPicture(IDB_PROMPT_BK, size);
    if (!stretched || !context.hasFont) return;
    fw::ImagePtr bk;
    fw::Brush white(::CreateSolidBrush(skin::kWhite));
    fw::Font font(::CreateFontIndirectW(&context.font));
    if (!LoadPngResource(&bk, IDB_PROMPT_BK) || !white || !font) return;
    skin::DrawTextLook look;
    look.fill = white.Get();
    look.background = bk.get();
    look.backgroundId = IDB_PROMPT_BK;
    look.parent.on = true;
    look.parent.picture = stretched->Get();
    look.parent.client = skin::MakeRect(0, 0, size.cx, size.cy);
    look.parent.place = ui::ComputePromptLayout(look.parent.client, context.scale).message;
    look.font = font.Get();
    look.format = skin::TextFormat::WrappedEditLeft;
    for (const wchar_t* text : kUsualMessages) {
        look.text = text;
        skin::PrepareLook(look, skin::SizeOf(look.parent.place));
    }
}

}  // namespace

skin::FirstDrawings CPromptChildDlg::FirstDrawings(const skin::FirstDrawingContext& context, SIZE size) {
    return {[context, size] { DrawMessagesAhead(context, size); },
            [context, size] { DrawButtonsAhead(context.scale, size, skin::kStateNormal); }};
}

// One look a piece, the pressed ones first.
skin::FirstDrawings CPromptChildDlg::FirstPressDrawings(const skin::FirstDrawingContext& context, SIZE size) {
    skin::FirstDrawings pieces;
    const float s = context.scale;
    for (int state : {skin::kStatePressed, skin::kStateHover})
        for (int i = 0; i < kAheadButtons; ++i)
            pieces.push_back([s, size, state, i] { DrawButtonsAhead(s, size, state, i); });
    return pieces;
}

void CPromptChildDlg::CenterFirstButton() {
    m_btnFirst.MoveWindow(ui::ComputePromptLayout(GetClientRect(), m_fScale).firstCentred, TRUE);
}

bool CPromptChildDlg::OnButtonClicked(WORD id) {
    HWND frame = GetParent();
    switch (id) {
    case IDC_PROMPT_CLOSE: ::SendMessageW(frame, WM_CLOSE, 0, 0); return true;
    case IDC_PROMPT_FIRST: ::SendMessageW(frame, WM_PROMPT_ANSWER, kPromptAnswerFirst, 0); return true;
    case IDC_PROMPT_SECOND: ::SendMessageW(frame, WM_PROMPT_ANSWER, kPromptAnswerSecond, 0); return true;
    default: return CContentDialog::OnButtonClicked(id);
    }
}
