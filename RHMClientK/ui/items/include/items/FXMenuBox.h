// A merchant's shop window: on opening it asks the server what the shop sells, sorts
// the goods into four tabs (ordinary goods, dress of slots 7 to 10, set pieces, goods
// of a marked shop code), re-orders a tab by the chosen key and shows the selected
// good's description and, for a set piece, its set. The main window builds one and
// shows it when a merchant is used. Buying (the buy and set-buy buttons, the flower
// count box, hair and skin worn at once) is in MenuBoxBuy.cpp, the try-on preview in
// MenuBoxPreview.cpp.
#pragma once

#include <array>
#include <string>

#include "items/ShopPreview.h"
#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class CYGraphicObject;
class CYItemObject;
class FXButton;
class FXDressYCanvas;
class FXItemBox;
class FXTarvoMessageBox;
class FXButtonEx;
class FXComboBox;
class FXLabel;
class FXText;
class FXYItemList;
class IItemBoxGame;

class FXMenuBox : public FXSkinDialog {
    TFX_DECLARE(FXMenuBox)
public:
    enum {
        ID_LIST = 53,
        ID_BUY = 54,
        ID_CLOSE = 55,
        ID_TAB0 = 56,
        ID_TAB3 = 59,
        ID_SORT = 60,
        ID_BUY_SET = 61,
        ID_CASH_BOOK = 62,
    };
    static constexpr int kTabs = 4;
    static constexpr FXint kWidth = 551;
    static constexpr FXint kHeight = 401;
    static constexpr FXint kFirstX = 641;
    static constexpr FXint kFirstY = 0;
    // The shop answer's word for success.
    static constexpr DWORD kShopAnswered = 2;
    // One press of each buy button a second; the inventory rebuilt 1.5 s after a purchase.
    static constexpr DWORD kPressGapMs = 1000;
    static constexpr DWORD kRebuildAfterMs = 1500;
    static constexpr int kDressSlots = 12;

    FXMenuBox(FXApp* app, IItemBoxGame& game);
    ~FXMenuBox() override;

    // A first show asks the server for the goods; every show lays the current tab out,
    // places the box (641,0 the first time, centred later) and sorts the tab by name.
    void show() override;
    void hide() override;

    void AddItemListFromNetwork(LONG itemId, LONG count, LONG price, float durability, const std::string& code);
    // A good back into the list of its tab (no shop code); index -1 appends.
    void AddItem(CYItemObject* item, int index);
    void SelectTab(int tab, bool reshow);
    void ShowMessage(const std::string& text, bool show);
    CYItemObject* FindItemById(DWORD objectId) const;
    void OnHotKey(bool) {}
    // The buy buttons' last presses are forgotten (a new session of the program).
    static void ForgetPresses();
    // The inventory the purchases go to (its count, the bought item selected on arrival).
    void SetItemBox(FXItemBox* inventory) { m_inventory = inventory; }

    // ---- purchases ----
    // The flower path: the count box (false and language string 734 when the user's
    // level is too low for the good). Also the drops onto the inventory and the flower
    // button.
    bool ConfirmBuy(CYItemObject* good);
    // The buy question for a good other than flowers (also the drop onto the inventory).
    void AskBuy(CYItemObject* good);
    // The answers of the buy question and of the flower count box (the box carries the good).
    static int OnBuyAnswer(FXObject* menu, int answer, FXTarvoMessageBox* box);
    static int OnFlowerCountAnswer(FXObject* menu, int answer, FXTarvoMessageBox* box);
    void BuyAnswered(int answer, CYItemObject* good);
    void FlowerCountAnswered(int answer, CYItemObject* good, const std::string& typed);
    // Hair and skin cream are worn as soon as they are bought.
    bool BuyHair(CYItemObject* good);
    bool BuySkin(CYItemObject* good);
    long onCmdBuy(FXObject*, FXSelector, void*);
    long onCmdBuySet(FXObject*, FXSelector, void*);
    long onUpdate(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);

    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdSelect(FXObject*, FXSelector, void*);
    long onCmdActivate(FXObject*, FXSelector, void*);
    long onCmdTab(FXObject*, FXSelector, void*);
    long onCmdSort(FXObject*, FXSelector, void*);
    long onCmdCashBook(FXObject*, FXSelector, void*);

    // ---- for owners and tests ----
    FXYItemList* list(int tab) const { return m_lists[static_cast<size_t>(tab)]; }
    int currentTab() const { return m_currentTab; }
    FXComboBox* sortBox() const { return m_sort; }
    FXText* description() const { return m_description; }
    FXLabel* setNameLabel() const { return m_setName; }
    FXLabel* setPriceLabel() const { return m_setPrice; }
    FXYItemList* setPieces() const { return m_setPieces; }
    FXButtonEx* setBuyButton() const { return m_setBuy; }
    FXTarvoMessageBox* subBox() const { return m_subBox; }
    bool buyDone() const { return m_buyDone; }
    // The preview: the twelve worn copies, the tried skin, the single good shown alone.
    CYItemObject* previewDress(int slot) const { return m_preview.dress(slot); }
    CYItemObject* previewSkin() const { return m_previewSkin; }
    CYItemObject* previewGood() const { return m_previewGood; }
    FXDressYCanvas* canvas() const { return m_canvas; }

protected:
    FXMenuBox() = default;

private:
    void clearSet();
    // The preview avatar made again over the user's current dress; a dress good of the
    // avatar's body tried on over it; a skin cream of its body tried; another good
    // shown alone.
    void RebuildPreview();
    // A new preview avatar in the preview's dress and skin, in the canvas.
    void DressPreview();
    void TryOn(const CYItemObject& good);
    void TrySkin(const CYItemObject& good);
    void ShowGoodAlone(const CYItemObject& good);
    void ReleasePreview();
    void ShowText(int text);
    // The good of the current tab's current row; null when none.
    CYItemObject* CurrentGood() const;
    // One of the good from the server: false (with the failure or refusal shown) unless
    // bought; a good worn at once reads the failure text for a full inventory too.
    bool BuyOne(const CYItemObject& good, bool wornAtOnce, DWORD& objectId);
    void Bought(LONG itemId, const std::string& name);

    IItemBoxGame* m_game = nullptr;
    std::array<FXYItemList*, kTabs> m_lists{};
    FXComboBox* m_sort = nullptr;
    FXText* m_description = nullptr;
    FXLabel* m_setName = nullptr;
    FXLabel* m_setPrice = nullptr;
    FXLabel* m_setText = nullptr;
    std::array<FXLabel*, 3> m_setCaptions{};
    FXYItemList* m_setPieces = nullptr;
    FXButtonEx* m_setBuy = nullptr;
    int m_currentTab = 0;
    bool m_placed = false;
    FXItemBox* m_inventory = nullptr;
    FXTarvoMessageBox* m_subBox = nullptr;
    bool m_buyDone = false;
    DWORD m_buyDoneAt = 0;
    FXDressYCanvas* m_canvas = nullptr;
    ShopPreview m_preview;
    CYItemObject* m_previewSkin = nullptr;
    CYItemObject* m_previewGood = nullptr;
    // Shared by every shop window: the last press of each buy button.
    static DWORD s_lastBuy;
    static DWORD s_lastSetBuy;
};
