// The server's side of the same table, for the stand-in game server and for tests:
// it decodes the client's requests, runs one overridable handler per client call,
// answers the blocking ones, and encodes the server's own calls.
#pragma once

#include "radedoziraze/RPCThread.h"
#include "rpc/CallDescriptor.h"

#define RHM_PP_MIN(T, n) , [[maybe_unused]] const T& a_##n
#define RHM_PP_MOUT(T, n) , [[maybe_unused]] T& r_##n
#define RHM_MIRROR_CALL(ID, NAME, ARGS, RESULTS)                                                                       \
    virtual void NAME([[maybe_unused]] SSMACHINEID from RHM_FOR_PAIRS(RHM_PP_MIN, ARGS)                                \
                          RHM_FOR_PAIRS(RHM_PP_MOUT, RESULTS))                                                         \
    {                                                                                                                  \
    }
#define RHM_MIRROR_SEND(ID, NAME, ARGS)                                                                                \
    virtual void NAME([[maybe_unused]] SSMACHINEID from RHM_FOR_PAIRS(RHM_PP_MIN, ARGS)) {}

// A server call's arguments alone, as a runtime's Request takes them.
#define RHM_MIRROR_ENCODE_ARGS(ID, NAME, ARGS)                                                                         \
    static void NAME(CSSPacket& args RHM_FOR_PAIRS(RHM_PP_IN, ARGS))                                                   \
    {                                                                                                                  \
        rhmrpc::WriteTuple(args, rhmrpc::TieTail(nullptr RHM_FOR_PAIRS(RHM_PP_ANAME, ARGS)));                          \
    }
// A server call's whole request body: id, serial, arguments.
#define RHM_MIRROR_ENCODE(ID, NAME, ARGS)                                                                              \
    static void NAME(CSSPacket& body, DWORD serial RHM_FOR_PAIRS(RHM_PP_IN, ARGS))                                     \
    {                                                                                                                  \
        body << static_cast<DWORD>(ID) << serial;                                                                      \
        EncodeArgs::NAME(body RHM_FOR_PAIRS(RHM_PP_ANAME, ARGS));                                                      \
    }
// A server call sent through a server runtime as a one-way request.
#define RHM_MIRROR_SEND_TO_CLIENT(ID, NAME, ARGS)                                                                      \
    static rhmrpc::RPCRESULT NAME(CRPCRuntime* runtime, SSMACHINEID from,                                              \
                                  SSMACHINEID to RHM_FOR_PAIRS(RHM_PP_IN, ARGS))                                       \
    {                                                                                                                  \
        CSSPacket args(CSSPacket::modeStore);                                                                          \
        EncodeArgs::NAME(args RHM_FOR_PAIRS(RHM_PP_ANAME, ARGS));                                                      \
        return RpcInvokeSend(runtime, from, to, ID, args);                                                             \
    }

class CRHMRpcServerMirror : public CRPCStub {
public:
    enum class Outcome { NotClientCall, OneWay, Replied };

    CRHMRpcServerMirror() = default;
    ~CRHMRpcServerMirror() override = default;
    CRHMRpcServerMirror(const CRHMRpcServerMirror&) = default;
    CRHMRpcServerMirror& operator=(const CRHMRpcServerMirror&) = default;

    // Reads a client request body (id, serial, arguments) and runs its handler with
    // default-made results. For a blocking call, writes the reply body (id + 1,
    // serial, results) into `reply`, which must be in store mode. An id outside the
    // table is refused with nothing more read; bad arguments raise before the
    // handler runs.
    Outcome ProcessClientRequest(SSMACHINEID from, CSSPacket& request, CSSPacket& reply);

    // As a stub of a server runtime: the same, answering through the runtime. While
    // a blocking call's handler runs, calls it makes to that client go out nested.
    bool ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendMode) override;
    // True for the 155 client call ids.
    bool IsRequest(DWORD id) override { return FindRpcClientCall(id) != nullptr; }

    RHM_RPC_CLIENT_CALLS(RHM_MIRROR_CALL, RHM_MIRROR_SEND)

    struct EncodeArgs {
        RHM_RPC_SERVER_CALLS(RHM_MIRROR_ENCODE_ARGS)
    };
    struct Encode {
        RHM_RPC_SERVER_CALLS(RHM_MIRROR_ENCODE)
    };
    struct ToClient {
        RHM_RPC_SERVER_CALLS(RHM_MIRROR_SEND_TO_CLIENT)
    };

    // Runs the handler of the request whose id has been read; writes only the
    // results of a blocking call. Used by both entry points.
    struct Served {
        Outcome outcome = Outcome::NotClientCall;
        DWORD id = 0;
        DWORD serial = 0;
    };
    Served Serve(SSMACHINEID from, CSSPacket& request, CSSPacket& results);
};

#undef RHM_PP_MIN
#undef RHM_PP_MOUT
#undef RHM_MIRROR_CALL
#undef RHM_MIRROR_SEND
#undef RHM_MIRROR_ENCODE_ARGS
#undef RHM_MIRROR_ENCODE
#undef RHM_MIRROR_SEND_TO_CLIENT
