// Flowers: flat picture items that stand in vases, shown as one flower or, once the
// same kind is added again, as a bunch.
#pragma once

#include <string>

#include "objects/ItemObject.h"

inline constexpr DWORD kFlagHoldsFlower = 0x100;
inline constexpr DWORD kFlagFlowerPictureChosen = 0x10000000;
inline constexpr BYTE kFlowerBloomed = 4;

// The kind of flower an item file's flower number names: 0 to 6 is the kind (and the
// flower box's slot) of the same index, any other number none (-1).
inline constexpr int FlowerKindOfNumber(int number) { return number >= 0 && number <= 6 ? number : -1; }

class CYFlowerItemObject : public KindOf<CYItemObject, CLASS_FLOWER> {
    RHM_ITEM_CLONE(CYFlowerItemObject)
public:
    // A template: the graphic holds one hidden picture per icon after the first; the
    // price starts as the clone price (the reader then sets the list price).
    CYFlowerItemObject(const char* objectName, LONG listPrice, LONG clonePriceValue, const ItemAttachRecord* attach);
    CYFlowerItemObject(const CYFlowerItemObject& source);
    void SetMessage(const char* text) { flowerMessage = text ? text : ""; }
    // The first draw chooses the picture once: the bunch (second) when more than one
    // flower, else the single one (first). With one picture that one shows.
    bool DrawSelf(IObjectView& view) override;
    // The pictures of the graphic, in order.
    int PictureCount() const;
    bool PictureVisible(int index) const;

    BYTE flowerPlace = 0;
    BYTE flowerState = kFlowerBloomed;
    LONG flowerCount = 1;
    std::string flowerMessage;
    LONG flowerKind = -1;
    LONG clonePrice = 0;
    LONG basePrice = 0;
    float stemHeight = 50.0f;

private:
    void ChoosePicture();
};
