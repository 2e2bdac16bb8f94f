#include "skin/PngButton.h"
#include "skin/ControlLayout.h"
#include "skin/PngResource.h"

CPngButton::CPngButton() : CStateButton(skin::EraseAnswer::System) {}

CPngButton::~CPngButton() = default;

void CPngButton::SetCaption(const std::wstring& text, int sizeDelta, int weight) {
    SetCaptionText(text, sizeDelta, weight);
}

// The scale only decides whether an enlarged picture is trimmed.
void CPngButton::TakeLook(const skin::Look& look) {
    CStateButton::TakeLook(look);
    m_fScale = look.untrimmedPictures ? 1.0f : look.scale;
}

// Without background picture the button lies on white; an enlarged picture leaves out its
// last column and row.
void CPngButton::DoPaint(HDC dc, const RECT& rc) {
    Gdiplus::Image* picture = StatePicture();
    {
        Gdiplus::Graphics g(dc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        if (m_pBkImage) DrawBackground(g, rc);
        else ::FillRect(dc, &rc, m_brBk.Get());
        if (picture) {
            skin::ImageRegion src = skin::PngButtonSource(static_cast<int>(picture->GetWidth()),
                                                          static_cast<int>(picture->GetHeight()), m_fScale);
            skin::DrawImageRegion(g, picture, src.x, src.y, src.width, src.height, rc);
        }
    }
    if (picture) DrawCaption(dc, rc, skin::PngButtonCaptionColor(m_nState, IsWindowEnabled() != FALSE));
}

bool CPngButton::DescribeDrawing(const RECT& rc, skin::DrawingKey* key) {
    DescribeBackgroundAndCaption(key);
    key->ShareScale(m_fScale);
    Gdiplus::Image* picture = StatePicture();
    key->LookPicture(picture, StatePictureId());
    key->KeepForProcess();
    if (!picture) return true;
    skin::ImageRegion src =
        skin::PngButtonSource(static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()), m_fScale);
    key->Look(src.x, src.y, src.width, src.height);
    key->Look(skin::PngButtonCaptionColor(m_nState, IsWindowEnabled() != FALSE));
    return true;
}
