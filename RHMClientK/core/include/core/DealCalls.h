// The user's offer in a trade, through the client's connection: an item put into the
// deal session (answered with the server's result) and one taken out (one-way).
// Each answers false when the call did not go or come back.
#pragma once

#include "platform/Types.h"

class CRHMClient;

namespace rhmnet {

bool CallAddItemToDealSession(CRHMClient& client, DWORD objectId, LONG count, int& result);
bool SendRemoveItemFromDealSession(CRHMClient& client, DWORD objectId);

} // namespace rhmnet
