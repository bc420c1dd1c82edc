/*
 * Defines the client's outgoing calls and the transport that carries packets over the engine's
 * runtime. Each generated method ties its arguments, and for a blocking call its result
 * references, into tuples and passes them on under the call's descriptor. The transport works at
 * packet level: it asks the proxy for the runtime on every use instead of keeping a pointer of its
 * own. Replies are recognised through the same call table that describes the requests.
 */
#include "rpc/Proxy.h"

rhmrpc::RPCRESULT CRpcRuntimeTransport::Call(SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& args,
                                             CSSPacket& reply)
{
    return RpcInvoke(m_proxy->GetRuntime(), from, to, requestId, args, reply);
}

rhmrpc::RPCRESULT CRpcRuntimeTransport::Send(SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& args)
{
    return RpcInvokeSend(m_proxy->GetRuntime(), from, to, requestId, args);
}

rhmrpc::RPCRESULT CRpcRuntimeTransport::SendToList(SSMACHINEID from, const SSMACHINEID* list, DWORD count,
                                                   DWORD requestId, CSSPacket& args)
{
    return RpcInvokeSendList(m_proxy->GetRuntime(), from, list, count, requestId, args);
}

int CRpcRuntimeTransport::Cancel(SSMACHINEID from, SSMACHINEID to, DWORD requestId, int flag)
{
    CRPCRuntime* runtime = m_proxy->GetRuntime();
    // Cancelling calls a method on the runtime itself, so a proxy without one has to be answered
    // here, with 0.
    if (!runtime) return 0;
    // The set is built from sender, receiver and request id, without a serial, so the caller
    // cannot single out one of several requests that share all three.
    CRpcCancelRequestSet set(from, to, requestId);
    return runtime->CancelRequest(set, flag);
}

// A reply bears its request's id plus one, so the id before it is looked up. One-way sends have no
// reply, which is why finding the entry is not enough and its kind is tested too.
bool CRHMRpcClientToServer_Proxy::IsReplyId(DWORD id)
{
    // Zero has no id before it: the unsigned subtraction would wrap to 4294967295.
    if (id == 0) return false;
    const RpcCallInfo* call = FindRpcClientCall(id - 1);
    return call && call->kind == RpcKind::Call;
}

// A blocking call becomes one method, inputs first and result references after them, and a cancel
// method bound to the same id. The leading nullptr gives the expanded names, which follow it after
// commas, something to stand behind, so a call with no arguments or no results still compiles.
#define RHM_PROXY_CALL(ID, NAME, ARGS, RESULTS)                                                                        \
    RPCRESULT CRHMRpcClientToServer_Proxy::NAME(SSMACHINEID from, SSMACHINEID to RHM_FOR_PAIRS(RHM_PP_IN, ARGS)        \
                                                                      RHM_FOR_PAIRS(RHM_PP_OUT, RESULTS))              \
    {                                                                                                                  \
        return InvokeCall<rpc_client::NAME>(from, to, rhmrpc::TieTail(nullptr RHM_FOR_PAIRS(RHM_PP_ANAME, ARGS)),      \
                                            rhmrpc::TieTail(nullptr RHM_FOR_PAIRS(RHM_PP_RNAME, RESULTS)));            \
    }                                                                                                                  \
    int CRHMRpcClientToServer_Proxy::CancelRequest_##NAME(SSMACHINEID from, SSMACHINEID to, int flag)                  \
    {                                                                                                                  \
        return InvokeCancel(from, to, ID, flag);                                                                       \
    }
// A one-way call gets two overloads, one for a list of machines and one for a single machine, and
// has no result tuple. The list overload takes its length separately in count, which must match
// the array behind the pointer.
#define RHM_PROXY_SEND(ID, NAME, ARGS)                                                                                 \
    RPCRESULT CRHMRpcClientToServer_Proxy::NAME(SSMACHINEID from, const SSMACHINEID* list,                             \
                                                DWORD count RHM_FOR_PAIRS(RHM_PP_IN, ARGS))                            \
    {                                                                                                                  \
        return InvokeSendToList<rpc_client::NAME>(from, list, count,                                                   \
                                                  rhmrpc::TieTail(nullptr RHM_FOR_PAIRS(RHM_PP_ANAME, ARGS)));         \
    }                                                                                                                  \
    RPCRESULT CRHMRpcClientToServer_Proxy::NAME(SSMACHINEID from, SSMACHINEID to RHM_FOR_PAIRS(RHM_PP_IN, ARGS))       \
    {                                                                                                                  \
        return InvokeSend<rpc_client::NAME>(from, to, rhmrpc::TieTail(nullptr RHM_FOR_PAIRS(RHM_PP_ANAME, ARGS)));     \
    }                                                                                                                  \
    int CRHMRpcClientToServer_Proxy::CancelRequest_##NAME(SSMACHINEID from, SSMACHINEID to, int flag)                  \
    {                                                                                                                  \
        return InvokeCancel(from, to, ID, flag);                                                                       \
    }

// One list generates every method body, and the server mirror builds its table from that list too,
// so a change to a call's arguments there alters both ends together.
RHM_RPC_CLIENT_CALLS(RHM_PROXY_CALL, RHM_PROXY_SEND)
#undef RHM_PROXY_SEND
#undef RHM_PROXY_CALL
