/*
 * Stacks a dialog's foot from top to bottom: AddDialogFoot moves a single y down past each strip
 * it builds, so the order of its blocks is their order on screen. Every widget is placed
 * explicitly, and pieces inside the bar or the banner frame count their x and y from that frame.
 * Only the buttons get the target and an id; plain pictures send it nothing.
 */
#include "DialogFoot.h"

#include <string>

#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXWoodLike.h"
#include "world/InterfaceIcons.h"

namespace itemdialogs {

namespace {
// The banner's 31 and the 4 of a wood edge below it fill the frame's 35 exactly, so these change
// together.
constexpr FXint kTopHeight = 4, kBarHeight = 20, kBannerFrameHeight = 35, kBannerHeight = 31, kWoodWidth = 4;
} // namespace

FXIcon* Gif(const char* name) { return LoadInterfaceIcon(name, true); }

FXLabel* Picture(FXComposite* parent, const char* name, FXint x, FXint y, FXint w, FXint h)
{
    auto* l = new FXLabel(parent, "", Gif(name), LAYOUT_EXPLICIT, x, y, w, h, 0, 0, 0, 0);
    l->setBackColor(0);
    return l;
}

FXButtonEx* PictureButton(FXComposite* parent, FXObject* target, FXuint id, const char* name, FXint x, FXint y, FXint w)
{
    auto* b = new FXButtonEx(parent, "", Gif(name), target, id, LAYOUT_EXPLICIT, x, y, w, kBarHeight);
    b->setPressedIcon(Gif((std::string(name) + "_").c_str()));
    return b;
}

FXButton* AddDialogFoot(FXComposite* outer, FXObject* target, FXint y, FXint width, const FootLook& look,
                        std::initializer_list<FootPiece> bar, FXIcon* banner, FXuint bannerId)
{
    Picture(outer, look.top, 0, y, width, kTopHeight);
    y += kTopHeight;
    auto* strip = new FXHorizontalFrame(outer, LAYOUT_EXPLICIT, 0, y, width, kBarHeight, 0, 0, 0, 0, 0, 0);
    strip->setBackColor(0);
    // Id 0 marks a plain picture, so a button needs a nonzero id; for a picture `made` is left
    // unwritten.
    for (const FootPiece& p : bar) {
        if (p.id == 0) {
            Picture(strip, p.picture, p.x, p.y, p.width, kBarHeight);
            continue;
        }
        FXButtonEx* b = PictureButton(strip, target, p.id, p.picture, p.x, p.y, p.width);
        if (p.made) *p.made = b;
    }
    y += kBarHeight;
    Picture(outer, look.lower, 0, y, width, look.lowerHeight);
    y += look.lowerHeight;
    auto* frame = new FXHorizontalFrame(outer, LAYOUT_EXPLICIT, 0, y, width, kBannerFrameHeight, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(look.body);
    if (!look.wood.empty()) {
        new FXWoodLike(frame, 0, 0, kWoodWidth, kBannerHeight, look.wood, FXWoodLike::LEFT_EDGE);
        new FXWoodLike(frame, width - kWoodWidth, 0, kWoodWidth, kBannerHeight, look.wood, FXWoodLike::RIGHT_EDGE);
        if (look.woodBelow)
            new FXWoodLike(frame, 0, kBannerHeight, width, kWoodWidth, look.wood, FXWoodLike::BOTTOM_EDGE);
    }
    // The side margins stay even without wood, showing the body colour: at width 205 the banner
    // spans 197, from x 4.
    return new FXButton(frame, "", banner, target, bannerId, LAYOUT_EXPLICIT, kWoodWidth, 0, width - 2 * kWoodWidth,
                        kBannerHeight);
}

} // namespace itemdialogs
