// What the building entrance box and the estate box share: the body they stand in
// (an outer and an inner frame under the 20-pixel title bar, three edge strips), the
// title line and the text panel below the list, and the painted back with the
// emblem and the text panel's frame.
#pragma once

#include <array>

#include "tarvofox/fxdefs.h"

class FXComposite;
class FXDCWindow;
class FXIcon;
class FXLabel;
class FXText;
class FXVerticalFrame;

struct EstateBody {
    FXVerticalFrame* inner = nullptr;
    FXLabel* titleLine = nullptr;
    FXText* textPanel = nullptr;
};

// Builds the body inside a 451 x 432 box.
EstateBody BuildEstateBody(FXComposite* box);

// The emblem and the text panel's four frame pictures ("estatebox_text" left, top,
// right, bottom).
struct EstateBackPictures {
    FXIcon* emblem = nullptr;
    std::array<FXIcon*, 4> textFrame{};
};
EstateBackPictures LoadEstateBackPictures();
// The back under every mode: the panel colour, the emblem and the framed text panel.
void PaintEstateBack(FXDCWindow& dc, const EstateBackPictures& pictures);
// Four frame pictures at their places.
void DrawEstateIcons(FXDCWindow& dc, const std::array<FXIcon*, 4>& icons, const FXint (&at)[4][2]);
