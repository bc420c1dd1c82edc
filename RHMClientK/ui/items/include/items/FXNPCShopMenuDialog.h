// A small shop window for a merchant that is no player: two tabs of goods, a basket
// with counts and prices, a total line and OK/Cancel that only tell the user. The main
// window builds one; nothing in the game shows it. The basket row draws its name (cut
// with ".." when long), its count and its price.
#pragma once

#include <array>
#include <string>

#include "platform/Types.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXSkinDialog.h"

class CYItemObject;
class FXCollectionItemDescription;
class FXFont;
class FXLabel;
class FXPacker;
class FXSwitcher;
class FXTabBook;
class FXText;
class FXYItemList;
class IItemBoxGame;

// The text of a basket row's name: a name wider than 55 pixels keeps the characters
// that fit 60 pixels less the width of "..", then ".."; a double-byte character is
// kept or left out whole.
std::string CutBasketName(const std::string& name, const FXFont& font);

class FXListShopItem : public FXListItem {
    TFX_DECLARE(FXListShopItem)
public:
    FXListShopItem(const std::string& text, FXIcon* icon, CYItemObject* good, int itemCount, int itemPrice)
        : FXListItem(text, icon, good), count(itemCount), price(itemPrice)
    {
    }
    ~FXListShopItem() override = default;

    FXint getWidth(const FXList* list) const override;
    FXint getHeight(const FXList* list) const override;
    void draw(const FXList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const override;
    CYItemObject* good() const { return static_cast<CYItemObject*>(getData()); }

    int count = 0;
    int price = 0;
    bool disabled = false;

protected:
    FXListShopItem() = default;
};

class FXNPCShopMenuDialog : public FXSkinDialog {
    TFX_DECLARE(FXNPCShopMenuDialog)
public:
    enum {
        ID_DETAIL_VIEW = 54,
        ID_MINI_VIEW = 55,
        ID_BIG_VIEW = 56,
        ID_LIST = 57,
        ID_TOGGLE_DESCRIPTION = 58,
        ID_BASKET = 59,
        ID_BASKET_IN = 60,
        ID_BASKET_OUT = 61,
        ID_OK = 62,
        ID_CANCEL = 63,
        ID_PANEL_TIMER = 65,
        ID_MESSAGE_TIMER = 66,
    };
    static constexpr FXint kWidth = 181;
    static constexpr FXint kHeight = 290;
    static constexpr FXuint kOkMessageMs = 1000;
    static constexpr FXuint kCancelMessageMs = 2000;

    FXNPCShopMenuDialog(FXApp* app, IItemBoxGame& game);
    ~FXNPCShopMenuDialog() override;

    // The merchant's object is fetched (its sale list too); a missing one hides the box.
    void show() override;
    void SetMerchant(DWORD objectId) { m_merchant = objectId; }

    long onCmdBasketIn(FXObject*, FXSelector, void*);
    long onCmdBasketOut(FXObject*, FXSelector, void*);
    long onCmdView(FXObject*, FXSelector, void*);
    long onCmdSelect(FXObject*, FXSelector, void*);
    long onCmdToggleDescription(FXObject*, FXSelector, void*);
    long onCmdBasketSelect(FXObject*, FXSelector, void*);
    long onCmdOK(FXObject*, FXSelector, void*);
    long onCmdCancel(FXObject*, FXSelector, void*);
    long onClose(FXObject*, FXSelector, void*);
    long onTimeout(FXObject*, FXSelector, void*);

    // ---- for owners and tests ----
    FXYItemList* list(int tab) const { return m_lists[static_cast<size_t>(tab)]; }
    FXTabBook* tabs() const { return m_tabs; }
    FXList* basket() const { return m_basket; }
    FXListShopItem* basketRow(FXint i) const;
    FXLabel* totalLabel() const { return m_total; }
    FXSwitcher* switcher() const { return m_switcher; }
    FXText* messageText() const { return m_message; }
    FXPacker* descriptionHolder() const { return m_descriptionHolder; }
    FXCollectionItemDescription* detail() const { return m_detail; }
    FXLabel* banner() const { return m_banner; }
    FXIcon* bannerIcon(int i) const { return m_bannerIcons[static_cast<size_t>(i)]; }

protected:
    FXNPCShopMenuDialog() = default;

private:
    void updateTotal();
    void emptyBasket();
    void tellUser(int text, FXuint ms);
    FXYItemList* currentList() const;

    IItemBoxGame* m_game = nullptr;
    DWORD m_merchant = 0;
    FXTabBook* m_tabs = nullptr;
    std::array<FXYItemList*, 2> m_lists{};
    FXPacker* m_descriptionHolder = nullptr;
    FXLabel* m_total = nullptr;
    FXSwitcher* m_switcher = nullptr;
    FXList* m_basket = nullptr;
    FXText* m_message = nullptr;
    std::array<FXIcon*, 3> m_bannerIcons{};
    FXLabel* m_banner = nullptr;
    FXCollectionItemDescription* m_detail = nullptr;
};
