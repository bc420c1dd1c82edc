// The facts of one selected item under an item list. The common panel (name,
// durability, required level) sits under the lists of the union, repair, storage,
// trade and shop boxes; the deal panel (name, price, a health bar, state pictures and
// stars) under the second trade dialog's.
#pragma once

#include <array>

#include "tarvofox/FXFrame.h"

class CYItemObject;
class FXIcon;
class FXLabel;
class FXParameterFrame;
class FXProgressBar;

class FXCollectionItemDescription : public FXPacker {
    TFX_DECLARE(FXCollectionItemDescription)
public:
    static constexpr FXint kWidth = 185;
    static constexpr FXint kRowHeight = 17;

    // Colours: frame highlight, frame shadow, caption, value field, text.
    FXCollectionItemDescription(FXComposite* p, FXint x, FXint y, FXint w, FXint h, FXColor hilite, FXColor shadow,
                                FXColor caption, FXColor value, FXColor text);

    // Shows the item's facts; none empties the three values (the captions stay).
    // Answers 0 for none, else 1.
    int SetItem(const CYItemObject* item);

    FXLabel* nameLabel() const { return m_name; }
    FXLabel* durabilityLabel() const { return m_durability; }
    FXLabel* levelLabel() const { return m_level; }

protected:
    FXCollectionItemDescription() = default;

private:
    FXLabel* m_name = nullptr;
    FXLabel* m_durability = nullptr;
    FXLabel* m_level = nullptr;
    // Made with the panel but never shown.
    FXLabel* m_spare = nullptr;
    FXParameterFrame* m_bar = nullptr;
};

class FXDealCollectionItemDescription : public FXPacker {
    TFX_DECLARE(FXDealCollectionItemDescription)
public:
    static constexpr FXColor kTextColour = 0xff64f8fa;
    static constexpr int kStars = 5;
    // The state pictures by name and code, in the order they are loaded.
    struct StatePicture {
        const char* name;
        int code;
    };
    static const StatePicture kStatePictures[4];

    FXDealCollectionItemDescription(FXComposite* p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
                                    FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING, FXint pt = DEFAULT_SPACING,
                                    FXint pb = DEFAULT_SPACING, FXint hs = DEFAULT_SPACING, FXint vs = DEFAULT_SPACING);

    // Name, health (the durability, truncated) and "p" with the template's value.
    void SetItem(const CYItemObject* item);

    FXLabel* nameLabel() const { return m_name; }
    FXLabel* priceLabel() const { return m_price; }
    FXProgressBar* healthBar() const { return m_health; }
    FXLabel* stateLabel() const { return m_state; }
    FXLabel* star(int i) const { return m_stars[static_cast<size_t>(i)]; }
    // The panel's pictures: the four state pictures, then the yellow and the grey star.
    static constexpr int kPictures = 6;
    FXIcon* picture(int i) const;

protected:
    FXDealCollectionItemDescription() = default;

private:
    FXLabel* m_name = nullptr;
    FXLabel* m_price = nullptr;
    FXLabel* m_healthCaption = nullptr;
    FXProgressBar* m_health = nullptr;
    FXLabel* m_state = nullptr;
    std::array<FXLabel*, kStars> m_stars{};
    std::array<FXIcon*, kPictures> m_pictures{};
};
