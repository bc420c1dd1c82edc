/*
 * Builds the skinned parts that dialogs are assembled from: button faces, picture labels, picture
 * buttons, a five-piece button bar and a dialog foot. Pictures are asked for by name through the
 * loader a skin was made with, and the bar and the foot reuse the small picture and button
 * helpers. Both are stacked from the top down, so the order of creation and the fixed strip
 * heights decide where each part lands.
 */
#include "widgets/DialogKit.h"

#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/WidgetPictures.h"
#include "world/InterfaceIcons.h"

namespace {
// The banner and the wood strip below it fill the banner frame exactly: 31 + 4 = 35. Change these
// heights together.
constexpr FXint kFootTopHeight = 4, kFootBarHeight = 20, kBannerFrameHeight = 35, kBannerHeight = 31,
                kFootWoodWidth = 4;
// A button bar is 4 + 20 + 6 = 30 pixels high.
constexpr FXint kBarTopHeight = 4, kBarButtonsHeight = 20, kBarBottomHeight = 6;
} // namespace

const SkinPictures kWidgetSkin{LoadWidgetPicture};
const SkinPictures kInterfaceSkin{LoadInterfaceIcon};

FXButtonPictures SkinPictures::ButtonFaces(const std::string& normal, const std::string& pressed,
                                           const std::string& disabled) const
{
    // An empty name gives a null face, so the loader is not asked for a nameless picture.
    const auto picture = [this](const std::string& name) { return name.empty() ? nullptr : Gif(name); };
    return {picture(normal), picture(pressed), picture(disabled)};
}

FXLabel* SkinPictures::Picture(FXComposite* parent, const std::string& name, FXint x, FXint y, FXint w, FXint h,
                               FXint pad) const
{
    return fxPictureLabel(parent, Gif(name), x, y, w, h, pad);
}

FXButtonEx* SkinPictures::Button(FXComposite* parent, FXObject* target, FXuint id, const std::string& name, FXint x,
                                 FXint y, FXint w, FXint h, FXButtonSounds sounds) const
{
    // The pressed face is found by naming: "ok" is pressed as "ok_". There is no disabled face.
    return fxPictureButton(parent, target, id, ButtonFaces(name, name + "_", ""), x, y, w, h, sounds);
}

// The five widths are laid edge to edge and not scaled, so they should add up to width.
void SkinPictures::ButtonBar(FXComposite* body, FXObject* target, const std::string& name, const FXint (&widths)[5],
                             FXuint firstId, FXuint secondId, FXint width, FXint pad) const
{
    const auto strip = [&](const std::string& picture, FXint h) {
        auto* l = new FXLabel(body, "", Gif(picture), LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, width, h, pad, pad,
                              pad, pad);
        l->setBackColor(0);
    };
    strip(name + "1", kBarTopHeight);
    auto* buttons = new FXHorizontalFrame(body, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, width, kBarButtonsHeight, 0,
                                          0, 0, 0, 0, 0);
    buttons->setBackColor(0);
    FXint x = 0;
    for (int i = 0; i < 5; ++i) {
        // With the name "bar" the pieces are "bar21" to "bar25", between the strips "bar1" and
        // "bar3".
        const std::string piece = name + "2" + std::to_string(i + 1);
        // Pieces 0, 2 and 4 are plain pictures; piece 1 sends firstId and piece 3 sends secondId.
        if (i % 2 == 0) Picture(buttons, piece, x, 0, widths[i], kBarButtonsHeight, pad);
        else
            Button(buttons, target, i == 1 ? firstId : secondId, piece, x, 0, widths[i], kBarButtonsHeight,
                   kSilentButton);
        x += widths[i];
    }
    strip(name + "3", kBarBottomHeight);
}

FXButton* SkinPictures::DialogFoot(FXComposite* outer, FXObject* target, FXint y, FXint width, const SkinFootLook& look,
                                   std::initializer_list<SkinBarPiece> bar, FXIcon* banner, FXuint bannerId) const
{
    Picture(outer, look.top, 0, y, width, kFootTopHeight);
    y += kFootTopHeight;
    auto* strip = new FXHorizontalFrame(outer, LAYOUT_EXPLICIT, 0, y, width, kFootBarHeight, 0, 0, 0, 0, 0, 0);
    strip->setBackColor(0);
    for (const SkinBarPiece& p : bar) {
        // Id 0 marks a piece that is only a picture, so no button of the bar can use that id.
        if (p.id == 0) {
            Picture(strip, p.picture, p.x, p.y, p.width, kFootBarHeight);
            continue;
        }
        FXButtonEx* b = Button(strip, target, p.id, p.picture, p.x, p.y, p.width, kFootBarHeight, kSilentButton);
        // The caller may ask for the button's pointer, for instance to change it later; null means
        // it does not want it.
        if (p.made) *p.made = b;
    }
    y += kFootBarHeight;
    Picture(outer, look.lower, 0, y, width, look.lowerHeight);
    y += look.lowerHeight;
    auto* frame = new FXHorizontalFrame(outer, LAYOUT_EXPLICIT, 0, y, width, kBannerFrameHeight, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(look.body);
    if (!look.wood.empty()) {
        new FXWoodLike(frame, 0, 0, kFootWoodWidth, kBannerHeight, look.wood, FXWoodLike::LEFT_EDGE);
        new FXWoodLike(frame, width - kFootWoodWidth, 0, kFootWoodWidth, kBannerHeight, look.wood,
                       FXWoodLike::RIGHT_EDGE);
        if (look.woodBelow)
            new FXWoodLike(frame, 0, kBannerHeight, width, kFootWoodWidth, look.wood, FXWoodLike::BOTTOM_EDGE);
    }
    // The banner sits between the side woods: at width 300 it starts at 4 and is 292 wide. Its
    // place is the same when there is no wood.
    return new FXButton(frame, "", banner, target, bannerId, LAYOUT_EXPLICIT, kFootWoodWidth, 0,
                        width - 2 * kFootWoodWidth, kBannerHeight);
}
