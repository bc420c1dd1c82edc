// The client's side of the server's calls: ProcessRequest reads a queued request's
// id, serial and arguments and calls the handler of that id. Every handler has an
// empty default body, so the client's subsystems override only the ones they serve.
#pragma once

#include "rpc/CallDescriptor.h"

namespace rhmrpc {

// Handlers take fixed-capacity texts as character buffers, everything else by
// const reference.
template <typename T>
struct HandlerParamOf {
    using type = const T&;
};
template <int N>
struct HandlerParamOf<CFLString<N>> {
    using type = const char*;
};
template <typename T>
using HandlerParam = typename HandlerParamOf<T>::type;

template <typename T>
inline const T& ToHandlerParam(const T& v)
{
    return v;
}
template <int N>
inline const char* ToHandlerParam(const CFLString<N>& v)
{
    return v.c_str();
}

} // namespace rhmrpc

#define RHM_PP_HPARAM(T, n) , [[maybe_unused]] rhmrpc::HandlerParam<T> a_##n
#define RHM_STUB_HANDLER(ID, NAME, ARGS)                                                                               \
    virtual RPCRESULT NAME([[maybe_unused]] SSMACHINEID from,                                                          \
                           [[maybe_unused]] SSMACHINEID to RHM_FOR_PAIRS(RHM_PP_HPARAM, ARGS))                         \
    {                                                                                                                  \
        return rhmrpc::RPC_OK;                                                                                         \
    }

class CRHMRpcServerToClient_Stub : public CRPCStub {
public:
    CRHMRpcServerToClient_Stub() = default;
    ~CRHMRpcServerToClient_Stub() override = default;
    CRHMRpcServerToClient_Stub(const CRHMRpcServerToClient_Stub&) = default;
    CRHMRpcServerToClient_Stub& operator=(const CRHMRpcServerToClient_Stub&) = default;

    // Reads the id; an id outside the table is refused (false) with nothing more
    // read. Otherwise reads the serial and the arguments, calls the handler, and
    // returns true whatever the handler returned. A bad argument raises the packet's
    // or the engine's exception before the handler is called.
    bool ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD flags) override;
    // True exactly for the 73 odd ids 20001 to 20145.
    bool IsRequest(DWORD id) override { return IsRequestId(id); }
    static bool IsRequestId(DWORD id);

    RHM_RPC_SERVER_CALLS(RHM_STUB_HANDLER)
};

#undef RHM_STUB_HANDLER
#undef RHM_PP_HPARAM
