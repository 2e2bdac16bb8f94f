// CPngButton: an owner-drawn push button showing one of four PNG pictures by state
// (normal, hover, pressed, disabled), optionally over a piece of its dialog's background.
// Its look follows the mouse wherever the button's messages say it is.
#pragma once
#include "skin/StateButton.h"
#include <string>

class CPngButton : public CStateButton {
public:
    CPngButton();
    ~CPngButton() override;

    // Optional caption drawn over the picture in a copy of the parent's font.
    void SetCaption(const std::wstring& text, int sizeDelta = 0, int weight = 0);

    // The dialog's scale factor, taken with the look (1.0 for a look with untrimmed pictures).
    float m_fScale = 1.0f;

protected:
    void TakeLook(const skin::Look& look) override;
    bool ReadyToPaint() const override { return AllImagesLoaded(); }
    void DoPaint(HDC dc, const RECT& rc) override;
    bool DescribeDrawing(const RECT& rc, skin::DrawingKey* key) override;
};
