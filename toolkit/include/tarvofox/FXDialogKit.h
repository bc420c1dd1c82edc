// Small helpers every skinned dialog shares: where a dialog opens, its message line,
// the banner that alternates with the selected row, and the edition gate of the
// banner's advertising link.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "tarvofox/fxdefs.h"

class FXAnimationLabel;
class FXApp;
class FXIcon;
class FXLabel;
class FXWindow;

// Centres the dialog in the application window's rectangle (left, top, right,
// bottom): x = (right - width - left) / 2, y likewise.
void fxCentreIn(FXWindow* dialog, FXint left, FXint top, FXint right, FXint bottom);

// Opens the dialog beside the inventory at the inventory's y: to its right when the
// inventory's x is below 400, else to its left.
void fxPlaceBesideInventory(FXWindow* dialog, const FXWindow* inventory);

// Whether the command a button sends now is the second click of a double click. A
// button tells its target only of a click (its command); what was double-clicked
// answers the command whose event counts two clicks.
bool fxSecondClick(const FXApp* app);

// Moves the dialog off another window on a screen of the size given: above it when
// there is room, else below it, else left of it, else right of it (centred on the
// other window along that side, kept on the screen); where none has room, above it at
// the screen's top.
void fxPlaceClearOf(FXWindow* dialog, const FXWindow* other, FXint screenWidth, FXint screenHeight);

// The dialog's message line (its title label): stops the scrolling; without text
// nothing more. Otherwise the text is shown after two spaces, centred or from the
// left, drawn bold when emphasised, and scrolls when animate is set.
void fxSetMessage(FXAnimationLabel* label, const std::string& text, bool animate, bool centred, bool emphasised);
// The text effect an emphasised message is drawn with (the bold pass).
inline constexpr FXint kEmphasisedTextEffect = 700;

// The banner that alternates with the selected row: the first picture for an even
// row, the second for an odd one; a negative row leaves the banner as it is.
void fxShowBannerOfRow(FXLabel* banner, FXIcon* even, FXIcon* odd, FXint row);

// Advertising links open only in the edition whose language index is 2, and only at
// addresses that are installation settings.
struct FXAdvertLinks {
    static constexpr int kLinkEdition = 2;
    int languageIndex = 0;
    std::string first;  // the link of the picture at `index`
    std::string second; // the link of every other picture
    std::function<void(const std::string&)> open;
};
// Finds the banner's current picture among the first `count` pictures (all of them
// when count is negative or larger; a picture not among them counts as that number);
// at position `index` the first link is chosen, otherwise the second (so index -1
// always takes the second). Returns the link that
// was opened, or "" when the edition gate kept it shut or the link is empty.
std::string fxOpenAdvertBanner(const FXLabel* banner, std::span<FXIcon* const> pictures, FXint count, FXint index,
                               const FXAdvertLinks& links);
