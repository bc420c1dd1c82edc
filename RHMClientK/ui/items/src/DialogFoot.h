// The skinned foot the item dialogs share under their content: an edge picture, a
// bar of pictures and picture buttons, a lower edge, and the banner in a frame of the
// body colour, with wood edges where the dialog has them.
#pragma once

#include <initializer_list>
#include <span>

#include "tarvofox/fxdefs.h"

class FXButton;
class FXButtonEx;
class FXComposite;
class FXIcon;
class FXLabel;
class FXObject;

namespace itemdialogs {

// An interface GIF picture.
FXIcon* Gif(const char* name);
// A picture that only shows.
FXLabel* Picture(FXComposite* parent, const char* name, FXint x, FXint y, FXint w, FXint h);
// A picture button 20 high whose pressed picture is the name with "_" added.
FXButtonEx* PictureButton(FXComposite* parent, FXObject* target, FXuint id, const char* name, FXint x, FXint y,
                          FXint w);

// One piece of the bar: a picture (id 0) or a picture button; `made` gets the button.
struct FootPiece {
    const char* picture = nullptr;
    FXint x = 0, width = 0;
    FXuint id = 0;
    FXint y = 0;
    FXButtonEx** made = nullptr;
};

struct FootLook {
    const char* top = nullptr; // the edge above the bar, 4 high
    const char* lower = nullptr;
    FXint lowerHeight = 0;
    FXColor body = 0;              // the banner frame's colour
    std::span<const FXColor> wood; // the banner's wood edges (four colours); none without
    bool woodBelow = false;        // a wood edge under the banner too
};

// Builds the foot into `outer` from y down (the whole width) and returns the banner
// button (id `bannerId`, showing `banner`), 35 high below the lower edge.
FXButton* AddDialogFoot(FXComposite* outer, FXObject* target, FXint y, FXint width, const FootLook& look,
                        std::initializer_list<FootPiece> bar, FXIcon* banner, FXuint bannerId);

} // namespace itemdialogs
