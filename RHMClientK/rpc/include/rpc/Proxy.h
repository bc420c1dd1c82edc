// The client's side of the game's remote-call interface: one method per call of the
// table, generated, each writing its arguments, handing them to the transport and,
// for a blocking call, reading the results from the reply.
#pragma once

#include "radedoziraze/RPCThread.h"
#include "rpc/CallDescriptor.h"

// The narrow seam between the generated proxy and the remote-call runtime. The
// transport takes a serial, adds the request header (id, serial), sends, and for a
// blocking call waits and hands back the reply positioned at its first result.
class IRpcClientTransport {
public:
    virtual ~IRpcClientTransport() = default;
    // On RPC_OK `reply` is in load mode and positioned after the reply id and
    // serial. Any other result leaves `reply` unspecified.
    virtual rhmrpc::RPCRESULT Call(SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& args,
                                   CSSPacket& reply) = 0;
    virtual rhmrpc::RPCRESULT Send(SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& args) = 0;
    // The list form; its send result is not reported (it returns RPC_OK).
    virtual rhmrpc::RPCRESULT SendToList(SSMACHINEID from, const SSMACHINEID* list, DWORD count, DWORD requestId,
                                         CSSPacket& args) = 0;
    virtual int Cancel(SSMACHINEID from, SSMACHINEID to, DWORD requestId, int flag) = 0;
};

// The transport over the engine's runtime that a proxy is attached to: serials,
// request records, nested requests and the per-thread last error are the runtime's.
class CRpcRuntimeTransport : public IRpcClientTransport {
public:
    explicit CRpcRuntimeTransport(const CRPCProxy* proxy) : m_proxy(proxy) {}
    rhmrpc::RPCRESULT Call(SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& args,
                           CSSPacket& reply) override;
    rhmrpc::RPCRESULT Send(SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& args) override;
    rhmrpc::RPCRESULT SendToList(SSMACHINEID from, const SSMACHINEID* list, DWORD count, DWORD requestId,
                                 CSSPacket& args) override;
    int Cancel(SSMACHINEID from, SSMACHINEID to, DWORD requestId, int flag) override;

private:
    const CRPCProxy* m_proxy;
};

// Declarations only: the bodies are generated once, in Proxy.cpp, so that code
// including this header does not compile 155 method bodies.
#define RHM_PROXY_CALL(ID, NAME, ARGS, RESULTS)                                                                        \
    RPCRESULT NAME(SSMACHINEID from,                                                                                   \
                   SSMACHINEID to RHM_FOR_PAIRS(RHM_PP_IN, ARGS) RHM_FOR_PAIRS(RHM_PP_OUT, RESULTS));                  \
    int CancelRequest_##NAME(SSMACHINEID from, SSMACHINEID to, int flag);
#define RHM_PROXY_SEND(ID, NAME, ARGS)                                                                                 \
    RPCRESULT NAME(SSMACHINEID from, const SSMACHINEID* list, DWORD count RHM_FOR_PAIRS(RHM_PP_IN, ARGS));             \
    RPCRESULT NAME(SSMACHINEID from, SSMACHINEID to RHM_FOR_PAIRS(RHM_PP_IN, ARGS));                                   \
    int CancelRequest_##NAME(SSMACHINEID from, SSMACHINEID to, int flag);

// Calls go through the runtime the proxy is attached to, unless a transport has
// been set in its place.
class CRHMRpcClientToServer_Proxy : public CRPCProxy {
public:
    explicit CRHMRpcClientToServer_Proxy(IRpcClientTransport* transport = nullptr) : m_transport(transport) {}
    ~CRHMRpcClientToServer_Proxy() override = default;
    CRHMRpcClientToServer_Proxy(const CRHMRpcClientToServer_Proxy& o) : CRPCProxy(o), m_transport(o.m_transport) {}
    CRHMRpcClientToServer_Proxy& operator=(const CRHMRpcClientToServer_Proxy& o)
    {
        CRPCProxy::operator=(o);
        m_transport = o.m_transport;
        return *this;
    }

    // Null returns to the attached runtime.
    void SetTransport(IRpcClientTransport* transport) { m_transport = transport; }

    // True exactly for id + 1 of every blocking call of the table.
    bool IsReply(DWORD id) override { return IsReplyId(id); }
    static bool IsReplyId(DWORD id);

    RHM_RPC_CLIENT_CALLS(RHM_PROXY_CALL, RHM_PROXY_SEND)

    // The hand phone passes this call's parameters result first: the new group's id,
    // the group name, then the result. Same wire form as the table order.
    RPCRESULT HP_AddFriendGroup(SSMACHINEID from, SSMACHINEID to, int& groupId, const CString& name, DWORD& result)
    {
        return HP_AddFriendGroup(from, to, name, groupId, result);
    }

    // The generic forms behind the generated methods, for table-driven callers.
    // Results are written to the caller's variables only when the whole reply has
    // been read; on a transport failure or a read that raises they keep their values.
    template <typename D, typename ArgTuple, typename ResultTuple>
    RPCRESULT InvokeCall(SSMACHINEID from, SSMACHINEID to, const ArgTuple& args, ResultTuple results)
    {
        static_assert(D::kKind == RpcKind::Call);
        CSSPacket request(CSSPacket::modeStore);
        rhmrpc::WriteTuple(request, args);
        CSSPacket reply(CSSPacket::modeLoad);
        const RPCRESULT r = Transport().Call(from, to, D::kId, request, reply);
        if (r != rhmrpc::RPC_OK) return r;
        typename D::Results::Tuple staged(results);
        rhmrpc::ReadTuple(reply, staged);
        results = std::move(staged);
        return rhmrpc::RPC_OK;
    }

    template <typename D, typename ArgTuple>
    RPCRESULT InvokeSend(SSMACHINEID from, SSMACHINEID to, const ArgTuple& args)
    {
        static_assert(D::kKind == RpcKind::Send);
        CSSPacket request(CSSPacket::modeStore);
        rhmrpc::WriteTuple(request, args);
        return Transport().Send(from, to, D::kId, request);
    }

    template <typename D, typename ArgTuple>
    RPCRESULT InvokeSendToList(SSMACHINEID from, const SSMACHINEID* list, DWORD count, const ArgTuple& args)
    {
        static_assert(D::kKind == RpcKind::Send);
        CSSPacket request(CSSPacket::modeStore);
        rhmrpc::WriteTuple(request, args);
        Transport().SendToList(from, list, count, D::kId, request);
        return rhmrpc::RPC_OK;
    }

    int InvokeCancel(SSMACHINEID from, SSMACHINEID to, DWORD id, int flag)
    {
        return Transport().Cancel(from, to, id, flag);
    }

private:
    IRpcClientTransport& Transport() { return m_transport ? *m_transport : m_runtimeTransport; }

    IRpcClientTransport* m_transport = nullptr;
    CRpcRuntimeTransport m_runtimeTransport{this};
};

#undef RHM_PROXY_CALL
#undef RHM_PROXY_SEND
