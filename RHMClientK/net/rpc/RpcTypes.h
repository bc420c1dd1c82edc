// The value types that the game's remote calls carry, gathered in one place: the
// engine's own types, the transport result, and the detached-record holder of the
// one call that returns an object's data.
#pragma once

#include <cstring>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "platform/Types.h"
#include "radedoziraze/DRVector.h"
#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/KWGuid.h"
#include "radedoziraze/SSPacket.h"

namespace rhmrpc {

// Transport result of every call: 0 ok, 1 time-out, 2 cancelled, 3 not sent. Other
// values that the runtime reports are passed through unchanged.
enum RPCRESULT : DWORD {
    RPC_OK = 0,
    RPC_TIMEOUT = 1,
    RPC_CANCEL = 2,
    RPC_SENDERROR = 3,
};

// The detached member record of one replicated object as one call returns it: a
// WORD class id (0 for no record), then the record's base part (the object's id as
// 4 raw bytes and its subject). Members of derived records follow on the wire; the
// call that carries this value has nothing after it, so they are left unread here.
struct DetachedObjectData {
    WORD classId = 0;
    EOOBJECTID id = EOOBJECTID::None;
    SSMACHINEID subject = SSMACHINEID::None;

    bool operator==(const DetachedObjectData&) const = default;
};

CSSPacket& operator<<(CSSPacket& p, const DetachedObjectData& d);
CSSPacket& operator>>(CSSPacket& p, DetachedObjectData& d);

}  // namespace rhmrpc
