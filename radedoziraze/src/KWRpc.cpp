/*
 * Carries the library's own remote calls between client, server and peers. A proxy method packs
 * its arguments into a packet and passes it to the runtime with a request id; the stub's
 * ProcessRequest reads the id, the serial and the arguments, then calls the handler of the same
 * name. Calls with results wait for a reply packet, while the others are sent one way. Proxy and
 * stub must write and read the values in the same order, since the code here adds no names or tags
 * to them.
 */
#include "radedoziraze/KWRpc.h"

namespace {

// A store-mode packet of the given values in order.
template <typename... T>
CSSPacket Args(const T&... values)
{
    // Args(netTime, latency) expands to (p << netTime) << latency, so the first argument is the
    // first to be read back.
    CSSPacket p(CSSPacket::modeStore);
    (p << ... << values);
    return p;
}

int Cancel(CRPCRuntime* runtime, SSMACHINEID from, SSMACHINEID to, DWORD id, int flags)
{
    if (!runtime) return 0;
    // The request to cancel is described by sender, receiver and request id, not by serial, so one
    // particular call can't be singled out here. Without a runtime the result is 0.
    CRpcCancelRequestSet set(from, to, id);
    return runtime->CancelRequest(set, flags);
}

// Reads the serial after the request id; the stub's caller has read the id.
DWORD ReadSerial(CSSPacket& message)
{
    DWORD serial = 0;
    message >> serial;
    return serial;
}

} // namespace

// ---- client to server -----------------------------------------------------------

RPCRESULT CKWRpcClientToServer_Proxy::MutualInitialize(SSMACHINEID from, SSMACHINEID to, const SSVERSIONINFO& version,
                                                       SSMACHINEID& callerId, DWORD& netTime, SSMACHINEID& serverId)
{
    CSSPacket args = Args(version);
    CSSPacket reply;
    const RPCRESULT r = RpcInvoke(GetRuntime(), from, to, KWRPC_MutualInitialize, args, reply);
    // On failure the reply is not read and the caller's three outputs keep their old values.
    if (r != RPC_OK) return r;
    // Same order as the Args call in the client-to-server stub.
    reply >> callerId >> netTime >> serverId;
    return RPC_OK;
}

int CKWRpcClientToServer_Proxy::CancelRequest_MutualInitialize(SSMACHINEID from, SSMACHINEID to, int flags)
{
    return Cancel(GetRuntime(), from, to, KWRPC_MutualInitialize, flags);
}

RPCRESULT CKWRpcClientToServer_Proxy::ConfirmNetTime(SSMACHINEID from, const SSMACHINEID* to, DWORD count,
                                                     const DWORD& tick)
{
    CSSPacket args = Args(tick);
    // One packet serves all count receivers in the list. No reply is read, so the result tells
    // nothing about the handlers.
    return RpcInvokeSendList(GetRuntime(), from, to, count, KWRPC_ConfirmNetTime, args);
}

RPCRESULT CKWRpcClientToServer_Proxy::ConfirmNetTime(SSMACHINEID from, SSMACHINEID to, const DWORD& tick)
{
    CSSPacket args = Args(tick);
    return RpcInvokeSend(GetRuntime(), from, to, KWRPC_ConfirmNetTime, args);
}

int CKWRpcClientToServer_Proxy::CancelRequest_ConfirmNetTime(SSMACHINEID from, SSMACHINEID to, int flags)
{
    return Cancel(GetRuntime(), from, to, KWRPC_ConfirmNetTime, flags);
}

bool CKWRpcClientToServer_Stub::ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD)
{
    DWORD id = 0;
    message >> id;
    // A false return leaves the message already advanced past the id.
    if (!IsRequest(id)) return false;
    const DWORD serial = ReadSerial(message);
    // Past this test any other accepted id is handled as MutualInitialize, so a new request id
    // needs its own branch here.
    if (id == KWRPC_ConfirmNetTime) {
        DWORD tick = 0;
        message >> tick;
        ConfirmNetTime(from, to, tick);
        return true;
    }
    SSVERSIONINFO version;
    message >> version;
    // These starting values are what the caller receives if the handler leaves an output unset.
    SSMACHINEID callerId = SSMACHINEID::None;
    DWORD netTime = 0;
    SSMACHINEID serverId = SSMACHINEID::None;
    {
        // Lives just as long as the handler call, so the serial and caller are marked as parent
        // during it and no longer when the reply goes out.
        CRpcNestParentMarker marker(serial, from);
        MutualInitialize(from, to, version, callerId, netTime, serverId);
    }
    CSSPacket results = Args(callerId, netTime, serverId);
    // The reply repeats the serial from the request, which ties it to the call that is waiting.
    RpcStubReply(GetRuntime(), from, to, KWRPC_MutualInitialize_Reply, serial, results);
    return true;
}

// ---- server to client -----------------------------------------------------------

bool CKWRpcServerToClient_Stub::ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD)
{
    DWORD id = 0;
    message >> id;
    if (!IsRequest(id)) return false;
    const DWORD serial = ReadSerial(message);
    // The same two-way split as in the client-to-server stub: an accepted id that isn't SetNetTime
    // is handled as DummyFunc and gets a reply.
    if (id == KWRPC_SetNetTime) {
        DWORD netTime = 0;
        DWORD latency = 0;
        message >> netTime >> latency;
        SetNetTime(from, to, netTime, latency);
        return true;
    }
    int in = 0;
    message >> in;
    int out = 0;
    {
        CRpcNestParentMarker marker(serial, from);
        DummyFunc(from, to, in, out);
    }
    CSSPacket results = Args(out);
    RpcStubReply(GetRuntime(), from, to, KWRPC_DummyFunc_Reply, serial, results);
    return true;
}

RPCRESULT CKWRpcServerToClient_Proxy::SetNetTime(SSMACHINEID from, SSMACHINEID to, const DWORD& netTime,
                                                 const DWORD& latency)
{
    // The server-to-client stub reads netTime first and latency second. Both are DWORDs, so a swap
    // would go unnoticed.
    CSSPacket args = Args(netTime, latency);
    return RpcInvokeSend(GetRuntime(), from, to, KWRPC_SetNetTime, args);
}

RPCRESULT CKWRpcServerToClient_Proxy::DummyFunc(SSMACHINEID from, SSMACHINEID to, const int& in, int& out)
{
    CSSPacket args = Args(in);
    CSSPacket reply;
    const RPCRESULT r = RpcInvoke(GetRuntime(), from, to, KWRPC_DummyFunc, args, reply);
    // out is written only when the call succeeded.
    if (r != RPC_OK) return r;
    reply >> out;
    return RPC_OK;
}

// ---- peer to peer ---------------------------------------------------------------

RPCRESULT CKWRpcPeerToPeer_Proxy::AnnounceLocalMachineID(SSMACHINEID from, const SSMACHINEID* to, DWORD count,
                                                         const SSMACHINEID& id)
{
    CSSPacket args = Args(id);
    return RpcInvokeSendList(GetRuntime(), from, to, count, KWRPC_AnnounceLocalMachineID, args);
}

RPCRESULT CKWRpcPeerToPeer_Proxy::AnnounceLocalMachineID(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& id)
{
    CSSPacket args = Args(id);
    return RpcInvokeSend(GetRuntime(), from, to, KWRPC_AnnounceLocalMachineID, args);
}

int CKWRpcPeerToPeer_Proxy::CancelRequest_AnnounceLocalMachineID(SSMACHINEID from, SSMACHINEID to, int flags)
{
    return Cancel(GetRuntime(), from, to, KWRPC_AnnounceLocalMachineID, flags);
}

RPCRESULT CKWRpcPeerToPeer_Proxy::KeepAlive(SSMACHINEID from, const SSMACHINEID* to, DWORD count)
{
    // KeepAlive has no arguments, but the send functions still take a packet, so an empty one is
    // passed.
    CSSPacket args(CSSPacket::modeStore);
    return RpcInvokeSendList(GetRuntime(), from, to, count, KWRPC_KeepAlive, args);
}

RPCRESULT CKWRpcPeerToPeer_Proxy::KeepAlive(SSMACHINEID from, SSMACHINEID to)
{
    CSSPacket args(CSSPacket::modeStore);
    return RpcInvokeSend(GetRuntime(), from, to, KWRPC_KeepAlive, args);
}

int CKWRpcPeerToPeer_Proxy::CancelRequest_KeepAlive(SSMACHINEID from, SSMACHINEID to, int flags)
{
    return Cancel(GetRuntime(), from, to, KWRPC_KeepAlive, flags);
}

bool CKWRpcPeerToPeer_Stub::ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD)
{
    DWORD id = 0;
    message >> id;
    if (!IsRequest(id)) return false;
    // The value isn't needed because neither peer request is answered, but it has to be read to
    // reach the machine id behind it.
    ReadSerial(message);
    if (id == KWRPC_AnnounceLocalMachineID) {
        SSMACHINEID machine = SSMACHINEID::None;
        message >> machine;
        AnnounceLocalMachineID(from, to, machine);
    } else {
        KeepAlive(from, to);
    }
    return true;
}
