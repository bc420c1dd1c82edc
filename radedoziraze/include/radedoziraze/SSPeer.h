// A node of a mesh of equal machines: it accepts connections, connects to other
// nodes, learns each partner's machine id from its announcement, routes sends by
// machine id and runs one-way remote calls between nodes. Receiving runs on the
// node's worker pool; the tables are guarded by a read/pre-write/write mutex that
// the owner passes in. A program derives from it and implements the three
// notifications.
#pragma once

#include <atomic>
#include <map>
#include <set>

#include "platform/Socket.h"
#include "platform/Sync.h"
#include "radedoziraze/KWListenSocket.h"
#include "radedoziraze/OverlappedIO.h"
#include "radedoziraze/RPCRuntime.h"
#include "radedoziraze/RPWMutex.h"

class CSSPeer : public CNetIOThreadPool, public CRPCPeerRuntime {
public:
    enum Result { resultOK = 0, resultFailed = 1, resultListenFailed = 2 };
    // The first message each side sends on a new connection: this id, then the
    // sender's machine id.
    static constexpr DWORD kAnnounceId = 500000;

    class CRemotePeer : public CNetIOPeer {
    public:
        SSMACHINEID m_machineId = SSMACHINEID::None; // known once announced
    };

    // threadCount 0 means one worker per processor.
    CSSPeer(IRPWMutex& mutex, SSMACHINEID thisMachine, DWORD threadCount = 0);
    // A derived class calls StopAllAndWaitForCompletion and then
    // StopAndWaitForWorkers in its own destructor, while its notifications can
    // still run; this one tells the derived class nothing.
    ~CSSPeer() override;

    Result Connect(const char* host, UINT port, CONNECT_OPTION option);
    // Listens on the host's own address, or on the dotted address given.
    Result StartAccept(UINT port, const char* address = nullptr);
    Result StopAccept();
    Result Disconnect(SSMACHINEID machine);
    // Closes every announced peer; with pending too, also those that never announced.
    Result DisconnectAll(bool pendingToo = false);
    bool Send(SSMACHINEID to, const void* bytes, int length, DWORD sendMode);
    bool Send(const SSMACHINEID* to, DWORD count, const void* bytes, int length, DWORD sendMode);

    bool SendPacket(SSMACHINEID from, const SSMACHINEID* to, DWORD count, WSABUF* buffers, int bufferCount,
                    DWORD sendMode) override;
    bool SendPacket(SSMACHINEID from, SSMACHINEID to, WSABUF* buffers, int bufferCount, DWORD sendMode) override;
    int CancelRequest(CRpcCancelRequestSet& set, int flags) override;
    void ClientInvokeNotify(SSMACHINEID from, SSMACHINEID to, DWORD id, const char* text, int value) override;

    SSMACHINEID GetRemotePeer(const char* dottedAddress);
    DWORD GetNoofPeers();
    DWORD GetPeers(SSMACHINEID* out, DWORD capacity);
    bool GetPeerAddr(SSMACHINEID machine, sockaddr_in& address, int& length);
    SSMACHINEID GetThisMachineID() const { return m_thisMachine; }
    DWORD GetNoofPendingPeers();
    // The listening port (after StartAccept), 0 when not listening.
    UINT GetListenPort();

    // Stops accepting, closes every peer (pending ones too) and returns once all of
    // them have been detached and their notifications have run.
    void StopAllAndWaitForCompletion();

protected:
    // A message that no attached stub handled and that is not an announcement.
    virtual void OnPeerPacket(SSMACHINEID from, CSSPacket& packet, DWORD kind) = 0;
    virtual void OnPeerDisconnected(SSMACHINEID machine) = 0;
    virtual void OnPeerConnected(SSMACHINEID machine) = 0;

    void OnPeerReceivedPacket(CNetIOPeer* peer, CSSPacket& packet, DWORD kind) override;
    bool OnPeerReceiveFailed(CNetIOPeer* peer, DWORD socketError, DWORD kind) override;
    void OnPeerDetached(CNetIOPeer* peer) override;
    void CloseSocket(CNetIOPeer* peer) override;

    void SendLocalMachineID(CRemotePeer* peer);
    void OnPeerAccepted();

private:
    class CListener : public CKWListenSocket {
    public:
        explicit CListener(CSSPeer& owner) : m_owner(owner) {}
        void OnAccepted() override { m_owner.OnPeerAccepted(); }

    private:
        CSSPeer& m_owner;
    };

    // Caller holds the write lock.
    void StartPoolIfIdle();
    void Announced(CRemotePeer* peer, SSMACHINEID machine);
    bool SendTo(CRemotePeer* peer, WSABUF* buffers, int count, DWORD sendMode);

    std::map<SSMACHINEID, CRemotePeer*> m_connected;
    std::set<CRemotePeer*> m_pending;
    CListener m_listener;
    IRPWMutex& m_mutex;
    SSMACHINEID m_thisMachine;
    DWORD m_threadCount;
    platform::Event m_peerGone{false, false}; // set whenever a peer is detached
    std::atomic<bool> m_destroying{false};
    std::atomic<int> m_detaching{0}; // detached peers whose notification still runs
};
