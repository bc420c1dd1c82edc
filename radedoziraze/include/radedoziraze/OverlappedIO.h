// A pool of worker threads that receives framed messages for many peers at once
// through one I/O port, growing while every worker is busy. A derived class hears
// about each complete message, each failed receive and each peer whose socket has
// been closed for good.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "platform/IoPort.h"
#include "platform/Sync.h"
#include "radedoziraze/KWSocket.h"
#include "radedoziraze/NetIOReceiver.h"
#include "radedoziraze/SSPacket.h"

class CNetIOThreadPool;

// One connected peer of the pool: its sockets and its receive state.
class CNetIOPeer {
public:
    CNetIOPeer() = default;
    CNetIOPeer(const CNetIOPeer&) = delete;
    CNetIOPeer& operator=(const CNetIOPeer&) = delete;
    virtual ~CNetIOPeer() = default;

    CKWSocket& Socket() { return m_socket; }
    bool IsAttached() const { return m_attached.load(); }

private:
    friend class CNetIOThreadPool;

    CKWSocket m_socket;
    std::atomic<bool> m_attached{false};
    CNetIOReceiver m_receiver;
    // Receive bookkeeping, under m_lock: how many of the peer's sockets are still
    // watched or being handled, and whether the peer is closing.
    std::mutex m_lock;
    platform::IoPort::WatchHandle m_streamWatch = nullptr;
    platform::IoPort::WatchHandle m_datagramWatch = nullptr;
    int m_outstanding = 0;
    std::atomic<bool> m_closing{false};
};

class CNetIOThreadPool {
public:
    // Completion kinds.
    static constexpr DWORD kindStream = 1;
    static constexpr DWORD kindDatagram = 2;
    static constexpr DWORD kindOther = 4;
    // Posted byte counts with a meaning of their own.
    static constexpr DWORD kStartReceiving = 0xFFFFFFFFu;
    static constexpr DWORD kStopWorker = 0xFFFFFFFEu;

    CNetIOThreadPool();
    CNetIOThreadPool(const CNetIOThreadPool&) = delete;
    CNetIOThreadPool& operator=(const CNetIOThreadPool&) = delete;
    // Stops every worker and waits for them: a worker must not outlive the pool.
    virtual ~CNetIOThreadPool();

    // n = 0 stops every worker; otherwise grows to n (never shrinks), up to the
    // maximum. True.
    bool SetThreadPoolSize(DWORD n);
    int GetThreadPoolSize();
    void SetMaxThreadNum(int n);
    int GetMaxThreadNum();
    int GetBusyCount() const { return m_busy.load(); }
    void ClearThreadPool();
    // Stops every worker and waits until all have ended. A derived class calls it
    // from its destructor, while its notifications can still run.
    void StopAndWaitForWorkers();

    // Starts receiving for the peer. False when its stream socket is invalid or it
    // is already attached.
    bool AttachPeer(CNetIOPeer* peer);
    // Closes the peer's sockets for receiving; the pool detaches it once its
    // receives have ended (OnPeerDetached).
    void ClosePeer(CNetIOPeer* peer);

protected:
    virtual void OnPeerReceivedPacket(CNetIOPeer* peer, CSSPacket& packet, DWORD kind) = 0;
    // True lets the worker go on; false closes and detaches the peer.
    virtual bool OnPeerReceiveFailed(CNetIOPeer* peer, DWORD socketError, DWORD kind) = 0;
    // The peer's sockets are closed and no receive of it will run again.
    virtual void OnPeerDetached(CNetIOPeer* peer) = 0;
    virtual void OnWorkerThreadStart() = 0;
    virtual void OnWorkerThreadEnd() = 0;
    // Closes the peer's sockets once no receive of it runs any more. A derived class
    // whose threads send on the peer overrides it to close under its own send lock,
    // so that no send meets a socket being closed.
    virtual void CloseSocket(CNetIOPeer* peer) { peer->m_socket.Close(); }

private:
    static DWORD ThreadPoolProc(void* pool);
    void ThreadPoolProc();
    bool StartWorker(); // caller holds m_lock
    void ReapEnded();   // caller holds m_lock
    void ThreadPoolProc_StopIssue(CNetIOPeer* peer, SOCKET s);
    bool ReceiveFailed(CNetIOPeer* peer, SOCKET s, DWORD kind);
    bool Rearm(CNetIOPeer* peer, SOCKET s);
    static platform::IoPort::WatchHandle& WatchOf(CNetIOPeer* peer, SOCKET s);
    void StartReceiving(CNetIOPeer* peer);
    void HandleStream(CNetIOPeer* peer, bool hangup);
    void HandleDatagram(CNetIOPeer* peer, bool hangup);
    // One of the peer's receives has ended; detaches the peer after the last.
    void EndReceive(CNetIOPeer* peer, SOCKET s);
    void CountMessage(CNetIOPeer* peer, CSSPacket& packet);

    std::mutex m_lock;
    std::map<DWORD, HANDLE> m_workers; // registered workers by thread id
    std::vector<HANDLE> m_ended;       // handles of workers that have ended
    int m_max = 0;
    std::atomic<LONG> m_busy{0};
    platform::IoPort m_port;
};
