#include "tarvofox/FXDialogKit.h"

#include "tarvofox/FXLabel.h"
#include "tarvofox/FXWindow.h"

void fxCentreIn(FXWindow* dialog, FXint left, FXint top, FXint right, FXint bottom)
{
    if (!dialog) return;
    dialog->move((right - dialog->getWidth() - left) / 2, (bottom - dialog->getHeight() - top) / 2);
}

void fxPlaceBesideInventory(FXWindow* dialog, const FXWindow* inventory)
{
    if (!dialog || !inventory) return;
    const FXint x =
        inventory->getX() < 400 ? inventory->getX() + inventory->getWidth() : inventory->getX() - dialog->getWidth();
    dialog->move(x, inventory->getY());
}

void fxSetMessage(FXAnimationLabel* label, const std::string& text, bool animate, bool centred, bool emphasised)
{
    if (!label) return;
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
    const std::string& link = (position == index) ? links.first : links.second;
    if (link.empty()) return std::string();
    if (links.open) links.open(link);
    return link;
}
