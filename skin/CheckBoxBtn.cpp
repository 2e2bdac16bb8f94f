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

CCheckBoxBtn::CCheckBoxBtn() : m_brBk(::CreateSolidBrush(skin::kWhite)) {}

CCheckBoxBtn::~CCheckBoxBtn() = default;

void CCheckBoxBtn::InitFontFromParent() {
    CreateWindowFont(GetParent(), 0, 0, m_font);
}

bool CCheckBoxBtn::EnsureBuffer(HDC target) {
    const SIZE size{m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top};
    if (m_bmpMem && m_memDC && size.cx == m_sizeMem.cx && size.cy == m_sizeMem.cy) return true;
    m_bmpMem.Reset();
    if (!m_memDC && !m_memDC.Create(target)) return false;
    m_bmpMem.Reset(::CreateCompatibleBitmap(target, size.cx, size.cy));
    m_sizeMem = m_bmpMem ? size : SIZE{};
    return static_cast<bool>(m_bmpMem);
}

void CCheckBoxBtn::DrawCheck(Gdiplus::Graphics& g) {
    RECT box = skin::CheckBoxBoxRect(m_rcClient, m_fScale);
    skin::ImageRegion cell = skin::CheckBoxCellSource(GetCheck());
    skin::DrawImageRegion(g, m_pCheckImage.get(), cell.x, cell.y, cell.width, cell.height, box);
}

void CCheckBoxBtn::DrawCaption() {
    HDC dc = m_memDC.Get();
    fw::SelectScope selectFont(dc, m_font.Get());
    std::wstring text = GetWindowText();
    ::SetTextColor(dc, m_crText);
    RECT rc = skin::CheckBoxTextRect(m_rcClient, m_fScale);
    ::DrawTextW(dc, text.c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER);
}

void CCheckBoxBtn::Paint(HDC target) {
    m_rcClient = GetClientRect();
    if (!target || !EnsureBuffer(target)) return;
    HDC dc = m_memDC.Get();
    fw::SelectScope selectBitmap(dc, m_bmpMem.Get());
    ::FillRect(dc, &m_rcClient, m_brBk.Get());
    ::SetBkMode(dc, TRANSPARENT);
    bool haveCheck = false;
    {
        Gdiplus::Graphics g(dc);
        if (m_pBkImage) {
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            skin::DrawImageRegion(g, m_pBkImage, m_rcBkSrc.left, m_rcBkSrc.top,
                                  m_rcBkSrc.right - m_rcBkSrc.left, m_rcBkSrc.bottom - m_rcBkSrc.top, m_rcClient);
        }
        if (!m_pCheckImage) LoadPngResource(&m_pCheckImage, IDB_CHECKBOX_STRIP);
        haveCheck = m_pCheckImage != nullptr;
        if (haveCheck) DrawCheck(g);
    }
    if (haveCheck) DrawCaption();
    ::BitBlt(target, 0, 0, m_rcClient.right, m_rcClient.bottom, dc, 0, 0, SRCCOPY);
}

void CCheckBoxBtn::OnPaint() {
    fw::PaintDC dc(m_hWnd);
    Paint(dc.Get());
}

void CCheckBoxBtn::RepaintNow() {
    if (m_hWnd && ::IsWindowVisible(m_hWnd))
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CCheckBoxBtn::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
    case WM_ERASEBKGND:
        return TRUE;  // the paint covers the whole client
    default:
        break;
    }
    // While the button holds the capture it redraws its pushed look on every crossing.
    const bool repaint = SystemMayHaveDrawn(msg) || (msg == WM_MOUSEMOVE && ::GetCapture() == m_hWnd);
    LRESULT r = Default(msg, wp, lp);
    if (repaint) RepaintNow();
    return r;
}
