/*
 * Keeps the pictures, caption and look of an owner-drawn button. Mouse messages go through
 * ControlProc, which changes the state by SetState and so asks for a repaint; StatePicture then
 * turns the state into a picture. The slots, the waiting ids and the loaded ids share one index: 0
 * normal, 1 hover, 2 pressed, 3 disabled. An id moves from waiting to loaded once its picture is
 * decoded, and is 0 in both after a failed decode.
 */
#include "skin/StateButton.h"
#include "skin/ControlLayout.h"
#include "skin/MouseTrack.h"
#include "skin/PngResource.h"

CStateButton::CStateButton(skin::EraseAnswer erase)
    : CBufferedControl(skin::PaintAnswer::OwnerDraw, erase), m_brBk(::CreateSolidBrush(skin::kWhite)) {}

CStateButton::~CStateButton() = default;

namespace {

// Only looks the resource up; nothing is loaded or decoded here.
bool PictureInResources(UINT id) {
    return ::FindResourceW(ResourceInstance(), MAKEINTRESOURCEW(id), L"PNG") != nullptr;
}

}  // namespace

// The first paint shows only the normal picture; decoding the other three waits for their
// first use, which keeps them off the start-up.
void CStateButton::LoadImages(UINT normal, UINT hover, UINT pressed, UINT disabled) {
    ForgetDrawings();
    m_loadedIds[0] = LoadPngResource(&m_pImgNormal, normal) ? normal : 0;
    const UINT ids[4] = {0, hover, pressed, disabled};
    for (int i = 1; i < 4; ++i) {
        Slot(i)->reset();
        m_loadedIds[i] = 0;
        // An id without a resource does not wait, so AllImagesLoaded answers false at once and not
        // only after a failed first use.
        m_waitingIds[i] = PictureInResources(ids[i]) ? ids[i] : 0;
    }
}

void CStateButton::ReleaseImages() {
    ForgetDrawings();
    for (int i = 0; i < 4; ++i) {
        Slot(i)->reset();
        m_waitingIds[i] = 0;
        m_loadedIds[i] = 0;
    }
}

fw::ImagePtr* CStateButton::Slot(int index) {
    fw::ImagePtr* slots[4] = {&m_pImgNormal, &m_pImgHover, &m_pImgPressed, &m_pImgDisabled};
    return slots[index];
}

bool CStateButton::AllImagesLoaded() const {
    const fw::ImagePtr* slots[4] = {&m_pImgNormal, &m_pImgHover, &m_pImgPressed, &m_pImgDisabled};
    // A waiting picture counts as present: with normal decoded and the other three waiting the
    // answer is true, although only one picture is in memory.
    for (int i = 0; i < 4; ++i)
        if (!*slots[i] && !m_waitingIds[i]) return false;
    return true;
}

Gdiplus::Image* CStateButton::StatePicture() {
    const int index = skin::StatePictureIndex(m_nState, IsWindowEnabled() != FALSE);
    if (index < 0 || index > 3) return nullptr;
    fw::ImagePtr* slot = Slot(index);
    if (!*slot && m_waitingIds[index]) {
        const UINT id = m_waitingIds[index];
        // Cleared before the attempt, so a picture that cannot be decoded is tried once and not at
        // every call; from then on AllImagesLoaded answers false.
        m_waitingIds[index] = 0;
        if (LoadPngResource(slot, id)) m_loadedIds[index] = id;
    }
    return slot->get();
}

UINT CStateButton::StatePictureId() const {
    const int index = skin::StatePictureIndex(m_nState, IsWindowEnabled() != FALSE);
    // Still 0 while the picture waits, so StatePicture has to run first for the same state.
    return index < 0 || index > 3 ? 0 : m_loadedIds[index];
}

void CStateButton::SetCaptionText(const std::wstring& text, int sizeDelta, int weight) {
    ForgetDrawings();
    m_strText = text;
    CreateWindowFont(GetParent(), sizeDelta, weight, m_font);
}

void skin::DescribeBackgroundAndCaption(DrawingKey* key, const void* background, UINT backgroundId,
                                        const RECT& backgroundSrc, HFONT font, const std::wstring& caption) {
    key->SharePicture(background, backgroundId);
    key->Share(backgroundSrc);
    key->ShareFont(font);
    key->text = caption;
}

void skin::DrawButtonCaption(HDC dc, const RECT& rc, const std::wstring& caption, HFONT font, COLORREF color) {
    if (caption.empty()) return;
    ::SetBkMode(dc, TRANSPARENT);
    fw::SelectScope selectFont(dc, font);
    ::SetTextColor(dc, color);
    RECT textRect = rc;
    ::DrawTextW(dc, caption.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void CStateButton::SetState(int state) {
    m_nState = state;
    Invalidate(TRUE);
}

LRESULT CStateButton::ControlProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEMOVE: {
        LRESULT r = Default(msg, wp, lp);
        // One request serves one stay of the pointer: Windows ends the tracking when it sends
        // WM_MOUSELEAVE, which clears the flag here, and the next move asks again.
        if (IsWindowEnabled() && !m_bTracking) {
            skin::RequestHoverAndLeave(m_hWnd);
            m_bTracking = TRUE;
        }
        return r;
    }
    case WM_MOUSEHOVER:
    case WM_LBUTTONUP: {
        // The look changes before Default, because the system's handling of the release sends the
        // click to the dialog; no member is touched after that call.
        if (IsWindowEnabled() && LookFollowsPoint(lp) && m_nState != skin::kStateHover) SetState(skin::kStateHover);
        return Default(msg, wp, lp);
    }
    case WM_LBUTTONDOWN:
        if (IsWindowEnabled() && LookFollowsPoint(lp) && m_nState != skin::kStatePressed) SetState(skin::kStatePressed);
        return Default(msg, wp, lp);
    case WM_MOUSELEAVE: {
        LRESULT r = Default(msg, wp, lp);
        if (IsWindowEnabled() && m_nState != skin::kStateNormal) SetState(skin::kStateNormal);
        m_bTracking = FALSE;
        return r;
    }
    default:
        return Default(msg, wp, lp);
    }
}
