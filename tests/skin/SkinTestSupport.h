// Helpers of the skin tests: a pixel canvas, captures of real windows, and a dialog that
// holds one control of each kind.
#pragma once
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "skin/CheckBoxBtn.h"
#include "skin/DrawStateInfoStatic.h"
#include "skin/DrawTextStatic.h"
#include "skin/ImageButton.h"
#include "skin/PairFrame.h"
#include "skin/PngButton.h"
#include "skin/PngResource.h"
#include "skin/Scale.h"
#include "tests/skin/skin_test_ids.h"
#include "tests/support/Pump.h"
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace skintest {

// The visible children of `wnd` still waiting for their paint.
inline int WaitingChildren(HWND wnd) {
    int waiting = 0;
    for (HWND c = ::GetWindow(wnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        waiting += ::IsWindowVisible(c) && ::GetUpdateRect(c, nullptr, FALSE) ? 1 : 0;
    return waiting;
}

// A prompt-sized pair over a content of the test dialog, destroyed with the object.
template <class TContent>
class TestPairFrame : public CPairFrame<TContent> {
public:
    TestPairFrame() : CPairFrame<TContent>(IDD_SKIN_TEST, nullptr, Config(), TRUE) {}
    ~TestPairFrame() override {
        if (this->m_hWnd) this->DestroyWindow();
    }

private:
    static LayeredFrameConfig Config() {
        LayeredFrameConfig config;
        config.pair = skin::kPromptPair;
        config.frameImageId = IDT_BK;
        config.contentTemplateId = IDD_SKIN_TEST;
        return config;
    }
};

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128), kEdge = RGB(255, 0, 255), kWhite = RGB(255, 255, 255);
constexpr COLORREF kOrange = RGB(255, 128, 0), kPurple = RGB(128, 0, 128);
constexpr COLORREF kImgNormal = RGB(200, 0, 0), kImgHover = RGB(0, 200, 0);
constexpr COLORREF kImgPressed = RGB(0, 0, 200), kImgDisabled = RGB(100, 100, 100);
constexpr COLORREF kCellUnchecked = RGB(255, 0, 0), kCellChecked = RGB(0, 160, 0), kCellThird = RGB(0, 0, 255);

// A 32-bit top-down DIB selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(0, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return m_dc.Get(); }
    int width() const { return m_w; }
    int height() const { return m_h; }
    COLORREF At(int x, int y) const;
    // Pixels matching `pred`, their count and bounding box (right/bottom exclusive).
    int Count(const std::function<bool(COLORREF)>& pred, RECT* box = nullptr) const;
    bool SameAs(const Canvas& other) const;

private:
    fw::MemoryDC m_dc;
    fw::Bitmap m_bmp;
    HGDIOBJ m_old = nullptr;
    const uint32_t* m_bits = nullptr;
    int m_w, m_h;
};

bool Near(COLORREF a, COLORREF b, int tolerance = 3);
inline bool IsDark(COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; }

// The client area as the window paints it into a DC of ours (WM_PRINTCLIENT).
std::unique_ptr<Canvas> PrintClient(HWND hwnd);
// The client area as it is on the screen after all pending paints.
// `pump`: run pending messages first (mouse and timer messages may arrive then).
std::unique_ptr<Canvas> ScreenClient(HWND hwnd, bool pump = true);
// Runs the thread's messages while a test waits.
using testsupport::Pump;
using testsupport::PumpUntil;
using testsupport::AnswerSentUntilSignalled;
// Puts the real cursor at a screen point and waits until the system reports it there.
bool MoveCursorTo(int x, int y);
// Point in a window's client area, packed as a mouse message's lParam.
inline LPARAM ClientPoint(int x, int y) { return MAKELPARAM(x, y); }

// The five controls of the test dialog's template, one of each kind (or of a class derived from
// it), bound to the dialog's items by Bind (from DoDataExchange).
template <class TPng = CPngButton, class TImage = CImageButton, class TCheck = CCheckBoxBtn,
          class TText = CDrawTextStatic, class TInfo = CDrawStateInfoStatic>
struct TemplateControls {
    TPng png;
    TImage image;
    TCheck check;
    TText text;
    TInfo info;

    void Bind(HWND dialog) {
        const std::pair<int, CControl*> items[] = {
            {IDC_T_PNG, &png}, {IDC_T_IMAGE, &image}, {IDC_T_CHECK, &check}, {IDC_T_TEXT, &text}, {IDC_T_INFO, &info}};
        for (const auto& item : items)
            if (!item.second->m_hWnd) item.second->SubclassDlgItem(item.first, dialog);
    }
};

// A modeless test dialog holding one control of each kind, shown at (100, 100).
class TestDialog : public CDialog, public TemplateControls<> {
public:
    TestDialog();
    ~TestDialog() override;
    std::vector<int> clicks;  // ids of BN_CLICKED notifications

    // Gives a control its client size in pixels.
    static void Resize(CWindow& control, int width, int height, int x = -1, int y = -1);

protected:
    void DoDataExchange() override;
    bool OnCommand(WORD id, WORD code, HWND control) override;
};

}  // namespace skintest
