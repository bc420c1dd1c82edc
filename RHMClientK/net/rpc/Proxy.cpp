/*
 * Passes remote calls on to the RPC runtime, which is fetched from the proxy anew for each
 * request, and tells reply ids from request ids.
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
    // Without a runtime there is nothing to cancel, which is reported as 0.
    if (!runtime) return 0;
    CRpcCancelRequestSet set(from, to, requestId);
    return runtime->CancelRequest(set, flag);
}

// A reply's id is its call's id plus one: 7 is a reply id only if 6 is a known request of kind
// Call. Id 0 is turned away first, since subtracting one from an unsigned 0 would wrap to the
// largest id.
bool CRHMRpcClientToServer_Proxy::IsReplyId(DWORD id)
{
    if (id == 0) return false;
    const RpcCallInfo* call = FindRpcClientCall(id - 1);
    return call && call->kind == RpcKind::Call;
}
