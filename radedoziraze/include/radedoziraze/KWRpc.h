// The engine's own call interfaces: client to server (start-up handshake, time
// confirmation), server to client (net time, a test call) and peer to peer
// (machine announcement, keep-alive).
#pragma once

#include "radedoziraze/RPCThread.h"

// Request and reply ids; a call's reply id is its request id + 1.
enum KWRpcId : DWORD {
    // Each direction has its own block of ids: 5000xx client to server, 5010xx server to client,
    // 5020xx peer to peer. Requests take odd values, so the even value after each one stays free
    // for a reply: 500001 is answered by 500002, while 500004 is unassigned because ConfirmNetTime
    // has no reply id.
    KWRPC_MutualInitialize = 500001,
    KWRPC_MutualInitialize_Reply = 500002,
    KWRPC_ConfirmNetTime = 500003,
    KWRPC_SetNetTime = 501001,
    KWRPC_DummyFunc = 501003,
    KWRPC_DummyFunc_Reply = 501004,
    KWRPC_AnnounceLocalMachineID = 502001,
    KWRPC_KeepAlive = 502003,
};

class CKWRpcClientToServer_Proxy : public CRPCProxy {
public:
    // ConfirmNetTime has no reply id, so MutualInitialize is the one call here whose answer is
    // matched.
    bool IsReply(DWORD id) override { return id == KWRPC_MutualInitialize_Reply; }
    // version is input; callerId, netTime and serverId are non-const references that carry results
    // back to the caller.
    virtual RPCRESULT MutualInitialize(SSMACHINEID from, SSMACHINEID to, const SSVERSIONINFO& version,
                                       SSMACHINEID& callerId, DWORD& netTime, SSMACHINEID& serverId);
    virtual int CancelRequest_MutualInitialize(SSMACHINEID from, SSMACHINEID to, int flags);
    // The pointer form addresses count machines starting at to; the overload below takes a single
    // target by value.
    virtual RPCRESULT ConfirmNetTime(SSMACHINEID from, const SSMACHINEID* to, DWORD count, const DWORD& tick);
    virtual RPCRESULT ConfirmNetTime(SSMACHINEID from, SSMACHINEID to, const DWORD& tick);
    virtual int CancelRequest_ConfirmNetTime(SSMACHINEID from, SSMACHINEID to, int flags);
};

// Receiving half of CKWRpcServerToClient_Proxy. A derived class supplies the handlers, and a new
// call needs its id in IsRequest as well as handling in ProcessRequest.
class CKWRpcServerToClient_Stub : public CRPCStub {
public:
    bool ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendMode) override;
    bool IsRequest(DWORD id) override { return id == KWRPC_SetNetTime || id == KWRPC_DummyFunc; }
    // Changes the handler makes to these references do not reach the sender, whose proxy passes
    // them as const and recognises no reply to this call.
    virtual RPCRESULT SetNetTime(SSMACHINEID from, SSMACHINEID to, DWORD& netTime, DWORD& latency) = 0;
    virtual RPCRESULT DummyFunc(SSMACHINEID from, SSMACHINEID to, int& in, int& out) = 0;
};

class CKWRpcPeerToPeer_Proxy : public CRPCProxy {
public:
    // Neither peer call has a reply id, so no incoming id is claimed as an answer.
    bool IsReply(DWORD) override { return false; }
    virtual RPCRESULT AnnounceLocalMachineID(SSMACHINEID from, const SSMACHINEID* to, DWORD count,
                                             const SSMACHINEID& id);
    virtual RPCRESULT AnnounceLocalMachineID(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& id);
    virtual int CancelRequest_AnnounceLocalMachineID(SSMACHINEID from, SSMACHINEID to, int flags);
    virtual RPCRESULT KeepAlive(SSMACHINEID from, const SSMACHINEID* to, DWORD count);
    virtual RPCRESULT KeepAlive(SSMACHINEID from, SSMACHINEID to);
    virtual int CancelRequest_KeepAlive(SSMACHINEID from, SSMACHINEID to, int flags);
};

// Pairs with CKWRpcPeerToPeer_Proxy: a peer that both sends and handles these calls needs one of
// each.
class CKWRpcPeerToPeer_Stub : public CRPCStub {
public:
    bool ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendMode) override;
    bool IsRequest(DWORD id) override { return id == KWRPC_AnnounceLocalMachineID || id == KWRPC_KeepAlive; }
    virtual RPCRESULT AnnounceLocalMachineID(SSMACHINEID from, SSMACHINEID to, SSMACHINEID& id) = 0;
    virtual RPCRESULT KeepAlive(SSMACHINEID from, SSMACHINEID to) = 0;
};

// The server side of the client-to-server interface and the sender of the
// server-to-client calls, for servers built on the library.
class CKWRpcClientToServer_Stub : public CRPCStub {
public:
    bool ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendMode) override;
    bool IsRequest(DWORD id) override { return id == KWRPC_MutualInitialize || id == KWRPC_ConfirmNetTime; }
    // callerId, netTime and serverId are for the handler to fill; they match the outputs of the
    // client proxy's MutualInitialize.
    virtual RPCRESULT MutualInitialize(SSMACHINEID from, SSMACHINEID to, SSVERSIONINFO& version, SSMACHINEID& callerId,
                                       DWORD& netTime, SSMACHINEID& serverId) = 0;
    virtual RPCRESULT ConfirmNetTime(SSMACHINEID from, SSMACHINEID to, DWORD& tick) = 0;
};

class CKWRpcServerToClient_Proxy : public CRPCProxy {
public:
    // SetNetTime is one-way, so 501004 is the sole id accepted as a reply.
    bool IsReply(DWORD id) override { return id == KWRPC_DummyFunc_Reply; }
    virtual RPCRESULT SetNetTime(SSMACHINEID from, SSMACHINEID to, const DWORD& netTime, const DWORD& latency);
    virtual RPCRESULT DummyFunc(SSMACHINEID from, SSMACHINEID to, const int& in, int& out);
};
