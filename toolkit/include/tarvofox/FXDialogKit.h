// Small helpers every skinned dialog shares: the picture labels and picture buttons
// its skin is made of, with the interface sounds the buttons play, where a dialog
// opens, its message line, the banner that alternates with the selected row, and the
// edition gate of the banner's advertising link. The skin pictures by name come from
// widgets/DialogKit.h.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "tarvofox/fxdefs.h"

class FXAnimationLabel;
class FXApp;
class FXButtonEx;
class FXComposite;
class FXIcon;
class FXLabel;
class FXObject;
class FXVerticalFrame;
class FXWindow;

// The interface sounds of the picture buttons: large buttons play one pair, small
// round ones another; 0 plays nothing.
inline constexpr FXushort kNoButtonSound = 0;
inline constexpr FXushort kLargeButtonPressSound = 18;
inline constexpr FXushort kSmallButtonPressSound = 19;
inline constexpr FXushort kLargeButtonEnterSound = 67;
inline constexpr FXushort kSmallButtonEnterSound = 68;

// The sound played when the pointer enters a picture button and the one played when
// it is pressed.
struct FXButtonSounds {
    FXushort enter = kNoButtonSound;
    FXushort press = kNoButtonSound;
};
inline constexpr FXButtonSounds kSilentButton{};
inline constexpr FXButtonSounds kLargeButtonSounds{kLargeButtonEnterSound, kLargeButtonPressSound};
inline constexpr FXButtonSounds kSmallButtonSounds{kSmallButtonEnterSound, kSmallButtonPressSound};

// A picture button's pictures: the one it shows, the one it shows while pressed (or
// checked) and the one it shows disabled; null where it has none of that kind.
struct FXButtonPictures {
    FXIcon* normal = nullptr;
    FXIcon* pressed = nullptr;
    FXIcon* disabled = nullptr;
};

// A picture that only shows, placed explicitly, with inner margins of `pad` and
// see-through where the picture is.
FXLabel* fxPictureLabel(FXComposite* parent, FXIcon* picture, FXint x, FXint y, FXint w, FXint h, FXint pad = 0);

// A picture button placed explicitly: its pictures and its sounds. A text given it
// later stands after the picture.
FXButtonEx* fxPictureButton(FXComposite* parent, FXObject* target, FXuint id, const FXButtonPictures& pictures, FXint x,
                            FXint y, FXint w, FXint h, FXButtonSounds sounds);
// A picture button its packer places, with its text and the options given (where the
// text stands by the picture, how the packer sizes it).
FXButtonEx* fxPackedPictureButton(FXComposite* parent, FXObject* target, FXuint id, const std::string& text,
                                  const FXButtonPictures& pictures, FXuint opts, FXButtonSounds sounds);
// Gives a picture button made otherwise (one that takes part in drags) its pressed
// and disabled pictures, where given, and its sounds.
FXButtonEx* fxDressPictureButton(FXButtonEx* button, FXIcon* pressed, FXIcon* disabled, FXButtonSounds sounds);

// The frame that holds a box's body below its title (the box's width, the rest of its
// height), clear so the skin shows through.
FXVerticalFrame* fxBodyFrame(FXComposite* box, FXint width, FXint height, FXint titleHeight);

// Centres the dialog on the application's root window (the game window); nothing
// without one.
void fxCentreOnRoot(FXWindow* dialog);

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
