// Small pieces the hobby boxes share: skin pictures by name, the frame below a box's
// title, picture buttons and labels placed explicitly, and centring a box on the game
// window.
#pragma once

#include <string>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTopWindow.h"
#include "widgets/WidgetPictures.h"

namespace hobby {

inline FXIcon* Gif(const std::string& name) { return LoadWidgetPicture(name.c_str(), true); }
inline FXIcon* Jpg(const std::string& name) { return LoadWidgetPicture(name.c_str(), false); }

// The frame that holds a box's body below its title, clear so the skin shows through.
inline FXVerticalFrame* BodyFrame(FXComposite* box, FXint width, FXint height, FXint titleHeight)
{
    auto* outer =
        new FXVerticalFrame(box, LAYOUT_EXPLICIT, 0, titleHeight, width, height - titleHeight, 0, 0, 0, 0, 0, 0);
    outer->setBackColor(0);
    auto* frame = new FXVerticalFrame(outer, LAYOUT_EXPLICIT, 0, 0, width, height - titleHeight, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    return frame;
}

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

// A strip of skin in a packed frame.
inline void Strip(FXComposite* p, const std::string& picture, FXint w, FXint h, FXint pad)
{
    auto* l = new FXLabel(p, "", Gif(picture), LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, w, h, pad, pad, pad, pad);
    l->setBackColor(0);
}

// The bar under a box's list: a strip ("<name>1", 4 high), two picture buttons among
// three pieces of skin ("<name>21" to "<name>25", 20 high, of these widths), and a
// strip ("<name>3", 6 high); the skin pictures have inner margins of `pad`.
inline void ButtonBar(FXComposite* body, FXObject* target, const std::string& name, const FXint (&widths)[5],
                      FXuint firstId, FXuint secondId, FXint width, FXint pad)
{
    Strip(body, name + "1", width, 4, pad);
    auto* buttons =
        new FXHorizontalFrame(body, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, width, 20, 0, 0, 0, 0, 0, 0);
    buttons->setBackColor(0);
    FXint x = 0;
    for (int i = 0; i < 5; ++i) {
        const std::string piece = name + "2" + std::to_string(i + 1);
        if (i % 2 == 0) PictureLabel(buttons, Gif(piece), x, 0, widths[i], 20, pad);
        else PictureButton(buttons, target, i == 1 ? firstId : secondId, piece, piece + "_", "", x, 0, widths[i], 20);
        x += widths[i];
    }
    Strip(body, name + "3", width, 6, pad);
}

// The middle of the game window, as the fishing panel stands.
inline void CentreOnGameWindow(FXTopWindow& box)
{
    if (FXWindow* root = box.getApp()->getRootWindow())
        box.move((root->getWidth() - box.getWidth()) >> 1, (root->getHeight() - box.getHeight()) >> 1);
}

} // namespace hobby
