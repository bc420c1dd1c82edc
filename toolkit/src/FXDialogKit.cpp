/*
 * Helpers for dialogs: they build picture labels, buttons and frames, place a dialog on the
 * screen, and fill message labels and advert banners. The builders create widgets under the given
 * parent and return them for further setting up; both button builders finish in
 * fxDressPictureButton. The placing functions work from the sizes at the time of the call, so a
 * dialog needs its final size first.
 */
#include "tarvofox/FXDialogKit.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXWindow.h"

FXLabel* fxPictureLabel(FXComposite* parent, FXIcon* picture, FXint x, FXint y, FXint w, FXint h, FXint pad)
{
    auto* label = new FXLabel(parent, "", picture, LABEL_NORMAL | LAYOUT_EXPLICIT, x, y, w, h, pad, pad, pad, pad);
    label->setBackColor(0);
    return label;
}

FXButtonEx* fxPictureButton(FXComposite* parent, FXObject* target, FXuint id, const FXButtonPictures& pictures, FXint x,
                            FXint y, FXint w, FXint h, FXButtonSounds sounds)
{
    auto* button = new FXButtonEx(parent, "", pictures.normal, target, id, LAYOUT_EXPLICIT, x, y, w, h);
    return fxDressPictureButton(button, pictures.pressed, pictures.disabled, sounds);
}

FXButtonEx* fxPackedPictureButton(FXComposite* parent, FXObject* target, FXuint id, const std::string& text,
                                  const FXButtonPictures& pictures, FXuint opts, FXButtonSounds sounds)
{
    auto* button = new FXButtonEx(parent, text, pictures.normal, target, id, opts);
    return fxDressPictureButton(button, pictures.pressed, pictures.disabled, sounds);
}

// A null picture leaves the button's own setting alone, so the button falls back to its other
// pictures. The sounds are set in every case.
FXButtonEx* fxDressPictureButton(FXButtonEx* button, FXIcon* pressed, FXIcon* disabled, FXButtonSounds sounds)
{
    if (pressed) button->setPressedIcon(pressed);
    if (disabled) button->setDisabledIcon(disabled);
    button->setSounds(sounds.enter, sounds.press);
    return button;
}

// Two nested frames of one size: the outer sits below the title, the inner fills it and is the one
// returned. A width of 300, height of 400 and title of 20 give both 300 by 380, the outer at y 20.
FXVerticalFrame* fxBodyFrame(FXComposite* box, FXint width, FXint height, FXint titleHeight)
{
    auto* outer =
        new FXVerticalFrame(box, LAYOUT_EXPLICIT, 0, titleHeight, width, height - titleHeight, 0, 0, 0, 0, 0, 0);
    outer->setBackColor(0);
    auto* frame = new FXVerticalFrame(outer, LAYOUT_EXPLICIT, 0, 0, width, height - titleHeight, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    return frame;
}

// A dialog 300 wide on a root 800 wide lands at x 250. A dialog larger than the root gets a
// negative position and overhangs on both sides; without a root it stays where it is.
void fxCentreOnRoot(FXWindow* dialog)
{
    if (FXWindow* root = dialog->getApp()->getRootWindow())
        dialog->move((root->getWidth() - dialog->getWidth()) >> 1, (root->getHeight() - dialog->getHeight()) >> 1);
}

void fxCentreIn(FXWindow* dialog, FXint left, FXint top, FXint right, FXint bottom)
{
    if (!dialog) return;
    dialog->move((right - dialog->getWidth() - left) / 2, (bottom - dialog->getHeight() - top) / 2);
}

void fxPlaceBesideInventory(FXWindow* dialog, const FXWindow* inventory)
{
    if (!dialog || !inventory) return;
    // The inventory's left edge picks the side: below 400 the dialog goes to its right, otherwise
    // to its left. An inventory at x 500 puts a dialog 200 wide at x 300.
    const FXint x =
        inventory->getX() < 400 ? inventory->getX() + inventory->getWidth() : inventory->getX() - dialog->getWidth();
    dialog->move(x, inventory->getY());
}

// Tests for exactly two, so a third quick click does not count as a second one again.
bool fxSecondClick(const FXApp* app) { return app && app->getEvent().click_count == 2; }

void fxPlaceClearOf(FXWindow* dialog, const FXWindow* other, FXint screenWidth, FXint screenHeight)
{
    if (!dialog || !other) return;
    const FXint w = dialog->getWidth(), h = dialog->getHeight();
    const FXint ox = other->getX(), oy = other->getY(), ow = other->getWidth(), oh = other->getHeight();
    // std::clamp needs its lower bound no greater than its upper, hence the inner max: a dialog
    // larger than the screen starts at 0.
    const auto inside = [](FXint v, FXint size, FXint room) { return std::clamp(v, 0, std::max(0, room - size)); };
    const FXint centredX = inside(ox + (ow - w) / 2, w, screenWidth);
    const FXint centredY = inside(oy + (oh - h) / 2, h, screenHeight);
    // Above, below, left and right are tried in turn, and the first side with room wins. With the
    // other window at y 100 and 50 high, a dialog 120 high does not fit above (100 - 120 is
    // negative) and goes to y 150. If no side has room it sits at the top and may overlap.
    if (oy - h >= 0) dialog->move(centredX, oy - h);
    else if (oy + oh + h <= screenHeight) dialog->move(centredX, oy + oh);
    else if (ox - w >= 0) dialog->move(ox - w, centredY);
    else if (ox + ow + w <= screenWidth) dialog->move(ox + ow, centredY);
    else dialog->move(centredX, 0);
}

void fxSetMessage(FXAnimationLabel* label, const std::string& text, bool animate, bool centred, bool emphasised)
{
    if (!label) return;
    // Comes first so that the old text's scroll offset is not carried over to the new one. An
    // empty text does no more than this: the label keeps its former words.
    label->stopAnimation();
    if (text.empty()) return;
    label->setJustify(centred ? JUSTIFY_CENTER_X : JUSTIFY_LEFT);
    label->setTextEffect(emphasised ? kEmphasisedTextEffect : 0);
    label->setText("  " + text);
    if (animate) label->startAnimation();
}

void fxShowBannerOfRow(FXLabel* banner, FXIcon* even, FXIcon* odd, FXint row)
{
    if (!banner || row < 0) return;
    banner->setIcon(row % 2 == 0 ? even : odd);
}

std::string fxOpenAdvertBanner(const FXLabel* banner, std::span<FXIcon* const> pictures, FXint count, FXint index,
                               const FXAdvertLinks& links)
{
    if (!banner || links.languageIndex != FXAdvertLinks::kLinkEdition) return std::string();
    // A negative count, or one beyond the span, means the whole span, so the search below cannot
    // run past its end.
    const size_t shown =
        (count < 0 || static_cast<size_t>(count) > pictures.size()) ? pictures.size() : static_cast<size_t>(count);
    // A picture not among them counts as position `shown`.
    FXint position = static_cast<FXint>(shown);
    for (size_t i = 0; i < shown; ++i) {
        if (pictures[i] == banner->getIcon()) {
            position = static_cast<FXint>(i);
            break;
        }
    }
    // The picture at `index` gets the first link, any other the second. With three pictures and
    // the second on show, position is 1, so index 1 gives the first link. The link is returned
    // even when there is no function to open it.
    const std::string& link = (position == index) ? links.first : links.second;
    if (link.empty()) return std::string();
    if (links.open) links.open(link);
    return link;
}
