/*
 * Carries out the item box's server requests by calling the client core. Each call goes through
 * CRHMClient::Guarded, and the methods returning bool turn its code into true for RPC_OK and false
 * otherwise. That answer concerns the call itself; where there is a result parameter, it carries
 * the outcome separately. Raw ids from the interface are converted to the core's object and
 * machine id types on the way.
 */
#include "ItemBoxServices.h"

#include "core/RHMClient.h"
#include "objects/FurnitureHost.h"

namespace {
// Passed as the first two arguments of each call made here.
constexpr SSMACHINEID kNone = SSMACHINEID::None;
} // namespace

std::string CClientItemBoxGame::UserId() { return m_client.m_userName.str(); }

bool CClientItemBoxGame::MoveItemIntoInventory(DWORD objectId, DWORD& result)
{
    // The item goes to the client's own user name, so the caller cannot choose another recipient.
    return CRHMClient::Guarded([&] {
               return m_client.MoveItemIntoInventory(kNone, kNone, MakeObjectId(objectId), m_client.m_userName, result);
           }) == RPC_OK;
}

// The return code is dropped, so the caller does not learn whether the call failed.
// ClearWearingItem does the same.
void CClientItemBoxGame::SetWearingItem(DWORD objectId, LONG slot)
{
    CRHMClient::Guarded([&] { return m_client.SetWearingItem(kNone, kNone, MakeObjectId(objectId), static_cast<int>(slot)); });
}

void CClientItemBoxGame::ClearWearingItem(LONG slot)
{
    CRHMClient::Guarded([&] { return m_client.ClearWearingItem(kNone, kNone, static_cast<int>(slot)); });
}

// machineId names the receiving machine. Callers should read result only after true, since a
// failed call may not have set it.
bool CClientItemBoxGame::GiveItem(DWORD machineId, DWORD objectId, LONG amount, int& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.GiveItem(kNone, kNone, static_cast<SSMACHINEID>(machineId), MakeObjectId(objectId), amount,
                                        result);
           }) == RPC_OK;
}

bool CClientItemBoxGame::SellItemToServer(DWORD objectId, int& result)
{
    return CRHMClient::Guarded([&] { return m_client.SellItemToServer(kNone, kNone, MakeObjectId(objectId), result); }) ==
           RPC_OK;
}

bool CClientItemBoxGame::GetPlayerLevel(const std::string& userId, DWORD& result, LONG& level)
{
    return CRHMClient::Guarded([&] { return m_client.GetPlayerLevel(kNone, kNone, CString(userId), result, level); }) ==
           RPC_OK;
}

bool CClientItemBoxGame::UseTonicForLevelUp(DWORD objectId, int& result)
{
    return CRHMClient::Guarded(
               [&] { return m_client.UseTonicForLevelUp(kNone, kNone, MakeObjectId(objectId), result); }) == RPC_OK;
}

bool CClientItemBoxGame::UseFoodItem(DWORD objectId, DWORD& result)
{
    return CRHMClient::Guarded([&] { return m_client.UseFoodItem(kNone, kNone, MakeObjectId(objectId), result); }) ==
           RPC_OK;
}

bool CClientItemBoxGame::RequestTradeToTarget(DWORD machineId)
{
    return CRHMClient::Guarded([&] {
               return m_client.RequestTradeToTarget(kNone, kNone, static_cast<SSMACHINEID>(machineId));
           }) == RPC_OK;
}

bool CClientItemBoxGame::CancelTrade(DWORD machineId)
{
    return CRHMClient::Guarded([&] { return m_client.CancelTrade(kNone, kNone, static_cast<SSMACHINEID>(machineId)); }) ==
           RPC_OK;
}

namespace {
// Converts each raw id to an object id; an empty list gives an empty set, which is still sent.
EOOBJECTIDSET SetOf(const std::vector<DWORD>& ids)
{
    EOOBJECTIDSET set;
    for (DWORD id : ids) set.Add(MakeObjectId(id));
    return set;
}
} // namespace

bool CClientItemBoxGame::UnionItems(const std::vector<DWORD>& objectIds, DWORD& newItem, int& result)
{
    // The set is built inside the guarded call, as part of the request.
    return CRHMClient::Guarded([&] { return m_client.UnionItems(kNone, kNone, SetOf(objectIds), newItem, result); }) ==
           RPC_OK;
}

bool CClientItemBoxGame::RepairItems(const std::vector<DWORD>& objectIds, int& result)
{
    return CRHMClient::Guarded([&] { return m_client.RepairItems(kNone, kNone, SetOf(objectIds), result); }) == RPC_OK;
}

void CClientItemBoxGame::ReleaseFurniture(CYItemObject* item)
{
    if (item) ReleaseFurnitureForInventory(*item);
}
