// The trade window beside the inventory: the upper half what the user offers, the
// lower half what the partner offers, each with its list, a detail line and its gold;
// below them the gold button, OK (confirm) and Cancel, and the banner. Offers go to
// the server at once; the partner's side is written by the game-object layer from
// the replicated deal session (SetPartnerItem, CheckItemAt, TrimList, ClearSide).
// The main window builds one and keeps it; the inventory shows it when a trade starts
// and hides it three seconds after the trade ended.
#pragma once

#include <array>
#include <string>

#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class CYItemObject;
class FXButton;
class FXButtonEx;
class FXItemBox;
class FXCollectionItemDescription;
class FXLabel;
class FXTarvoMessageBox;
class FXYItemList;
class IItemBoxGame;

class FXDealBox : public FXSkinDialog {
    TFX_DECLARE(FXDealBox)
public:
    enum {
        ID_MINE = 54,
        ID_PARTNER = 55,
        ID_COMMIT = 57,
        ID_CANCEL = 58,
        ID_BANNER = 59,
        ID_GOLD = 60,
    };
    enum Side { kMine = 0, kPartner = 1 };
    static constexpr FXint kWidth = 205;
    static constexpr FXint kHeight = 350;
    // The server's word for an accepted offer.
    static constexpr int kOfferAccepted = 32;
    // The type code the game-object layer gives the partner's money row.
    static constexpr LONG kMoneyTypeCode = 0x160000;

    FXDealBox(FXApp* app, FXItemBox& inventory, IItemBoxGame& game);
    ~FXDealBox() override;

    void show() override;
    // While the inventory trades, hiding cancels the trade instead; otherwise the own
    // rows go back to the inventory unless the trade succeeded.
    void hide() override;

    // ---- entry points ----
    // Offers an inventory item (money is ignored); index -1 appends.
    void AddItem(CYItemObject* item, int index);
    // Keeps the first `keep` rows of the side (keep > 0), then writes its gold line.
    void TrimList(int side, int keep);
    // Appends a partner row made from the template; a template id no template has is
    // skipped with a warning.
    void SetPartnerItem(LONG typeCode, float value, DWORD objectId, LONG price, LONG durability);
    // True when the partner row at index shows the object (or, for money, the amount);
    // otherwise the rows from index on go.
    bool CheckItemAt(DWORD objectId, int index, LONG amount);
    void ClearSide(int side);
    void SetMessage(const std::string& text, bool animate, bool centred, bool emphasised);
    void ShowItemInPanel(const CYItemObject* item, int side);
    void SetGoldOffer(LONG amount);
    // The count of the own first money row; -1 when there is none.
    LONG GetOfferedGold() const;
    // The gold input box (owner this window); forwarded here by the inventory. It asks
    // with text 738 and the current offer typed in; a drag asks with its own text and
    // amount. Nothing opens unless a trade is open and no side has confirmed.
    void OpenGoldBox();
    void OpenGoldBox(const std::string& text, LONG amount);
    void OnGoldAmountAnswer(int answer, const std::string& typed);
    // Every own row back to the inventory, last first; a money row as the stored gold.
    void GiveBackOwnRows();

    long onCmdCommit(FXObject*, FXSelector, void*);
    long onCmdCancel(FXObject*, FXSelector, void*);
    long onCmdGold(FXObject*, FXSelector, void*);
    long onCmdSelect(FXObject*, FXSelector, void*);
    long onCmdDoubleClicked(FXObject*, FXSelector, void*);
    long onCmdAdvert(FXObject*, FXSelector, void*);

    // ---- what the window holds, for its owners and tests ----
    FXYItemList* list(int side) const { return m_lists[static_cast<size_t>(side)]; }
    FXLabel* headerLabel(int side) const { return m_header[static_cast<size_t>(side)]; }
    FXLabel* goldLabel(int side) const { return m_gold[static_cast<size_t>(side)]; }
    FXLabel* secondLabel(int side) const { return m_second[static_cast<size_t>(side)]; }
    FXCollectionItemDescription* details(int side) const { return m_detail[static_cast<size_t>(side)]; }
    FXButton* bannerButton() const { return m_banner; }
    std::string Message() const;

    BYTE committed = 0;
    BYTE cancelled = 0;
    BYTE partnerCommitted = 0;
    FXTarvoMessageBox* goldBox = nullptr;

protected:
    FXDealBox() = default;

private:
    CYItemObject* rowItem(int side, FXint row) const;

    FXItemBox* m_inventory = nullptr;
    IItemBoxGame* m_game = nullptr;
    std::array<FXIcon*, 2> m_bannerImages{};
    FXButton* m_banner = nullptr;
    std::array<FXLabel*, 2> m_header{};
    std::array<FXLabel*, 2> m_gold{};
    std::array<FXLabel*, 2> m_second{};
    std::array<FXYItemList*, 2> m_lists{};
    // The detail panels: the item's name and what it is worth.
    std::array<FXCollectionItemDescription*, 2> m_detail{};
};
