// The server's side of the same table, for the stand-in game server and for tests:
// it decodes the client's requests, runs one overridable handler per client call,
// writes the replies of blocking calls, and encodes the server's own calls.
#pragma once

#include "rpc/CallDescriptor.h"

#define RHM_PP_MIN(T, n) , [[maybe_unused]] const T& a_##n
#define RHM_PP_MOUT(T, n) , [[maybe_unused]] T& r_##n
#define RHM_MIRROR_CALL(ID, NAME, ARGS, RESULTS) \
    virtual void NAME([[maybe_unused]] SSMACHINEID from RHM_FOR_PAIRS(RHM_PP_MIN, ARGS) RHM_FOR_PAIRS(RHM_PP_MOUT, RESULTS)) {}
#define RHM_MIRROR_SEND(ID, NAME, ARGS) \
    virtual void NAME([[maybe_unused]] SSMACHINEID from RHM_FOR_PAIRS(RHM_PP_MIN, ARGS)) {}

// Writes the whole request body of a server call: id, serial, arguments.
#define RHM_MIRROR_ENCODE(ID, NAME, ARGS)                                                              \
    static void NAME(CSSPacket& body, DWORD serial RHM_FOR_PAIRS(RHM_PP_IN, ARGS))                       \
    {                                                                                                  \
        body << static_cast<DWORD>(ID) << serial;                                                      \
        rhmrpc::WriteTuple(body, rhmrpc::TieTail(nullptr RHM_FOR_PAIRS(RHM_PP_ANAME, ARGS)));           \
    }

class CRHMRpcServerMirror {
public:
    enum class Outcome { NotClientCall, OneWay, Replied };

    CRHMRpcServerMirror() = default;
    virtual ~CRHMRpcServerMirror() = default;
    CRHMRpcServerMirror(const CRHMRpcServerMirror&) = default;
    CRHMRpcServerMirror& operator=(const CRHMRpcServerMirror&) = default;

    // Reads a client request body (id, serial, arguments) and runs its handler. For a
    // blocking call, writes the reply body (id + 1, serial, results) into `reply`,
    // which must be in store mode; the results start default-made. An id outside the
    // table is refused with nothing more read. Bad arguments raise before the
    // handler runs.
    Outcome ProcessClientRequest(SSMACHINEID from, CSSPacket& request, CSSPacket& reply);

    RHM_RPC_CLIENT_CALLS(RHM_MIRROR_CALL, RHM_MIRROR_SEND)

    // CRHMRpcServerMirror::Encode::InformNotice(body, serial, sender, kind, text) ...
    struct Encode {
        RHM_RPC_SERVER_CALLS(RHM_MIRROR_ENCODE)
    };
};

#undef RHM_PP_MIN
#undef RHM_PP_MOUT
#undef RHM_MIRROR_CALL
#undef RHM_MIRROR_SEND
#undef RHM_MIRROR_ENCODE
