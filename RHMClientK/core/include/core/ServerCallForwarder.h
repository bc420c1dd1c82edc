// The server's calls that belong to the client's other parts reach them through
// one handler object: every handler here passes its call on to the object that the
// shell installs (a stub-shaped class whose overrides do the work). Without one the
// calls do nothing, as the empty handlers do.
#pragma once

#include "rpc/Stub.h"

#define RHM_FWD_PARAM(T, n) , rhmrpc::HandlerParam<T> a_##n
#define RHM_FWD_NAME(T, n) , a_##n
#define RHM_FWD_HANDLER(ID, NAME, ARGS)                                                                                \
    RPCRESULT NAME(SSMACHINEID from, SSMACHINEID to RHM_FOR_PAIRS(RHM_FWD_PARAM, ARGS)) override                       \
    {                                                                                                                  \
        return m_handlers ? m_handlers->NAME(from, to RHM_FOR_PAIRS(RHM_FWD_NAME, ARGS)) : rhmrpc::RPC_OK;             \
    }

class CServerCallForwarder : public CRHMRpcServerToClient_Stub {
public:
    // The object whose handlers run the server's calls; null for none. Not owned.
    void SetServerCallHandlers(CRHMRpcServerToClient_Stub* handlers) { m_handlers = handlers; }
    CRHMRpcServerToClient_Stub* GetServerCallHandlers() const { return m_handlers; }

    // A server call whose arguments do not read (a text over its capacity, a short
    // body) is the server's fault: it is dropped with a warning instead of raising
    // out of the queue pump into the game loop.
    bool ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD flags) override;

    RHM_RPC_SERVER_CALLS(RHM_FWD_HANDLER)

private:
    CRHMRpcServerToClient_Stub* m_handlers = nullptr;
};

#undef RHM_FWD_PARAM
#undef RHM_FWD_NAME
#undef RHM_FWD_HANDLER
