// The preview of the shop window and the hair shop: a copy of the user's avatar that
// the program makes, dressed in the shop's own copies of twelve dress items, shown in
// the shop's canvas with the camera looking level at a height over the avatar's top.
#pragma once

#include <array>

#include "items/ItemBoxGame.h"

class CYGraphicObject;
class CYItemObject;
class FXDressYCanvas;

class ShopPreview {
public:
    static constexpr int kSlots = 12;

    ShopPreview() = default;
    ShopPreview(const ShopPreview&) = delete;
    ShopPreview& operator=(const ShopPreview&) = delete;
    // The owner releases it (the game that made the avatar lets it go).
    ~ShopPreview() = default;

    // Puts a copy of the item (none: the slot's default dress) into the slot.
    void Wear(int slot, const CYItemObject* item);
    // The avatar made again in the dress (and the skin cream), in the canvas: the eye
    // 1600 ahead of it and `side` across, at `above` over its top.
    void Remake(IItemBoxGame& game, CYItemObject* skin, const PreviewPose& pose, FXDressYCanvas* canvas, float side,
                float above);
    // The avatar and the dress copies go; the canvas shows nothing.
    void Release(IItemBoxGame& game, FXDressYCanvas* canvas);

    CYItemObject* dress(int slot) const { return m_dress[static_cast<size_t>(slot)]; }
    CYGraphicObject* avatar() const { return m_avatar; }

private:
    CYGraphicObject* m_avatar = nullptr;
    std::array<CYItemObject*, kSlots> m_dress{};
};
