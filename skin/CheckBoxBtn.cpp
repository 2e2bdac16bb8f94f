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

CCheckBoxBtn::CCheckBoxBtn()
    : CBufferedControl(skin::PaintAnswer::Self, skin::EraseAnswer::Nothing), m_brBk(::CreateSolidBrush(skin::kWhite)) {}

CCheckBoxBtn::~CCheckBoxBtn() = default;

void CCheckBoxBtn::InitFontFromParent() {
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

void CCheckBoxBtn::DrawCheck(Gdiplus::Graphics& g, const RECT& rc) {
    RECT box = skin::CheckBoxBoxRect(rc, m_fScale);
    skin::ImageRegion cell = skin::CheckBoxCellSource(GetCheck());
    skin::DrawImageRegion(g, m_pCheckImage.get(), cell.x, cell.y, cell.width, cell.height, box);
}

void CCheckBoxBtn::DrawCaption(HDC dc, const RECT& rc) {
    fw::SelectScope selectFont(dc, m_font.Get());
    std::wstring text = GetWindowText();
    ::SetTextColor(dc, m_crText);
    RECT textRect = skin::CheckBoxTextRect(rc, m_fScale);
    ::DrawTextW(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER);
}

void CCheckBoxBtn::DoPaint(HDC dc, const RECT& rc) {
    ::FillRect(dc, &rc, m_brBk.Get());
    ::SetBkMode(dc, TRANSPARENT);
    bool haveCheck = false;
    {
        Gdiplus::Graphics g(dc);
        if (m_pBkImage) {
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            DrawBackground(g, rc);
        }
        haveCheck = EnsureCheckImage();
        if (haveCheck) DrawCheck(g, rc);
    }
    if (haveCheck) DrawCaption(dc, rc);
}

// The strip is loaded first, as the paint would load it, so the key names the picture drawn.
bool CCheckBoxBtn::DescribeDrawing(const RECT& rc, skin::DrawingKey* key) {
    const bool haveCheck = EnsureCheckImage();
    key->Share(reinterpret_cast<LONG_PTR>(m_pBkImage));
    key->Share(m_rcBkSrc);
    key->Share(reinterpret_cast<LONG_PTR>(m_pCheckImage.get()));
    key->ShareScale(m_fScale);
    key->Share(reinterpret_cast<LONG_PTR>(m_font.Get()));
    key->Share(m_crText);
    if (haveCheck) key->text = GetWindowText();
    const skin::ImageRegion cell = skin::CheckBoxCellSource(GetCheck());
    key->Look(cell.x, cell.y, cell.width, cell.height);
    return true;
}

LRESULT CCheckBoxBtn::ControlProc(UINT msg, WPARAM wp, LPARAM lp) {
    // While the button holds the capture it redraws its pushed look on every crossing.
    const bool repaint = SystemMayHaveDrawn(msg) || (msg == WM_MOUSEMOVE && ::GetCapture() == m_hWnd);
    LRESULT r = Default(msg, wp, lp);
    if (repaint) RepaintNow();
    return r;
}
