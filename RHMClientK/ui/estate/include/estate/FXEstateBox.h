// The estate box: buying a private room of a chosen kind in the building whose
// entrance box is open, selling the room the user owns, or borrowing a room on an
// upper floor. The entrance box copies in the user's room code, the building code and
// its title, picks the mode (0 ground floor, 4 upper floor) and shows it.
#pragma once

#include <array>
#include <string>

#include "estate/EstateFrame.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class FXLabel;
class FXText;
class FXYItemList;

class FXEstateBox : public FXSkinDialog {
    TFX_DECLARE(FXEstateBox)
public:
    enum {
        ID_BUTTON_FIRST = 53,
        ID_BUY = 53,
        ID_SELL = 54,
        ID_CLOSE0 = 55,
        ID_CONFIRM_SALE = 56,
        ID_SALE_BACK = 57,
        ID_CLOSE1 = 58,
        ID_CHOOSE_KIND = 59,
        ID_KINDS_BACK = 60,
        ID_CLOSE2 = 61,
        ID_CONFIRM_PURCHASE = 62,
        ID_PURCHASE_BACK = 63,
        ID_CLOSE3 = 64,
        ID_BORROW = 65,
        ID_CLOSE4 = 66,
        ID_BUTTON_LAST = 66,
        ID_KIND_LIST = 67,
    };
    enum Mode { kChoose = 0, kSale = 1, kKinds = 2, kPurchase = 3, kBorrow = 4 };
    static constexpr int kButtons = ID_BUTTON_LAST - ID_BUTTON_FIRST + 1;
    static constexpr int kKindCount = 7;
    static constexpr LONG kChattelKind = 40000;
    // The sale price shown while the price call has not answered.
    static constexpr int kUnknownPrice = 10000;

    // One room kind the box sells: its picture, row label, the server's kind code, its
    // price, size and texts (language string numbers).
    struct RoomKind {
        const char* image;
        int label;
        LONG code;
        int price;
        int secondAmount;
        int size;
        int thirdAmount;
        int name;
        int common;
        int description;
    };
    static const std::array<RoomKind, kKindCount>& Kinds();
    // The kinds whose purchase text names the special price (10000-10003 and 10006).
    static bool IsSpecialEstateCode(LONG code);

    FXEstateBox(FXApp* app, const std::string& title, const FXDialogSkin& skin);
    ~FXEstateBox() override;

    void SetMode(int mode);
    // Centres, shows and raises the box; nothing is fetched.
    void show() override;

    // What the entrance box copies in (the building code keeps 19 characters).
    void setBuildingCode(const std::string& code) { m_buildingCode = code.substr(0, 19); }
    void setOwnRoomCode(const std::string& code) { m_ownRoomCode = code; }
    const std::string& buildingCode() const { return m_buildingCode; }
    const std::string& ownRoomCode() const { return m_ownRoomCode; }
    int mode() const { return m_mode; }
    int price() const { return m_price; }
    const std::string& kindName() const { return m_kindName; }
    FXLabel* titleLine() const { return m_titleLine; }
    FXText* textPanel() const { return m_textPanel; }
    FXYItemList* kindList() const { return m_kindList; }
    FXButtonEx* button(int id) const;
    // The selected row's kind; null without a selection.
    const RoomKind* selectedKind() const;

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdBuy(FXObject*, FXSelector, void*);
    long onCmdSell(FXObject*, FXSelector, void*);
    long onCmdConfirmSale(FXObject*, FXSelector, void*);
    long onCmdChooseKind(FXObject*, FXSelector, void*);
    long onCmdConfirmPurchase(FXObject*, FXSelector, void*);
    long onCmdBorrow(FXObject*, FXSelector, void*);
    long onCmdBack(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdKindList(FXObject*, FXSelector, void*);

protected:
    FXEstateBox() = default;

private:
    // The user's room code from the server; false (with the error box) on failure.
    bool fetchOwnRoom();
    void tell(int text);
    void paintRight(FXDCWindow& dc, FXint y, const std::string& text) const;

    int m_mode = 0;
    int m_price = 0;
    std::string m_kindName;
    std::string m_buildingCode;
    std::string m_ownRoomCode;
    FXLabel* m_titleLine = nullptr;
    FXText* m_textPanel = nullptr;
    FXYItemList* m_kindList = nullptr;
    std::array<FXButtonEx*, kButtons> m_buttons{};
    std::array<FXIcon*, 2> m_heads{};
    std::array<FXIcon*, 2> m_fronts{};
    EstateBackPictures m_back;
    std::array<FXIcon*, 4> m_listFrame{};
};
