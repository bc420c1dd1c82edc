// Two money dialogs registered with the toolkit that nothing opens or fills: a small
// panel of four money buttons with a close button, and an account book page with two
// modes, three drop-down selectors and a table of rows.
#pragma once

#include <array>

#include "tarvofox/FXTopWindow.h"

class FXButtonEx;
class FXLabel;
class FXPacker;
class FXTableList;

class FXFinanceBox : public FXDialogBox {
    TFX_DECLARE(FXFinanceBox)
public:
    enum { ID_MONEY_FIRST = 53, ID_MONEY_LAST = 56, ID_CLOSE_BOX = 57 };
    static constexpr FXint kWidth = 154;
    static constexpr FXint kHeight = 141;

    explicit FXFinanceBox(FXApp* app);
    ~FXFinanceBox() override;

    long onCmdMoney(FXObject*, FXSelector, void*) { return 1; }
    long onCmdClose(FXObject*, FXSelector, void*);

    FXButtonEx* moneyButton(int i) const { return m_money[static_cast<size_t>(i)]; }

protected:
    FXFinanceBox() = default;

private:
    std::array<FXButtonEx*, 4> m_money{};
};

class FXBalanceBook : public FXDialogBox {
    TFX_DECLARE(FXBalanceBook)
public:
    enum {
        ID_TABLE = 53, // the table of rows and the first drop-down list share it
        ID_DROP_FIRST = 53,
        ID_DROP_LAST = 55,
        ID_PAGE_A = 56,
        ID_PAGE_B = 57,
        ID_OPEN_FIRST = 58,
        ID_OPEN_OTHER = 59,
    };
    static constexpr FXint kWidth = 241;
    static constexpr FXint kHeight = 296;
    static constexpr FXint kTitleHeight = 30;
    // The table's row lines, in the dialog's coordinates.
    static constexpr FXint kFirstRowLine = 83;
    static constexpr FXint kRowPitch = 18;
    static constexpr FXint kRowLinesEnd = 281;

    explicit FXBalanceBook(FXApp* app);
    ~FXBalanceBook() override;

    // Mode A while page button A is disabled, mode B while page button B is.
    bool modeB() const;

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdDropList(FXObject*, FXSelector, void*);
    long onCmdPageA(FXObject*, FXSelector, void*);
    long onCmdPageB(FXObject*, FXSelector, void*);
    long onCmdOpenFirst(FXObject*, FXSelector, void*);
    long onCmdOpenOther(FXObject*, FXSelector, void*);

    FXButtonEx* pageButton(int i) const { return m_pages[static_cast<size_t>(i)]; }
    FXTableList* table() const { return m_table; }
    FXLabel* selector(int i) const { return m_selectors[static_cast<size_t>(i)]; }
    FXPacker* dropDown(int i) const { return m_drops[static_cast<size_t>(i)]; }
    FXTableList* dropList(int i) const { return m_dropLists[static_cast<size_t>(i)]; }

protected:
    FXBalanceBook() = default;

private:
    // Hides or places and shows a drop-down under its selector.
    void toggle(int drop, FXint x);
    void hideDrops();

    std::array<FXButtonEx*, 2> m_pages{};
    FXTableList* m_table = nullptr;
    std::array<FXLabel*, 3> m_selectors{};
    std::array<FXPacker*, 3> m_drops{};
    std::array<FXTableList*, 3> m_dropLists{};
    std::array<FXIcon*, 3> m_pictures{};
};
