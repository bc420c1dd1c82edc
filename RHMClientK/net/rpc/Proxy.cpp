#include "rpc/Proxy.h"

bool CRHMRpcClientToServer_Proxy::IsReplyId(DWORD id)
{
    if (id == 0) return false;
    const RpcCallInfo* call = FindRpcClientCall(id - 1);
    return call && call->kind == RpcKind::Call;
}
