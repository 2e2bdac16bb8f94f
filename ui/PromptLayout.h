// Layout of the prompt's content: close button, the two answer buttons and the message.
// Pure functions of the client rectangle and the scale factor.
#pragma once
#include <windows.h>
#include "res/PromptStyle.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "skin/PairGeometry.h"

namespace ui {

// Pictures of a button in the order normal, hover, pressed, disabled, and the caption they
// show, as a screen reader reads it.
struct ButtonPictures {
    UINT normal, hover, pressed, disabled;
    const wchar_t* name;
};

// The answer buttons of a prompt style.
struct PromptButtons {
    ButtonPictures first;
    ButtonPictures second;
    bool secondShown;  // the second button is visible; else the first is centred
};

constexpr ButtonPictures kPromptClosePictures{IDB_PROMPT_CLOSE_NORMAL, IDB_PROMPT_CLOSE_HOVER,
                                              IDB_PROMPT_CLOSE_PRESSED, IDB_PROMPT_CLOSE_PRESSED, nullptr};
constexpr ButtonPictures kYesPictures{IDB_YES_NORMAL, IDB_YES_HOVER, IDB_YES_PRESSED, IDB_YES_PRESSED,
                                      texts::kAnswerYes};
constexpr ButtonPictures kNoPictures{IDB_NO_NORMAL, IDB_NO_HOVER, IDB_NO_PRESSED, IDB_NO_PRESSED, texts::kAnswerNo};
constexpr ButtonPictures kConfirmPictures{IDB_CONFIRM_NORMAL, IDB_CONFIRM_HOVER, IDB_CONFIRM_PRESSED,
                                          IDB_CONFIRM_PRESSED, texts::kAnswerConfirm};
constexpr ButtonPictures kCancelPictures{IDB_CANCEL_NORMAL, IDB_CANCEL_HOVER, IDB_CANCEL_PRESSED,
                                         IDB_CANCEL_PRESSED, texts::kAnswerCancel};

// Any other style than the four shows the single confirm button, so the prompt can always
// be answered.
inline PromptButtons PromptButtonsOf(int style) {
    switch (style) {
    case PromptStyle::Yes:           return {kYesPictures, kNoPictures, false};
    case PromptStyle::YesNo:         return {kYesPictures, kNoPictures, true};
    case PromptStyle::ConfirmCancel: return {kConfirmPictures, kCancelPictures, true};
    default:                         return {kConfirmPictures, kCancelPictures, false};
    }
}

// Parts of picture 164 under each button (picture pixels).
constexpr RECT kPromptCloseBkSrc{321, 8, 333, 20};
constexpr RECT kPromptFirstBkSrc{106, 107, 161, 131};
constexpr RECT kPromptSecondBkSrc{185, 107, 240, 131};

struct PromptLayout {
    RECT close;
    RECT first;          // left of centre, beside the second button
    RECT firstCentred;   // alone in the middle
    RECT second;
    RECT message;
};

// The part of a background picture of `picture` pixels, stretched over a client of `client`
// pixels, that lies under `area` (client coordinates), rounded to whole picture pixels.
inline RECT PictureRegionUnder(const RECT& area, SIZE client, SIZE picture) {
    if (client.cx <= 0 || client.cy <= 0) return RECT{0, 0, 0, 0};
    auto map = [](LONG v, LONG from, LONG to) {
        return static_cast<LONG>((static_cast<double>(v) * to) / from + 0.5);
    };
    return skin::MakeRect(map(area.left, client.cx, picture.cx), map(area.top, client.cy, picture.cy),
                          map(area.right, client.cx, picture.cx), map(area.bottom, client.cy, picture.cy));
}

inline PromptLayout ComputePromptLayout(const RECT& r, float s) {
    using skin::Scaled;
    using skin::Trunc;
    const double f = s;
    const int half = skin::RectWidth(r) / 2;
    PromptLayout l{};
    int x = r.right - Scaled(s, 26), y = r.top + Scaled(s, 8);
    l.close = skin::MakeRect(x, y, x + Scaled(s, 12), y + Scaled(s, 12));

    const int top = r.top + Scaled(s, 107);
    const int w = Scaled(s, 55), h = Scaled(s, 24);
    x = Trunc(half - 55 * f - 12 * f);
    l.first = skin::MakeRect(x, top, x + w, top + h);
    x = Trunc(half + 12 * f);
    l.second = skin::MakeRect(x, top, x + w, top + h);
    x = Trunc(half - 55 * f / 2);
    y = Scaled(s, 107);
    l.firstCentred = skin::MakeRect(x, y, x + w, y + h);

    l.message = skin::MakeRect(r.left + Scaled(s, 10), r.top + Scaled(s, 30), r.right - Scaled(s, 10),
                               r.bottom - Scaled(s, 40));
    return l;
}

}  // namespace ui
