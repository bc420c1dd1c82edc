#include "radedoziraze/OverlappedIO.h"

#include <algorithm>
#include <exception>

#include "platform/Thread.h"
#include "radedoziraze/KWDebug.h"
#include "radedoziraze/KWException.h"

namespace {

// A socket event is handled for at most this many receives (each up to the
// receiver's buffer of messages) before the socket is watched again, so one busy
// peer cannot hold a worker for ever.
constexpr int kReceivesPerEvent = 64;

std::uintptr_t KeyOf(CNetIOPeer* peer) { return reinterpret_cast<std::uintptr_t>(peer); }

} // namespace

CNetIOThreadPool::CNetIOThreadPool()
{
    if (!m_port.IsValid())
        throw CKWException("CNetIOThreadPool cannot be initialized because this OS cannot support Completion Port.");
}

CNetIOThreadPool::~CNetIOThreadPool() { StopAndWaitForWorkers(); }

bool CNetIOThreadPool::StartWorker()
{
    DWORD id = 0;
    HANDLE h = CreateThread(&CNetIOThreadPool::ThreadPoolProc, this, false, &id);
    if (h == nullptr) return false;
    // Registered by the starter, so a second start right after this one already
    // counts it.
    m_workers[id] = h;
    return true;
}

void CNetIOThreadPool::ReapEnded()
{
    for (HANDLE h : m_ended) {
        WaitForSingleObject(h, INFINITE); // it has left the pool; only its last steps remain
        CloseHandle(h);
    }
    m_ended.clear();
}

bool CNetIOThreadPool::SetThreadPoolSize(DWORD n)
{
    std::lock_guard lock(m_lock);
    ReapEnded();
    const int count = static_cast<int>(m_workers.size());
    if (n == 0) {
        for (int i = 0; i < count; ++i) m_port.Post(0, kStopWorker);
        return true;
    }
    const LONGLONG wanted = std::min<LONGLONG>(std::max<LONGLONG>(n, count), m_max);
    for (LONGLONG i = count; i < wanted; ++i)
        if (!StartWorker()) break;
    return true;
}

int CNetIOThreadPool::GetThreadPoolSize()
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_workers.size());
}

void CNetIOThreadPool::SetMaxThreadNum(int n)
{
    std::lock_guard lock(m_lock);
    m_max = std::max(n, static_cast<int>(m_workers.size()));
}

int CNetIOThreadPool::GetMaxThreadNum()
{
    std::lock_guard lock(m_lock);
    return m_max;
}

void CNetIOThreadPool::ClearThreadPool()
{
    std::lock_guard lock(m_lock);
    for (size_t i = 0; i < m_workers.size(); ++i) m_port.Post(0, kStopWorker);
}

void CNetIOThreadPool::StopAndWaitForWorkers()
{
    std::vector<HANDLE> all;
    {
        std::lock_guard lock(m_lock);
        for (size_t i = 0; i < m_workers.size(); ++i) m_port.Post(0, kStopWorker);
        // No worker may start another from now on.
        m_max = 0;
        for (auto& [id, h] : m_workers) all.push_back(h);
    }
    for (HANDLE h : all) WaitForSingleObject(h, INFINITE);
    std::lock_guard lock(m_lock);
    ReapEnded();
}

bool CNetIOThreadPool::AttachPeer(CNetIOPeer* peer)
{
    if (peer == nullptr || peer->m_socket.GetTCPSocket() == INVALID_SOCKET) return false;
    bool expected = false;
    if (!peer->m_attached.compare_exchange_strong(expected, true)) return false;
    return m_port.Post(KeyOf(peer), kStartReceiving);
}

void CNetIOThreadPool::ClosePeer(CNetIOPeer* peer)
{
    if (!peer) return;
    // Ending the sockets for receiving wakes the watched receives, which then end.
    // Socket calls on a peer are made under its lock, so that no two threads act
    // on one descriptor at the same moment.
    std::lock_guard lock(peer->m_lock);
    peer->m_closing = true;
    peer->m_socket.Shutdown();
}

DWORD CNetIOThreadPool::ThreadPoolProc(void* pool)
{
    auto* self = static_cast<CNetIOThreadPool*>(pool);
    self->m_busy.fetch_add(1);
    self->ThreadPoolProc();
    return 0;
}

void CNetIOThreadPool::ThreadPoolProc()
{
    try {
        OnWorkerThreadStart();
        for (;;) {
            m_busy.fetch_sub(1);
            platform::IoPort::Entry e;
            const bool ok = m_port.Wait(e, INFINITE);
            const LONG busy = m_busy.fetch_add(1) + 1;
            if (!ok) break; // the port itself failed
            // A stop message leaves the loop without growing the pool: otherwise the
            // last workers of a draining pool would start new ones.
            if ((e.posted && e.bytes == kStopWorker) || e.key == 0) break;
            {
                std::lock_guard lock(m_lock);
                if (busy < m_max && busy == static_cast<LONG>(m_workers.size())) StartWorker();
            }
            auto* peer = reinterpret_cast<CNetIOPeer*>(e.key);
            if (e.posted) {
                if (e.bytes == kStartReceiving) StartReceiving(peer);
                continue;
            }
            if (e.kind == kindStream) HandleStream(peer, e.hangup);
            else if (e.kind == kindDatagram) HandleDatagram(peer, e.hangup);
        }
    } catch (const std::exception&) {
        WarningEvent("OverlappedIO", 392);
    }
    // A worker that has left the loop is neither waiting nor busy any more.
    if (m_busy.load() > 0) m_busy.fetch_sub(1);
    try {
        OnWorkerThreadEnd();
    } catch (const std::exception&) {
        WarningEvent("OverlappedIO", 392);
    }
    std::lock_guard lock(m_lock);
    auto it = m_workers.find(GetCurrentThreadId());
    if (it != m_workers.end()) {
        m_ended.push_back(it->second);
        m_workers.erase(it);
    }
}

void CNetIOThreadPool::ThreadPoolProc_StopIssue(CNetIOPeer* peer, SOCKET s)
{
    // A notification failed while this worker held the socket's event: the
    // receive ends with the peer closing, so the peer is still detached once its
    // other receive ends, and the exception goes on to end this worker.
    peer->m_closing = true;
    EndReceive(peer, s);
}

void CNetIOThreadPool::StartReceiving(CNetIOPeer* peer)
{
    const SOCKET tcp = peer->m_socket.GetTCPSocket();
    const SOCKET udp = peer->m_socket.GetUDPSocket();
    peer->m_receiver.Init(tcp, udp);
    bool failed = false;
    int outstanding = 0;
    {
        std::lock_guard lock(peer->m_lock);
        peer->m_streamWatch = tcp != INVALID_SOCKET ? m_port.Watch(tcp, KeyOf(peer), kindStream) : nullptr;
        if (peer->m_streamWatch) ++outstanding;
        else failed = true;
        if (udp != INVALID_SOCKET) {
            peer->m_datagramWatch = m_port.Watch(udp, KeyOf(peer), kindDatagram);
            if (peer->m_datagramWatch) ++outstanding;
            else failed = true;
        }
        peer->m_outstanding = outstanding;
    }
    if (failed) ClosePeer(peer);
    if (outstanding == 0) {
        CloseSocket(peer);
        OnPeerDetached(peer);
    }
}

void CNetIOThreadPool::EndReceive(CNetIOPeer* peer, SOCKET s)
{
    bool last = false;
    {
        std::lock_guard lock(peer->m_lock);
        peer->m_closing = true;
        if (peer->m_outstanding > 0) --peer->m_outstanding;
        last = peer->m_outstanding == 0;
        platform::IoPort::WatchHandle& watch = WatchOf(peer, s);
        m_port.Unwatch(watch);
        watch = nullptr;
        if (!last) {
            peer->m_socket.Shutdown(); // the other receive wakes and ends too
            return;
        }
    }
    CloseSocket(peer);
    OnPeerDetached(peer);
}

platform::IoPort::WatchHandle& CNetIOThreadPool::WatchOf(CNetIOPeer* peer, SOCKET s)
{
    return s == peer->m_receiver.GetTCPSocket() ? peer->m_streamWatch : peer->m_datagramWatch;
}

bool CNetIOThreadPool::Rearm(CNetIOPeer* peer, SOCKET s)
{
    std::lock_guard lock(peer->m_lock);
    return !peer->m_closing.load() && m_port.Rearm(WatchOf(peer, s));
}

bool CNetIOThreadPool::ReceiveFailed(CNetIOPeer* peer, SOCKET s, DWORD kind)
{
    const DWORD error = WSAGetLastError();
    try {
        return OnPeerReceiveFailed(peer, error, kind);
    } catch (...) {
        ThreadPoolProc_StopIssue(peer, s);
        throw;
    }
}

void CNetIOThreadPool::CountMessage(CNetIOPeer* peer, CSSPacket& packet)
{
    peer->m_socket.CountReceived(static_cast<DWORD>(packet.GetSize()));
}

void CNetIOThreadPool::HandleStream(CNetIOPeer* peer, bool /*hangup*/)
{
    CNetIOReceiver& r = peer->m_receiver;
    const SOCKET s = r.GetTCPSocket();
    for (int i = 0; i < kReceivesPerEvent; ++i) {
        if (peer->m_closing.load()) {
            EndReceive(peer, s);
            return;
        }
        if (i > 0) {
            int pending = 0;
            std::lock_guard lock(peer->m_lock);
            if (!platform::SockPending(s, &pending) || pending <= 0) break;
        }
        int n = 0;
        {
            std::lock_guard lock(peer->m_lock);
            n = r.ReceiveStream(); // readiness was reported: this does not block
        }
        if (n == 0) {
            EndReceive(peer, s); // the peer closed the connection
            return;
        }
        if (n < 0) {
            if (!ReceiveFailed(peer, s, kindStream)) {
                EndReceive(peer, s);
                return;
            }
            break;
        }
        // Every message the receive completed: no readiness would announce those
        // still held once the socket is empty.
        CNetIOReceiver::Intake intake;
        while ((intake = r.FeedStream()) == CNetIOReceiver::Intake::complete) {
            CountMessage(peer, r.StreamPacket());
            try {
                OnPeerReceivedPacket(peer, r.StreamPacket(), kindStream);
            } catch (...) {
                ThreadPoolProc_StopIssue(peer, s);
                throw;
            }
            r.ResetStream();
        }
        if (intake == CNetIOReceiver::Intake::refused) {
            EndReceive(peer, s); // not a data frame: the connection is dropped
            return;
        }
    }
    if (!Rearm(peer, s)) EndReceive(peer, s);
}

void CNetIOThreadPool::HandleDatagram(CNetIOPeer* peer, bool /*hangup*/)
{
    CNetIOReceiver& r = peer->m_receiver;
    const SOCKET s = r.GetUDPSocket();
    if (peer->m_closing.load()) {
        EndReceive(peer, s);
        return;
    }
    int n = 0;
    {
        std::lock_guard lock(peer->m_lock);
        n = r.ReceiveDatagram(); // one datagram is waiting: this does not block
    }
    if (n == 0) {
        EndReceive(peer, s); // shut down
        return;
    }
    if (n < 0) {
        if (!ReceiveFailed(peer, s, kindDatagram)) {
            EndReceive(peer, s);
            return;
        }
    } else if (r.TakeDatagram(n)) {
        CountMessage(peer, r.DatagramPacket());
        try {
            OnPeerReceivedPacket(peer, r.DatagramPacket(), kindDatagram);
        } catch (...) {
            ThreadPoolProc_StopIssue(peer, s);
            throw;
        }
    }
    if (!Rearm(peer, s)) EndReceive(peer, s);
}
