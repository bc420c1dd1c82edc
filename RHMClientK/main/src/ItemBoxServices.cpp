/*
 * Carries the item box's requests to the server through m_client and answers a few questions from
 * local state. Each server request runs inside CRHMClient::Guarded, and most methods reduce its
 * return code to a bool. That bool tells only whether the call came back with RPC_OK; what was
 * answered is left in the reference parameters for the caller to judge. Trade state is read from
 * m_dealBox, which may be null, while furniture, banner and link requests go to free functions.
 */
#include "ItemBoxServices.h"

#include "core/RHMClient.h"
#include "items/FXDealBox.h"
#include "objects/FurnitureHost.h"
#include "ui/FXTarvoMainWindow.h"

namespace {
// Fills the first two arguments of every client call below.
constexpr SSMACHINEID kItemBoxNone = SSMACHINEID::None;
} // namespace

// A commit by either side locks the trade. Without a deal box nothing is locked.
bool CClientItemBoxGame::TradeLocked() { return m_dealBox && (m_dealBox->committed || m_dealBox->partnerCommitted); }

void CClientItemBoxGame::OfferToTrade(CYItemObject* item)
{
    // With no deal box the item is silently not offered, and the caller is not told.
    if (m_dealBox) m_dealBox->AddItem(item, -1);
}

std::string CClientItemBoxGame::UserId() { return m_client.m_userName.str(); }

bool CClientItemBoxGame::MoveItemIntoInventory(DWORD objectId, DWORD& result)
{
    // The result goes straight from the client call to the caller and is not examined here, so
    // true does not mean that the item was moved. After false it should not be relied on.
    return CRHMClient::Guarded([&] {
               return m_client.MoveItemIntoInventory(kItemBoxNone, kItemBoxNone, MakeObjectId(objectId),
                                                     m_client.m_userName, result);
           }) == RPC_OK;
}

void CClientItemBoxGame::SetWearingItem(DWORD objectId, LONG slot)
{
    // The return code is dropped, so a caller cannot learn from this method that the request
    // failed.
    CRHMClient::Guarded([&] {
        return m_client.SetWearingItem(kItemBoxNone, kItemBoxNone, MakeObjectId(objectId), static_cast<int>(slot));
    });
}

void CClientItemBoxGame::ClearWearingItem(LONG slot)
{
    CRHMClient::Guarded([&] { return m_client.ClearWearingItem(kItemBoxNone, kItemBoxNone, static_cast<int>(slot)); });
}

// The amount is passed on as given, with no range check here; a caller has to look at both the
// bool and the result.
bool CClientItemBoxGame::GiveItem(DWORD machineId, DWORD objectId, LONG amount, int& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.GiveItem(kItemBoxNone, kItemBoxNone, static_cast<SSMACHINEID>(machineId),
                                        MakeObjectId(objectId), amount, result);
           }) == RPC_OK;
}

bool CClientItemBoxGame::SellItemToServer(DWORD objectId, int& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.SellItemToServer(kItemBoxNone, kItemBoxNone, MakeObjectId(objectId), result);
           }) == RPC_OK;
}

// Two answers come back besides the bool: read the level only after true, and with the result in
// view.
bool CClientItemBoxGame::GetPlayerLevel(const std::string& userId, DWORD& result, LONG& level)
{
    return CRHMClient::Guarded([&] {
               return m_client.GetPlayerLevel(kItemBoxNone, kItemBoxNone, CString(userId), result, level);
           }) == RPC_OK;
}

bool CClientItemBoxGame::UseTonicForLevelUp(DWORD objectId, int& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.UseTonicForLevelUp(kItemBoxNone, kItemBoxNone, MakeObjectId(objectId), result);
           }) == RPC_OK;
}

bool CClientItemBoxGame::UseFoodItem(DWORD objectId, DWORD& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.UseFoodItem(kItemBoxNone, kItemBoxNone, MakeObjectId(objectId), result);
           }) == RPC_OK;
}

// Machine ids reach this class as plain numbers and are cast to the client's type without a check.
bool CClientItemBoxGame::RequestTradeToTarget(DWORD machineId)
{
    return CRHMClient::Guarded([&] {
               return m_client.RequestTradeToTarget(kItemBoxNone, kItemBoxNone, static_cast<SSMACHINEID>(machineId));
           }) == RPC_OK;
}

bool CClientItemBoxGame::CancelTrade(DWORD machineId)
{
    return CRHMClient::Guarded([&] {
               return m_client.CancelTrade(kItemBoxNone, kItemBoxNone, static_cast<SSMACHINEID>(machineId));
           }) == RPC_OK;
}

bool CClientItemBoxGame::SendResponseToServer(DWORD requester, int answer)
{
    return CRHMClient::Guarded([&] {
               return m_client.SendResponseToServer(kItemBoxNone, kItemBoxNone, static_cast<SSMACHINEID>(requester),
                                                    answer);
           }) == RPC_OK;
}

// Only sends the request. The committed flags that TradeLocked reads are not changed here.
bool CClientItemBoxGame::CommitTrade()
{
    return CRHMClient::Guarded([&] { return m_client.CommitTrade(kItemBoxNone, kItemBoxNone); }) == RPC_OK;
}

// Talks to the server only and leaves m_dealBox alone; OfferToTrade is the method that puts an
// item into the box.
bool CClientItemBoxGame::AddItemToDealSession(DWORD objectId, LONG amount, int& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.AddItemToDealSession(kItemBoxNone, kItemBoxNone, MakeObjectId(objectId), amount, result);
           }) == RPC_OK;
}

bool CClientItemBoxGame::RemoveItemFromDealSession(DWORD objectId)
{
    return CRHMClient::Guarded([&] {
               return m_client.RemoveItemFromDealSession(kItemBoxNone, kItemBoxNone, MakeObjectId(objectId));
           }) == RPC_OK;
}

bool CClientItemBoxGame::OpenContainerItem(DWORD container, DWORD& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.OpenContainerItem(kItemBoxNone, kItemBoxNone, MakeObjectId(container), result);
           }) == RPC_OK;
}

bool CClientItemBoxGame::CloseContainerItem(DWORD container)
{
    // The client call needs somewhere to put its result, but this method does not hand it on,
    // unlike OpenContainerItem. The caller learns only whether the call went through.
    DWORD result = 0;
    return CRHMClient::Guarded([&] {
               return m_client.CloseContainerItem(kItemBoxNone, kItemBoxNone, MakeObjectId(container), result);
           }) == RPC_OK;
}

bool CClientItemBoxGame::GetShopInfo(DWORD& result, std::vector<ShopRecord>& goods)
{
    // The records arrive in a local list first, so a failed call leaves the caller's goods as they
    // were. A successful call with no records empties them.
    std::vector<CItemPriceRec> records;
    if (CRHMClient::Guarded([&] { return m_client.GetShopInfo(kItemBoxNone, kItemBoxNone, result, records); }) !=
        RPC_OK)
        return false;
    goods.clear();
    // The values are matched to ShopRecord's fields by position, so reordering that struct's
    // fields means changing this line as well.
    for (const CItemPriceRec& r : records) goods.push_back({r.itemType, r.tag.str(), r.pieces, r.stored, r.durability});
    return true;
}

bool CClientItemBoxGame::BuyItemFromServer(LONG itemId, int count, DWORD& objectId, int& result)
{
    // The client call gives the new item as an EOOBJECTID, while the caller wants a plain number.
    // It is converted only after RPC_OK, so on failure objectId keeps its old value.
    EOOBJECTID item = EOOBJECTID::None;
    if (CRHMClient::Guarded([&] {
            return m_client.BuyItemFromServer(kItemBoxNone, kItemBoxNone, static_cast<DWORD>(itemId), count, item,
                                              result);
        }) != RPC_OK)
        return false;
    objectId = ObjectIdValue(item);
    return true;
}

bool CClientItemBoxGame::BuySetItemFromServer(LONG setId, int& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.BuySetItemFromServer(kItemBoxNone, kItemBoxNone, static_cast<DWORD>(setId), 0, result);
           }) == RPC_OK;
}

bool CClientItemBoxGame::BuyFlower(LONG flowerType, int count, DWORD& result)
{
    return CRHMClient::Guarded(
               [&] { return m_client.BuyFlower(kItemBoxNone, kItemBoxNone, flowerType, count, 0, result); }) == RPC_OK;
}

namespace {
// An empty list gives an empty set, and the request is still sent with it; neither UnionItems nor
// RepairItems tests for that.
EOOBJECTIDSET SetOf(const std::vector<DWORD>& ids)
{
    EOOBJECTIDSET set;
    for (DWORD id : ids) set.Add(MakeObjectId(id));
    return set;
}
} // namespace

// Here the client call writes the new item's id directly as a number, so no conversion follows as
// in BuyItemFromServer.
bool CClientItemBoxGame::UnionItems(const std::vector<DWORD>& objectIds, DWORD& newItem, int& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.UnionItems(kItemBoxNone, kItemBoxNone, SetOf(objectIds), newItem, result);
           }) == RPC_OK;
}

bool CClientItemBoxGame::RepairItems(const std::vector<DWORD>& objectIds, int& result)
{
    return CRHMClient::Guarded(
               [&] { return m_client.RepairItems(kItemBoxNone, kItemBoxNone, SetOf(objectIds), result); }) == RPC_OK;
}

void CClientItemBoxGame::ReleaseFurniture(CYItemObject* item)
{
    // The function takes a reference, so a null item has to be stopped here.
    if (item) ReleaseFurnitureForInventory(*item);
}

// The leading :: selects the free function. Without it the name would find this method again, and
// it would call itself without end.
void CClientItemBoxGame::SetLabelColorFromMainWindow(FXLabel* banner) { ::SetLabelColorFromMainWindow(banner); }

// Only 0 passes true; any other number, such as 1 or -1, passes false.
void CClientItemBoxGame::OpenBannerLink(int which) { OpenAdvertLink(which == 0); }
