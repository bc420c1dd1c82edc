// The inventory's services over the client core: its server calls, the trade window's
// offers, the waiting flag and the web panel. The avatar and the main window's other
// boxes are the running program's part (CProgramItemBoxGame).
#pragma once

#include "items/ItemBoxGame.h"

class CRHMClient;
class FXDealBox;

// Holds only references to objects that live elsewhere: the client passed to the constructor and
// the trade window set later. It declares no destructor and deletes neither, so both must outlive
// their use here. CProgramItemBoxGame inherits the constructor and adds the avatar and main window
// side.
class CClientItemBoxGame : public IItemBoxGame {
public:
    explicit CClientItemBoxGame(CRHMClient& client) : m_client(client) {}

    // The trade window offers go to; none: nothing is offered.
    void SetDealBox(FXDealBox* box) { m_dealBox = box; }
    bool TradeLocked() override;
    void OfferToTrade(CYItemObject* item) override;

    // CProgramItemBoxGame overrides this pair, so a virtual call on that class lands in its
    // versions and not on m_waiting directly.
    bool Waiting() override { return m_waiting; }
    void SetWaiting(bool on) override { m_waiting = on; }
    void LaunchWebPanel(const std::vector<std::string>& texts) override;
    std::string UserId() override;
    void ReleaseFurniture(CYItemObject* item) override;
    void SetLabelColorFromMainWindow(FXLabel* banner) override;
    void OpenBannerLink(int which) override;

    // The result comes back by reference beside the returned bool. Its type varies between these
    // calls (DWORD here, int in GiveItem), and the caller's variable must match exactly, since a
    // non-const reference binds to no other type.
    bool MoveItemIntoInventory(DWORD objectId, DWORD& result) override;
    void SetWearingItem(DWORD objectId, LONG slot) override;
    void ClearWearingItem(LONG slot) override;
    bool GiveItem(DWORD machineId, DWORD objectId, LONG amount, int& result) override;
    bool SellItemToServer(DWORD objectId, int& result) override;
    bool GetPlayerLevel(const std::string& userId, DWORD& result, LONG& level) override;
    bool UseTonicForLevelUp(DWORD objectId, int& result) override;
    bool UseFoodItem(DWORD objectId, DWORD& result) override;
    bool RequestTradeToTarget(DWORD machineId) override;
    bool CancelTrade(DWORD machineId) override;
    bool SendResponseToServer(DWORD requester, int answer) override;
    bool CommitTrade() override;
    bool AddItemToDealSession(DWORD objectId, LONG amount, int& result) override;
    bool RemoveItemFromDealSession(DWORD objectId) override;
    bool OpenContainerItem(DWORD container, DWORD& result) override;
    bool CloseContainerItem(DWORD container) override;
    bool GetShopInfo(DWORD& result, std::vector<ShopRecord>& goods) override;
    // Unlike the calls that take objectId by value, this one takes it by reference, so the
    // caller's variable can be changed.
    bool BuyItemFromServer(LONG itemId, int count, DWORD& objectId, int& result) override;
    bool BuySetItemFromServer(LONG setId, int& result) override;
    bool BuyFlower(LONG flowerType, int count, DWORD& result) override;
    bool UnionItems(const std::vector<DWORD>& objectIds, DWORD& newItem, int& result) override;
    bool RepairItems(const std::vector<DWORD>& objectIds, int& result) override;

protected:
    CRHMClient& m_client;
    bool m_waiting = false;
    // Null until SetDealBox is called; pass null there again before the box is destroyed, or this
    // pointer dangles.
    FXDealBox* m_dealBox = nullptr;
};
