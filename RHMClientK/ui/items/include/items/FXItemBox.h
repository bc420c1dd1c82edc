// The inventory: every item the user holds in three lists (general, fishing, food),
// ten wear places for the dress items and the rod the avatar has on, the gold and the
// count, and the action buttons. The game-object layer fills it from the replicated
// private data (OnItemChanged); the other item dialogs put items in and take them out
// through its entry points. It holds at most 100 items, counted as rows plus occupied
// wear places; the callers that add items check that, the box only shows it.
#pragma once

#include <array>
#include <string>

#include "items/ItemBoxGame.h"
#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class CYItemObject;
class FXButton;
class FXButtonEx;
class FXButtonExEnableDND;
class FXDCWindow;
class FXDealBox;
class FXIcon;
class FXLabel;
class FXTarvoMessageBox;
struct FXTimer;
class FXYItemList;

class FXItemBox : public FXSkinDialog {
    TFX_DECLARE(FXItemBox)
public:
    enum {
        ID_LIST = 53,
        ID_GOLD = 54,
        ID_GIVE = 55,
        ID_SELL = 56,
        ID_TRADE = 57,
        ID_UNION = 58,
        ID_REPAIR = 59,
        ID_TIMER_TRADE_DONE = 60,
        ID_TIMER_TRADE_DEADLINE = 61,
        ID_TIMER_REQUEST = 62,
        ID_BANNER = 63,
        ID_WEAR_FIRST = 64,
        ID_WEAR_LAST = 73,
        // The wear-place handlers are routed up to here; no widget carries it.
        ID_WEAR_ROUTED_LAST = 74,
        ID_PAGE0 = 75,
        ID_PAGE1 = 76,
        ID_PAGE2 = 77,
        ID_ITEM_SHOP = 78,
        ID_CASH_SHOP = 79,
    };
    static constexpr int kWearPlaces = 10;
    static constexpr int kLists = 3;
    static constexpr int kCapacity = 100;
    static constexpr int kDressSlots = 12;
    static constexpr FXint kWidth = 216;
    static constexpr FXint kHeight = 381;
    static constexpr FXint kFirstX = 584;
    static constexpr FXint kFirstY = 43;

    FXItemBox(FXApp* app, IItemBoxGame& game);
    ~FXItemBox() override;

    void show() override;
    void hide() override;

    // ---- filling ----
    // Money only sets the gold; anything else lets go of what it holds in the world and
    // goes to its list (index -1 appends).
    void AddItem(CYItemObject* item, int index);
    // One held item of the rebuild: a clone of the template bound to the object.
    void OnItemChanged(LONG itemId, LONG amount, DWORD objectId, float durability, float extra);
    void RemoveFromList(CYItemObject* item);
    CYItemObject* FindItemByObject(DWORD objectId) const;
    int GetItemCount() const;
    void UpdateCount();
    void SetGold(LONG amount, bool displayOnly);
    void AddGold(LONG delta);
    void ClearAll();
    static int KindOfItem(const CYItemObject* item);
    static int ListOfItem(const CYItemObject* item);
    bool AcceptsDrop() const { return true; }
    void OnItemBought(CYItemObject*) {}
    void SelectNeighbour(bool forward);
    void SelectList(int page, bool reshow);

    // ---- use and wear ----
    bool DropItem(CYItemObject* item, bool removeFromList, bool wear);
    void ChangeWorn(CYItemObject* item, bool wear, bool viaServer);
    bool TakeFishingRod(CYItemObject* item, bool fromList, bool take);
    // A modal OK box owned by the box: a language string, or a text made from one.
    bool RefusedWhileBusy();
    void ShowMessage(int text);
    void ShowMessage(const std::string& text);

    // ---- actions ----
    void AskUseTonic();
    void AskUseFood();
    void OpenUnionBox();
    void OpenRepairBox();
    void OnUnionBoxClosed();
    // The game ends: the partner of an open trade or request is sent CancelTrade
    // (when still in the place) and forgotten.
    void CancelOpenTrade() { cancelRequest(); }
    void OnRepairBoxClosed();
    // Where an item window opens beside the box: right of it when the box's x is below
    // 400, else left of it.
    FXint BesideX(FXint width) const;
    // The answers of the boxes the inventory opens (answer 1 yes or OK, 2 no).
    void OnPresentAnswer(int answer);
    void OnSellAnswer(int answer);
    void OnTonicAnswer(int answer);
    void OnFoodAnswer(int answer);
    void OnWaitingBoxAnswer(int answer);
    void OnGiveMoneyAnswer(int answer, const std::string& input);

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdSelectItem(FXObject*, FXSelector, void*);
    long onDblClickItem(FXObject*, FXSelector, void*);
    long onCmdWearPlace(FXObject*, FXSelector, void*);
    long onDblClickWearPlace(FXObject*, FXSelector, void*);
    long onCmdPage(FXObject*, FXSelector, void*);
    long onCmdWebShop(FXObject*, FXSelector, void*);
    long onUpdate(FXObject*, FXSelector, void*);
    long onCmdGive(FXObject*, FXSelector, void*);
    long onCmdSell(FXObject*, FXSelector, void*);
    long onCmdRequestTrade(FXObject*, FXSelector, void*);
    long onCmdUnion(FXObject*, FXSelector, void*);
    long onCmdRepair(FXObject*, FXSelector, void*);
    long onDblClickBanner(FXObject*, FXSelector, void*);
    long onTimerRequestUnanswered(FXObject*, FXSelector, void*);

    // ---- the trade (ItemBoxTrade.cpp) ----
    // The server's calls of a trade: a request (20079), the answer to the user's
    // request (20081), the partner's confirmation (20083), an abort (20085), the result
    // (20087) and a present notice (20089).
    void OnTradeRequested(DWORD requester);
    void OnTradeAnswer(int code);
    void OnPartnerCommitted();
    void OnTradeAborted(int code);
    void OnTradeResult(int code);
    void OnPresentInfo(const std::string& giver, DWORD templateId, int kind);
    // The question box to the asked user; its answer (1 yes).
    void AskTradeRequest(const AvatarRef& requester);
    void OnTradeQuestionAnswer(int answer);
    // The notices that end the user's pending request.
    void OnTradeRefused();
    void OnTradeUnavailable();
    void OnTradeDeclined();
    void ShowPresentNotice(const CYItemObject& item, const std::string& giver, bool kindOne);
    // Opens the trade window beside the box; ends the trade (the window stays three
    // seconds with its result).
    void StartTradeUI();
    void EndTrade();
    void StopTradeDeadline();
    // Closes the partner's confirmation notice when it is open.
    void CloseCommittedBox();
    void OnCommittedBoxAnswer();
    // The gold button while trading: the trade window's gold box.
    void OfferGold();
    long onTimerTradeFinished(FXObject*, FXSelector, void*);
    long onTimerTradeDeadline(FXObject*, FXSelector, void*);
    long onDblClickGold(FXObject*, FXSelector, void*);

    // ---- what the box holds, for its owners and tests ----
    int currentListIndex() const { return m_currentList; }
    FXYItemList* list(int i) const { return m_lists[static_cast<size_t>(i)]; }
    FXButtonExEnableDND* wearButton(int place) const { return m_wearButtons[static_cast<size_t>(place)]; }
    CYItemObject* wornItem(int place) const { return m_worn[static_cast<size_t>(place)]; }
    // Puts an item in a wear place with its icon (the rebuild's worn dress and rod).
    void SetWornItem(int place, CYItemObject* item);
    FXLabel* nameLabel() const { return m_nameLabel; }
    FXLabel* durabilityLabel() const { return m_durabilityLabel; }
    FXLabel* levelLabel() const { return m_levelLabel; }
    FXLabel* countLabel() const { return m_countLabel; }
    FXLabel* goldLabel() const { return m_goldLabel; }
    FXButton* bannerButton() const { return m_bannerButton; }
    FXIcon* bannerImage(int i) const { return m_banner[static_cast<size_t>(i)]; }
    FXButtonEx* itemShopButton() const { return m_itemShopButton; }
    FXButtonEx* cashButton() const { return m_cashButton; }
    IItemBoxGame& game() const { return *m_game; }

    // Read and written by the trade and shop dialogs directly.
    LONG gold = 0;
    DWORD moneyObjectId = 0;
    BYTE trading = 0;
    BYTE unionOpen = 0;
    BYTE repairOpen = 0;
    int pendingSelectId = -1;
    BYTE noAnswerPending = 0;
    BYTE tradeSucceeded = 0;
    FXButtonEx* giveButton = nullptr;
    // The avatar asked for a trade or trading with (none: machine id 0).
    AvatarRef tradePartner;
    FXTarvoMessageBox* waitingBox = nullptr;
    FXTarvoMessageBox* presentBox = nullptr;
    FXTimer* requestTimer = nullptr;
    static constexpr FXuint kRequestWaitMs = 20000;
    // The trade window the main window built; none: a trade opens nothing.
    FXDealBox* dealBox = nullptr;
    FXTarvoMessageBox* questionBox = nullptr;
    // The notice that the partner confirmed, while it is open.
    FXTarvoMessageBox* committedBox = nullptr;
    FXTimer* tradeNoticeTimer = nullptr;
    FXTimer* tradeDoneTimer = nullptr;
    static constexpr FXuint kTradeDeadlineMs = 30000;
    static constexpr FXuint kTradeShownMs = 3000;

protected:
    FXItemBox() = default;

private:
    FXYItemList* currentList() const { return m_lists[static_cast<size_t>(m_currentList)]; }
    // Detail labels from an item; withLength adds a fish's length to its name.
    void showDetails(const CYItemObject* item, bool withLength);
    // Only the given place (or none for -1) shows its pressed picture.
    void markWearPlace(int place);
    void emptyWearPlace(int place);
    // The avatar's dress of the slot goes back to list 0.
    void putBack(int slot);
    void wearDress(CYItemObject* item);
    void paintPanel(FXDCWindow& dc);
    CYItemObject* currentItem() const;
    void closePresentBox();
    // Sends CancelTrade when the partner is still in the world, then forgets it.
    void cancelRequest();
    // A non-modal OK box titled with string 35.
    void notice(int text);

    // What the open yes/no boxes are about; the asker of the question box is kept by
    // its ids, as the avatar may leave while the box is open.
    AvatarRef m_asker;
    AvatarRef m_presentTarget;
    CYItemObject* m_presentItem = nullptr;
    DWORD m_askedObject = 0;

    IItemBoxGame* m_game = nullptr;
    std::array<FXButtonExEnableDND*, kWearPlaces> m_wearButtons{};
    std::array<CYItemObject*, kWearPlaces> m_worn{};
    int m_currentList = 0;
    std::array<FXYItemList*, kLists> m_lists{};
    FXLabel* m_nameLabel = nullptr;
    FXLabel* m_durabilityLabel = nullptr;
    FXLabel* m_levelLabel = nullptr;
    FXLabel* m_countLabel = nullptr;
    FXButtonExEnableDND* m_goldButton = nullptr;
    FXLabel* m_goldLabel = nullptr;
    std::array<FXIcon*, 2> m_banner{};
    FXButton* m_bannerButton = nullptr;
    FXButtonEx* m_itemShopButton = nullptr;
    FXButtonEx* m_cashButton = nullptr;
};
