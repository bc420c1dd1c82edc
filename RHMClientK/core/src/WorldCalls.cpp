/*
 * Offers four of the client's remote calls as plain functions, so that callers need neither
 * Guarded nor the machine id arguments. Each one runs its call inside Guarded and returns true
 * only for RPC_OK. That tells whether the call went through, not what it decided: the outcome is
 * in result, so a caller has to check both.
 */
#include "core/WorldCalls.h"

#include "core/RHMClient.h"

namespace rhmnet {

namespace {
constexpr SSMACHINEID kWorldCallsNone = SSMACHINEID::None;
}

bool CallGetPlayerPrivilege(CRHMClient& client, const CString& user, DWORD& result, bool& placeAnywhere)
{
    return CRHMClient::Guarded([&] {
               return client.GetPlayerPrivilege(kWorldCallsNone, kWorldCallsNone, user, result, placeAnywhere);
           }) == RPC_OK;
}

bool CallPlaceObject(CRHMClient& client, DWORD objectId, const Vec3& p, float azimuth, DWORD& result)
{
    // The position and the plain number are turned into the types the remote call takes; azimuth
    // is passed on unchanged.
    const C3DVector position(p.x, p.y, p.z);
    return CRHMClient::Guarded([&] {
               return client.PlaceObject(kWorldCallsNone, kWorldCallsNone, MakeObjectId(objectId), position, azimuth,
                                         result);
           }) == RPC_OK;
}

bool CallMoveItemIntoInventory(CRHMClient& client, DWORD objectId, const CString& user, DWORD& result)
{
    return CRHMClient::Guarded([&] {
               return client.MoveItemIntoInventory(kWorldCallsNone, kWorldCallsNone, MakeObjectId(objectId), user,
                                                   result);
           }) == RPC_OK;
}

bool CallMoveItemIntoContainer(CRHMClient& client, DWORD objectId, DWORD containerId, DWORD& result)
{
    // Both numbers become object ids; the moved object comes first and the container second, and
    // since both are DWORDs the compiler will not notice a swap.
    return CRHMClient::Guarded([&] {
               return client.MoveItemIntoContainer(kWorldCallsNone, kWorldCallsNone, MakeObjectId(objectId),
                                                   MakeObjectId(containerId), result);
           }) == RPC_OK;
}

} // namespace rhmnet
