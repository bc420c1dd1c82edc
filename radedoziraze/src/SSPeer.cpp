#include "radedoziraze/SSPeer.h"

#include <cstring>

#include "platform/Exception.h"
#include "radedoziraze/KWDebug.h"
#include "radedoziraze/KWException.h"

namespace {

// Holds the node's write or read lock for a scope.
class WriteGuard {
public:
    explicit WriteGuard(IRPWMutex& m) : m_m(m) { m_m.WriteLock(INFINITE); }
    ~WriteGuard() { m_m.WriteUnlock(); }
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

private:
    IRPWMutex& m_m;
};

class ReadGuard {
public:
    explicit ReadGuard(IRPWMutex& m) : m_m(m) { m_m.ReadLock(INFINITE); }
    ~ReadGuard() { m_m.ReadUnlock(); }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

private:
    IRPWMutex& m_m;
};

DWORD DefaultThreadCount()
{
    const DWORD n = GetNoofProcessors();
    return n > 0 ? n : 1;
}

} // namespace

CSSPeer::CSSPeer(IRPWMutex& mutex, SSMACHINEID thisMachine, DWORD threadCount)
    : m_listener(*this), m_mutex(mutex), m_thisMachine(thisMachine),
      m_threadCount(threadCount != 0 ? threadCount : DefaultThreadCount())
{
}

CSSPeer::~CSSPeer()
{
    // The derived class is gone by now: no notification may reach it. Peers are
    // closed and waited for, so no worker still uses one when it is freed.
    m_destroying = true;
    StopAllAndWaitForCompletion();
    StopAndWaitForWorkers();
}

void CSSPeer::StartPoolIfIdle()
{
    if (GetThreadPoolSize() == 0) {
        SetMaxThreadNum(static_cast<int>(2 * m_threadCount));
        SetThreadPoolSize(m_threadCount);
    }
}

CSSPeer::Result CSSPeer::Connect(const char* host, UINT port, CONNECT_OPTION option)
{
    WriteGuard lock(m_mutex);
    StartPoolIfIdle();
    auto* peer = new CRemotePeer;
    if (!peer->Socket().Connect(host, port, option)) {
        delete peer;
        return resultFailed;
    }
    m_pending.insert(peer);
    if (!AttachPeer(peer)) {
        m_pending.erase(peer);
        peer->Socket().Close();
        delete peer;
        return resultFailed;
    }
    SendLocalMachineID(peer);
    return resultOK;
}

CSSPeer::Result CSSPeer::StartAccept(UINT port, const char* address)
{
    WriteGuard lock(m_mutex);
    StartPoolIfIdle();
    const bool ok = address ? m_listener.Listen(port, address) : m_listener.Listen(port);
    return ok ? resultOK : resultListenFailed;
}

CSSPeer::Result CSSPeer::StopAccept()
{
    // The listener's set-up threads take the write lock in OnPeerAccepted; waiting
    // for them under that lock would never end, so stopping happens outside it.
    m_listener.Stop();
    return resultOK;
}

UINT CSSPeer::GetListenPort()
{
    CString address;
    unsigned port = 0;
    return m_listener.GetSockName(address, port) ? port : 0;
}

CSSPeer::Result CSSPeer::Disconnect(SSMACHINEID machine)
{
    WriteGuard lock(m_mutex);
    auto it = m_connected.find(machine);
    if (it == m_connected.end()) return resultFailed;
    ClosePeer(it->second);
    return resultOK;
}

CSSPeer::Result CSSPeer::DisconnectAll(bool pendingToo)
{
    WriteGuard lock(m_mutex);
    for (auto& [id, peer] : m_connected) ClosePeer(peer);
    if (pendingToo)
        for (CRemotePeer* peer : m_pending) ClosePeer(peer);
    return resultOK;
}

bool CSSPeer::SendTo(CRemotePeer* peer, WSABUF* buffers, int count, DWORD sendMode)
{
    return peer->Socket().Send(buffers, count, sendMode);
}

bool CSSPeer::Send(SSMACHINEID to, const void* bytes, int length, DWORD sendMode)
{
    WriteGuard lock(m_mutex);
    auto it = m_connected.find(to);
    if (it == m_connected.end()) return false;
    return it->second->Socket().Send(bytes, length, sendMode);
}

bool CSSPeer::Send(const SSMACHINEID* to, DWORD count, const void* bytes, int length, DWORD sendMode)
{
    WriteGuard lock(m_mutex);
    for (DWORD i = 0; to && i < count; ++i) {
        auto it = m_connected.find(to[i]);
        if (it != m_connected.end()) it->second->Socket().Send(bytes, length, sendMode);
    }
    return true;
}

bool CSSPeer::SendPacket(SSMACHINEID, SSMACHINEID to, WSABUF* buffers, int bufferCount, DWORD sendMode)
{
    WriteGuard lock(m_mutex);
    auto it = m_connected.find(to);
    if (it == m_connected.end()) return false;
    return SendTo(it->second, buffers, bufferCount, sendMode);
}

bool CSSPeer::SendPacket(SSMACHINEID, const SSMACHINEID* to, DWORD count, WSABUF* buffers, int bufferCount,
                         DWORD sendMode)
{
    WriteGuard lock(m_mutex);
    for (DWORD i = 0; to && i < count; ++i) {
        auto it = m_connected.find(to[i]);
        if (it != m_connected.end()) SendTo(it->second, buffers, bufferCount, sendMode);
    }
    return true;
}

int CSSPeer::CancelRequest(CRpcCancelRequestSet&, int) { return 0; }

void CSSPeer::ClientInvokeNotify(SSMACHINEID, SSMACHINEID, DWORD, const char*, int) {}

SSMACHINEID CSSPeer::GetRemotePeer(const char* dottedAddress)
{
    in_addr wanted{};
    if (dottedAddress == nullptr || !platform::ParseDotted(dottedAddress, &wanted)) return SSMACHINEID::None;
    ReadGuard lock(m_mutex);
    for (auto& [id, peer] : m_connected) {
        sockaddr_in a{};
        if (CKWSocket::GetPeerName(peer->Socket().GetTCPSocket(), &a) == 0 && a.sin_addr.s_addr == wanted.s_addr)
            return id;
    }
    return SSMACHINEID::None;
}

DWORD CSSPeer::GetNoofPeers()
{
    ReadGuard lock(m_mutex);
    return static_cast<DWORD>(m_connected.size());
}

DWORD CSSPeer::GetNoofPendingPeers()
{
    ReadGuard lock(m_mutex);
    return static_cast<DWORD>(m_pending.size());
}

DWORD CSSPeer::GetPeers(SSMACHINEID* out, DWORD capacity)
{
    ReadGuard lock(m_mutex);
    DWORD n = 0;
    for (auto it = m_connected.begin(); out && it != m_connected.end() && n < capacity; ++it) out[n++] = it->first;
    return n;
}

bool CSSPeer::GetPeerAddr(SSMACHINEID machine, sockaddr_in& address, int& length)
{
    ReadGuard lock(m_mutex);
    auto it = m_connected.find(machine);
    if (it == m_connected.end()) return false;
    if (CKWSocket::GetPeerName(it->second->Socket().GetTCPSocket(), &address) != 0) return false;
    length = static_cast<int>(sizeof address);
    return true;
}

void CSSPeer::StopAllAndWaitForCompletion()
{
    StopAccept();
    // Peers that never announced themselves are closed too: a stopped node keeps
    // no connection open.
    DisconnectAll(true);
    if (GetThreadPoolSize() == 0 && (GetNoofPeers() > 0 || GetNoofPendingPeers() > 0)) {
        // Someone emptied the pool: receives must run for the peers to detach.
        SetMaxThreadNum(1);
        SetThreadPoolSize(1);
    }
    // Woken by every detach; the step bounds a wait that a missed wake would leave.
    while (GetNoofPeers() > 0 || GetNoofPendingPeers() > 0 || m_detaching.load() > 0) m_peerGone.Wait(1000);
}

void CSSPeer::SendLocalMachineID(CRemotePeer* peer)
{
    WriteGuard lock(m_mutex);
    BYTE body[8];
    const DWORD id = kAnnounceId;
    const DWORD machine = static_cast<DWORD>(m_thisMachine);
    std::memcpy(body, &id, 4); // little-endian, as every value on the wire
    std::memcpy(body + 4, &machine, 4);
    peer->Socket().Send(body, 8, SENDMODE_STREAM);
}

void CSSPeer::OnPeerAccepted()
{
    WriteGuard lock(m_mutex);
    StartPoolIfIdle();
    auto* peer = new CRemotePeer;
    CKWListenSocket::AttachAccepted(&peer->Socket());
    m_pending.insert(peer);
    if (!AttachPeer(peer)) {
        m_pending.erase(peer);
        peer->Socket().Close();
        delete peer;
        return;
    }
    SendLocalMachineID(peer);
}

void CSSPeer::Announced(CRemotePeer* peer, SSMACHINEID machine)
{
    {
        WriteGuard lock(m_mutex);
        // An announcement of no machine, or of a machine already connected, would
        // overwrite another partner's entry: the connection is closed instead.
        if (machine == SSMACHINEID::None || m_connected.count(machine) != 0) {
            ClosePeer(peer);
            return;
        }
        peer->m_machineId = machine;
        m_pending.erase(peer);
        m_connected[machine] = peer;
    }
    if (!m_destroying) OnPeerConnected(machine);
}

void CSSPeer::OnPeerReceivedPacket(CNetIOPeer* netPeer, CSSPacket& packet, DWORD kind)
{
    auto* peer = static_cast<CRemotePeer*>(netPeer);
    // Only this peer's worker changes its machine id, so reading it here is safe.
    const SSMACHINEID from = peer->m_machineId;
    try {
        packet.Rewind();
        if (ProcessRequest(from, m_thisMachine, packet, kind)) return;
        packet.Rewind();
        DWORD first = 0;
        if (packet.GetSize() >= 4) packet >> first;
        if (first == kAnnounceId) {
            if (from != SSMACHINEID::None) return; // a second announcement on one connection is ignored
            if (packet.GetSize() != 8) {
                ClosePeer(peer); // not an announcement we can read: nothing is delivered
                return;
            }
            DWORD machine = 0;
            packet >> machine;
            Announced(peer, static_cast<SSMACHINEID>(machine));
            return;
        }
        packet.Rewind();
        packet.ResetVirgin();
        if (!m_destroying) OnPeerPacket(from, packet, kind);
    } catch (const CException&) {
        WarningEvent("SSPeer", 282);
    } catch (const char*) {
        WarningEvent("SSPeer", 290);
    } catch (...) {
        WarningEvent("SSPeer", 296);
    }
}

bool CSSPeer::OnPeerReceiveFailed(CNetIOPeer* peer, DWORD, DWORD)
{
    ClosePeer(peer);
    return false;
}

void CSSPeer::CloseSocket(CNetIOPeer* peer)
{
    // Sends run under the write lock: closing under it too keeps a send from using
    // a descriptor that is being closed (or already reused).
    WriteGuard lock(m_mutex);
    peer->Socket().Close();
}

void CSSPeer::OnPeerDetached(CNetIOPeer* netPeer)
{
    auto* peer = static_cast<CRemotePeer*>(netPeer);
    const SSMACHINEID machine = peer->m_machineId;
    {
        WriteGuard lock(m_mutex);
        if (machine != SSMACHINEID::None) {
            auto it = m_connected.find(machine);
            if (it != m_connected.end() && it->second == peer) m_connected.erase(it);
        } else {
            m_pending.erase(peer);
        }
        delete peer;
        ++m_detaching; // counted until its notification has run
    }
    if (machine != SSMACHINEID::None && !m_destroying) OnPeerDisconnected(machine);
    --m_detaching;
    m_peerGone.Set();
}
