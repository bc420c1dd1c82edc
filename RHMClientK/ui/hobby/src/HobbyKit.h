// Small pieces the hobby boxes share: skin pictures by name, picture buttons and
// labels placed explicitly, and centring a box on the game window.
#pragma once

#include <string>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTopWindow.h"
#include "widgets/WidgetPictures.h"

namespace hobby {

inline FXIcon* Gif(const std::string& name) { return LoadWidgetPicture(name.c_str(), true); }
inline FXIcon* Jpg(const std::string& name) { return LoadWidgetPicture(name.c_str(), false); }

// A picture label (an edge, a background) with the given inner margins.
inline FXLabel* PictureLabel(FXComposite* p, FXIcon* icon, FXint x, FXint y, FXint w, FXint h, FXint pad = 0)
{
    auto* l = new FXLabel(p, "", icon, LAYOUT_EXPLICIT, x, y, w, h, pad, pad, pad, pad);
    l->setBackColor(0);
    return l;
}

// An edge of a box's skin: a picture label with margins of 2.
inline void Edge(FXComposite* p, const std::string& picture, FXint x, FXint y, FXint w, FXint h)
{
    PictureLabel(p, Gif(picture), x, y, w, h, 2);
}

// A picture button: normal, pressed and (when given) disabled picture names.
inline FXButtonEx* PictureButton(FXComposite* p, FXObject* target, FXuint id, const std::string& normal,
                                 const std::string& pressed, const std::string& disabled, FXint x, FXint y, FXint w,
                                 FXint h)
{
    auto* b = new FXButtonEx(p, "", Gif(normal), target, id, LAYOUT_EXPLICIT, x, y, w, h);
    if (!pressed.empty()) b->setPressedIcon(Gif(pressed));
    if (!disabled.empty()) b->setDisabledIcon(Gif(disabled));
    b->setBackColor(0);
    return b;
}

// The middle of the game window, as the fishing panel stands.
inline void CentreOnGameWindow(FXTopWindow& box)
{
    if (FXWindow* root = box.getApp()->getRootWindow())
        box.move((root->getWidth() - box.getWidth()) >> 1, (root->getHeight() - box.getHeight()) >> 1);
}

} // namespace hobby
