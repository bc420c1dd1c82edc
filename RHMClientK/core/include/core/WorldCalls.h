// The world scene's three blocking calls to the game server (placing an object,
// taking furniture back into the inventory, the outdoor-placement privilege), made
// through the client's connection. Each answers false when the call did not come
// back (a transport failure, or a reply that could not be read); the server's own
// result code is left to the caller.
#pragma once

#include "app/Maths.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CRHMClient;

namespace rhmnet {

bool CallGetPlayerPrivilege(CRHMClient& client, const CString& user, DWORD& result, bool& placeAnywhere);
bool CallPlaceObject(CRHMClient& client, DWORD objectId, const Vec3& position, float azimuth, DWORD& result);
bool CallMoveItemIntoInventory(CRHMClient& client, DWORD objectId, const CString& user, DWORD& result);
// Puts an item of the user's into a container item (a wardrobe, a storage furniture).
bool CallMoveItemIntoContainer(CRHMClient& client, DWORD objectId, DWORD containerId, DWORD& result);

} // namespace rhmnet
