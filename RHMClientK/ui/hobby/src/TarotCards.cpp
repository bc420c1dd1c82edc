/*
 * Turns a card number, an orientation (0 upright, 1 reversed) and a reading kind into names, texts
 * and pictures. Unknown cards give empty strings, or the card back as a picture, which callers use
 * for "no card drawn".
 */
#include <string>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "hobby/TarotBoxes.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "widgets/DialogKit.h"

namespace tarot {

namespace {

constexpr int kNameText = 896;
constexpr int kKind0Texts = 808; // heading, upright, reversed per card
constexpr int kKind1Texts = 764; // upright, reversed per card
constexpr int kKind2Texts = 874; // one per card

bool Known(int card) { return card >= 0 && card < kCards; }

} // namespace

std::string CardPictureName(int card, int orientation)
{
    return "tarocard" + std::to_string(card) + (orientation == 1 ? "_b" : "");
}

std::string CardName(int card) { return Known(card) ? GetUiString(kNameText + card) : std::string(); }

std::string ReadingText(int kind, int card, int orientation)
{
    if (!Known(card) || orientation < 0 || orientation > 1) return {};
    switch (kind) {
    case 0:
        // Kind 0 has three texts per card, so reversed card 2 joins 808 + 6 = 814 with 814 + 1 + 1
        // = 816. Kind 1 has two: the same card takes 764 + 4 + 1 = 769.
        return FormatUiTextOrValues(
            "%s %s", {GetUiString(kKind0Texts + 3 * card), GetUiString(kKind0Texts + 3 * card + 1 + orientation)});
    case 1: return GetUiString(kKind1Texts + 2 * card + orientation);
    case 2: return GetUiString(kKind2Texts + card);
    default: return {};
    }
}

FXIcon* CardPicture(int card, int orientation)
{
    if (!Known(card) || orientation < 0 || orientation > 1) return kWidgetSkin.Jpg(kCardBack);
    return kWidgetSkin.Jpg(CardPictureName(card, orientation));
}

} // namespace tarot
