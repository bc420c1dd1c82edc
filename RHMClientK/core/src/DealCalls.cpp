/*
 * Makes the deal-session calls through the client's proxy under Guarded, so a lost or unreadable
 * reply comes back as false.
 */
#include "core/DealCalls.h"

#include "core/RHMClient.h"

namespace rhmnet {

namespace {
constexpr SSMACHINEID kNone = SSMACHINEID::None;
}

bool CallAddItemToDealSession(CRHMClient& client, DWORD objectId, LONG count, int& result)
{
    // Cleared first, so a failed call cannot leave the caller's old value standing.
    result = 0;
    return CRHMClient::Guarded([&] {
               return client.AddItemToDealSession(kNone, kNone, MakeObjectId(objectId), count, result);
           }) == RPC_OK;
}

bool SendRemoveItemFromDealSession(CRHMClient& client, DWORD objectId)
{
    return CRHMClient::Guarded(
               [&] { return client.RemoveItemFromDealSession(kNone, kNone, MakeObjectId(objectId)); }) == RPC_OK;
}

} // namespace rhmnet
