// A merchant's shop window: on opening it asks the server what the shop sells, sorts
// the goods into four tabs (ordinary goods, dress of slots 7 to 10, set pieces, goods
// of a marked shop code), re-orders a tab by the chosen key and shows the selected
// good's description and, for a set piece, its set. The main window builds one and
// shows it when a merchant is used.
#pragma once

#include <array>
#include <string>

#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class CYItemObject;
class FXButton;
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

protected:
    FXMenuBox() = default;

private:
    void clearSet();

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
};
