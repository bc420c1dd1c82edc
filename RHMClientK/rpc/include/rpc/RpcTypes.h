// The value types that the game's remote calls carry, gathered in one place: the
// engine's own types and the transport result.
#pragma once

#include <cstring>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "platform/Types.h"
#include "radedoziraze/DRVector.h"
#include "radedoziraze/EOClientObject.h"
#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/KWGuid.h"
#include "radedoziraze/RPCRuntime.h"
#include "radedoziraze/SSPacket.h"

namespace rhmrpc {

// Transport result of every call (the runtime's): 0 ok, 1 time-out, 2 cancelled,
// 3 not sent; other values the runtime reports pass through unchanged.
using ::RPCRESULT;
using ::RPC_OK;
using ::RPC_TIMEOUT;
using ::RPC_CANCEL;
using ::RPC_SENDERROR;

} // namespace rhmrpc

// The detached member record of one object, as call 10069 returns it.
using CEOClientObjectDataPtr = CSmartPtr<CEOClientObjectData>;
