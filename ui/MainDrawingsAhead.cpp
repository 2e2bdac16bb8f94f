#include "ui/MainDrawingsAhead.h"
#include "res/resource.h"
#include "skin/ControlLayout.h"
#include "skin/PairGeometry.h"
#include "skin/PngButton.h"
#include "skin/PngResource.h"
#include "ui/MainLayout.h"

namespace mainui {

// As the window binds the button: on white, its pictures trimmed above scale 1.0.
skin::FirstDrawings FirstPressDrawings(const skin::FirstDrawingContext& context) {
    const float s = context.scale;
    skin::FirstDrawings pieces;
    for (int state : {skin::kStatePressed, skin::kStateHover})
        pieces.push_back([s, state] {
            fw::Brush white(::CreateSolidBrush(skin::kWhite));
            fw::ImagePtr picture;
            const UINT id = state == skin::kStatePressed ? IDB_MAIN_CLOSE_PRESSED : IDB_MAIN_CLOSE_HOVER;
            if (!white || !LoadPngResource(&picture, id)) return;
            skin::Look look;
            look.scale = s;
            // Only its size is read: the same wherever the window stands.
            const RECT place = ComputeMainLayout(skin::MakeRect(0, 0, 400, 600), s, 0, 0).close;
            skin::PrepareLook(skin::PngButtonLookOf(white.Get(), nullptr, 0, RECT{}, nullptr, L"", picture.get(), id,
                                                    skin::PngButtonPictureScale(look), state, true),
                              skin::SizeOf(place));
        });
    return pieces;
}

}  // namespace mainui
