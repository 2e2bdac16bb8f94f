/*
 * Paints a check box from a value that holds everything the picture depends on. CurrentLook
 * gathers that value from the control's state; Describe turns it into the key of a kept drawing
 * and Draw turns it into pixels, so anything Draw starts to read must also go into Describe. Input
 * stays with the system's button procedure, and ControlProc paints over whatever that procedure
 * may have drawn.
 */
#include "skin/CheckBoxBtn.h"
#include "res/resource.h"
#include "skin/ControlLayout.h"
#include "skin/PngResource.h"

namespace {

// Messages after which the system's button procedure may have drawn the box its own way
// (directly, outside WM_PAINT); the control paints itself over it at once.
bool SystemMayHaveDrawn(UINT msg) {
    switch (msg) {
    case BM_SETCHECK: case BM_SETSTATE: case BM_SETSTYLE: case BM_CLICK:
    case WM_SETTEXT: case WM_ENABLE: case WM_SETFONT:
    case WM_SETFOCUS: case WM_KILLFOCUS:
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: case WM_CAPTURECHANGED:
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYUP:
    case WM_UPDATEUISTATE: case WM_CHANGEUISTATE: case WM_SYSCOLORCHANGE:
    case WM_MOUSELEAVE: case WM_MBUTTONDOWN: case WM_SIZE:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The erase can be skipped because Draw first fills the whole rectangle with this brush, even when
// no picture is loaded.
CCheckBoxBtn::CCheckBoxBtn()
    : CLookDrawnControl(skin::PaintAnswer::Self, skin::EraseAnswer::Nothing), m_brBk(::CreateSolidBrush(skin::kWhite)) {}

CCheckBoxBtn::~CCheckBoxBtn() = default;

void CCheckBoxBtn::InitFontFromParent() {
    // A new font may get the old handle's value, and a drawing kept under that value would then
    // show the old font.
    ForgetDrawings();
    CreateWindowFont(GetParent(), 0, 0, m_font);
}

void CCheckBoxBtn::TakeLook(const skin::Look& look) {
    CBufferedControl::TakeLook(look);
    m_fScale = look.scale;
    ForgetDrawings();
    CreateWindowFont(look.fontWindow ? look.fontWindow : GetParent(), look.fontSizeDelta, look.fontWeight, m_font);
}

bool CCheckBoxBtn::EnsureCheckImage() {
    if (!m_pCheckImage) LoadPngResource(&m_pCheckImage, IDB_CHECKBOX_STRIP);
    return m_pCheckImage != nullptr;
}

skin::CheckBoxLook CCheckBoxBtn::CurrentLook(const RECT&) {
    skin::CheckBoxLook look;
    look.fill = m_brBk.Get();
    look.background = m_pBkImage;
    look.backgroundId = m_bkPictureId;
    look.backgroundSrc = m_rcBkSrc;
    if (EnsureCheckImage()) {
        // Picture and id are set together, so a strip that failed to load leaves both empty and
        // the key never names a picture that was not drawn.
        look.strip = m_pCheckImage.get();
        look.stripId = IDB_CHECKBOX_STRIP;
    }
    look.scale = m_fScale;
    look.check = GetCheck();
    look.font = m_font.Get();
    look.textColor = m_crText;
    look.text = GetWindowText();
    return look;
}

void skin::CheckBoxLook::Describe(DrawingKey* key) const {
    key->ShareBrush(fill);
    key->SharePicture(background, backgroundId);
    key->Share(backgroundSrc);
    key->SharePicture(strip, stripId);
    key->ShareScale(scale);
    key->ShareFont(font);
    key->Share(textColor);
    // Without the strip Draw stops before the caption, so the text must not tell such drawings
    // apart.
    if (strip) key->text = text;
    // The key takes the cell's rectangle instead of the check state: states that map to the same
    // cell share one drawing.
    const ImageRegion cell = CheckBoxCellSource(check);
    key->Look(cell.x, cell.y, cell.width, cell.height);
    key->KeepForProcess();
}

void skin::CheckBoxLook::Draw(HDC dc, const RECT& rc) const {
    ::FillRect(dc, &rc, fill);
    ::SetBkMode(dc, TRANSPARENT);
    {
        // The Graphics object lives only in this block, so GDI+ has finished with the DC before
        // GDI writes the caption on it.
        Gdiplus::Graphics g(dc);
        if (background) {
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            DrawImageRegion(g, background, backgroundSrc, rc);
        }
        if (strip) {
            const ImageRegion cell = CheckBoxCellSource(check);
            DrawImageRegion(g, strip, cell.x, cell.y, cell.width, cell.height, CheckBoxBoxRect(rc, scale));
        }
    }
    if (!strip) return;
    fw::SelectScope selectFont(dc, font);
    ::SetTextColor(dc, textColor);
    RECT textRect = CheckBoxTextRect(rc, scale);
    ::DrawTextW(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER);
}

LRESULT CCheckBoxBtn::ControlProc(UINT msg, WPARAM wp, LPARAM lp) {
    // While the button holds the capture it redraws its pushed look on every crossing.
    const bool repaint = SystemMayHaveDrawn(msg) || (msg == WM_MOUSEMOVE && ::GetCapture() == m_hWnd);
    // The system's procedure runs first, so the new check state is set and its own drawing is done
    // before the repaint covers it.
    LRESULT r = Default(msg, wp, lp);
    if (repaint) RepaintNow();
    return r;
}
