#include "radedoziraze/SSClient.h"

#include "platform/LoopWake.h"
#include "platform/QuitSignals.h"

#include "platform/Clock.h"

const char* GetErrorMessage(SSRESULT result)
{
    switch (result) {
    case SS_OK: return "SS_OK";
    case SS_UNSUPPORTED: return "SS_UNSUPPORTED";
    case SS_ALREADY_DONE: return "SS_ALREADY_DONE";
    default: return "N/A";
    }
}

bool CClSocket::OnSendError(DWORD error, SOCKTYPE type)
{
    if (m_owner->m_state.load() == CSSClient::stateConnected &&
        (m_owner->OnSendError(error) || CKWSocket::IsDestroyedError(error))) {
        RpcCancelAllBlockedCall();
        m_owner->m_disconnectRequest.store(true);
    }
    return CKWSocket::OnSendError(error, type);
}

CSSClient::CSSClient()
{
    Attach(static_cast<CKWRpcClientToServer_Proxy*>(this));
    Attach(static_cast<CKWRpcServerToClient_Stub*>(this));
}

CSSClient::~CSSClient()
{
    {
        std::lock_guard<CCriticalSection> guard(m_clientLock);
        Disconnect();
    }
    // A thread left from a connect that never reached the connected state.
    CloseAndJoin();
}

// ---- engine calls from the server -----------------------------------------------

RPCRESULT CSSClient::SetNetTime(SSMACHINEID, SSMACHINEID, DWORD& netTime, DWORD& latency)
{
    m_latency.store(latency);
    m_netTime.store(netTime);
    m_serverNetTime.store(netTime);
    ConfirmNetTime(m_thisMachineId.load(), m_serverMachineId.load(), GetTickCount());
    return RPC_OK;
}

RPCRESULT CSSClient::DummyFunc(SSMACHINEID, SSMACHINEID, int&, int&) { return RPC_OK; }

// ---- connecting -----------------------------------------------------------------

void CSSClient::CloseAndJoin()
{
    // Shut the stream down first so the receive thread wakes, and close the handles
    // only after it has ended, so it never reads a reused descriptor.
    m_socket.Shutdown();
    m_closing.store(true);
    m_queueRoomEvent.SetEvent();
    if (m_recvThread) {
        WaitForSingleObject(m_recvThread, INFINITE);
        CloseHandle(m_recvThread);
        m_recvThread = nullptr;
    }
    m_socket.Close();
}

SSRESULT CSSClient::ConnectToServer(const char* address, unsigned port)
{
    std::lock_guard<CCriticalSection> guard(m_clientLock);
    if (m_state.load() != stateDisconnected) return SS_ALREADY_DONE;
    m_state.store(stateConnecting);

    SSRESULT result = SS_CONNECT_FAILED;
    if (m_socket.Connect(address, port, CONNECT_OPTION_2)) {
        {
            std::lock_guard<CCriticalSection> q(m_queueLock);
            m_queue.clear();
            m_queueBytes = 0;
        }
        m_closing.store(false);
        // A request left by an earlier failed connection must not close this one.
        m_disconnectRequest.store(false);
        for (SOCKET s : {m_socket.GetTCPSocket(), m_socket.GetUDPSocket()}) {
            if (s == INVALID_SOCKET) continue;
            CKWSocket::SetRecvBuffer(s, kSocketBufferBytes);
            CKWSocket::SetSendBuffer(s, kSocketBufferBytes);
            CKWSocket::SetSendTimeOut(s, 0);
        }
        m_receiver.Init(m_socket.GetTCPSocket(), m_socket.GetUDPSocket());
        m_recvEnded.store(false);
        m_stalledMidMessage.store(false);
        m_recvThread = CreateThread(RecvThreadProc, this, false, nullptr);
        result = SS_INIT_FAILED;
        if (m_recvThread) {
            for (int attempt = 0; attempt < kInitAttempts; ++attempt) {
                m_state.store(stateConnecting);
                SSMACHINEID callerId = SSMACHINEID::None;
                DWORD netTime = 0;
                SSMACHINEID serverId = SSMACHINEID::None;
                const RPCRESULT r =
                    MutualInitialize(SSMACHINEID::None, SSMACHINEID::None, m_version, callerId, netTime, serverId);
                m_serverMachineId.store(serverId);
                if (r != RPC_OK) {
                    // A cancelled wait, the user's quit or the connection's end is not a
                    // slow server: asking again would only hold the way out. (The quit
                    // request and the receive thread are asked as well: a quit may come
                    // between the answer's wait and the next attempt.)
                    if (r == RPC_CANCEL || platform::QuitRequested() || m_recvEnded.load()) break;
                    if (attempt + 1 < kInitAttempts) Sleep(kInitRetryMs);
                    continue;
                }
                if (callerId == SSMACHINEID::None) {
                    result = SS_REFUSED;
                    break;
                }
                m_thisMachineId.store(callerId);
                m_netTime.store(netTime);
                m_serverNetTime.store(netTime);
                m_state.store(stateConnected);
                return SS_OK;
            }
        }
    }
    m_state.store(stateDisconnecting);
    CloseAndJoin();
    m_disconnectRequest.store(false);
    m_state.store(stateDisconnected);
    m_thisMachineId.store(SSMACHINEID::None);
    m_lastResponseTick.store(0);
    return result;
}

void CSSClient::Disconnect()
{
    std::lock_guard<CCriticalSection> guard(m_clientLock);
    if (m_state.load() != stateConnected) return;
    m_state.store(stateDisconnecting);
    CloseAndJoin();
    m_updateCount.store(0);
    m_thisMachineId.store(SSMACHINEID::None);
    m_state.store(stateDisconnected);
    m_disconnectRequest.store(false);
    m_netTime.store(0);
    m_serverNetTime.store(0);
    m_latency.store(0);
    m_lastResponseTick.store(0);
}

// ---- the receive thread -----------------------------------------------------------

DWORD CSSClient::RecvThreadProc(void* self)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    static_cast<CSSClient*>(self)->RecvLoop();
    return 0;
}

void CSSClient::RecvLoop()
{
    try {
        const bool withDatagram = m_receiver.GetUDPSocket() != INVALID_SOCKET;
        for (;;) {
            bool streamReady = true;
            bool datagramReady = false;
            // Inside a message the rest may take no longer than a reply would.
            const DWORD waitMs = m_receiver.InsideStreamMessage() ? RpcReplyTimeOut : INFINITE;
            if (withDatagram || waitMs != INFINITE) {
                const int ready = platform::SockWaitReadableWithin(m_receiver.GetTCPSocket(), m_receiver.GetUDPSocket(),
                                                                   waitMs, streamReady, datagramReady);
                if (ready < 0) continue;
                if (ready == 0) {
                    KWWarning("the server stopped in the middle of a message for %u ms", static_cast<unsigned>(waitMs));
                    m_stalledMidMessage.store(true);
                    break;
                }
            }
            if (streamReady) {
                const int n = m_receiver.ReceiveStream();
                if (n <= 0) break; // closed by the server, or the socket failed
                // Every message the receive completed, before the socket is read again.
                CNetIOReceiver::Intake intake;
                while ((intake = m_receiver.FeedStream()) == CNetIOReceiver::Intake::complete) {
                    CSSPacket& message = m_receiver.StreamPacket();
                    NoteReceived();
                    m_socket.CountReceived(static_cast<DWORD>(message.GetSize()));
                    Dispatch(message, SOCKTYPE_STREAM);
                    m_receiver.ResetStream();
                }
                if (intake == CNetIOReceiver::Intake::refused) break;
            }
            if (datagramReady) {
                const int n = m_receiver.ReceiveDatagram();
                if (n < 0) break;
                if (m_receiver.TakeDatagram(n)) {
                    CSSPacket& message = m_receiver.DatagramPacket();
                    NoteReceived();
                    m_socket.CountReceived(static_cast<DWORD>(message.GetSize()));
                    Dispatch(message, SOCKTYPE_DATAGRAM);
                }
            }
        }
    } catch (const std::exception& e) {
        // No window may be opened from this thread: the failure goes to the warnings.
        KWWarning("receive thread ended: %s", e.what());
    }
    // In this order: a call registered after the cancel finds the flag set.
    m_recvEnded.store(true);
    m_disconnectRequest.store(true);
    RpcCancelAllBlockedCall();
}

void CSSClient::NoteReceived()
{
    // 0 means "nothing received yet".
    const DWORD now = GetTickCount();
    m_lastResponseTick.store(now ? now : 1);
}

void CSSClient::Dispatch(CSSPacket& message, DWORD sockType)
{
    if (ProcessReplyOrNestedRequest(m_thisMachineId.load(), m_serverMachineId.load(), message, sockType)) return;
    message.Rewind();
    message.ResetVirgin();
    const size_t bytes = static_cast<size_t>(message.GetSize());
    if (!WaitForQueueRoom(bytes)) return;
    {
        std::lock_guard<CCriticalSection> q(m_queueLock);
        m_queue.push_back(QueueEntry{message, sockType});
        m_queueBytes += bytes;
    }
    m_queueEvent.SetEvent();
    // The main loop runs the queue: one waiting with nothing to draw runs it now.
    platform::WakeLoop();
}

bool CSSClient::WaitForQueueRoom(size_t bytes)
{
    for (;;) {
        if (m_closing.load()) return false;
        {
            std::lock_guard<CCriticalSection> q(m_queueLock);
            // An empty queue takes any message, so one larger than the byte bound
            // still gets through.
            if (m_queue.empty() || (m_queue.size() < m_queueMaxMessages && m_queueBytes + bytes <= m_queueMaxBytes))
                return true;
        }
        // The main thread sets the event whenever it takes messages out; the time
        // limit only guards against a missed wake-up.
        m_queueRoomEvent.Lock(100);
    }
}

// ---- the main thread's side ---------------------------------------------------------

void CSSClient::ProcessQueuedMessages(DWORD budgetMs)
{
    std::lock_guard<CCriticalSection> guard(m_clientLock);
    // Only what is queued now: a server sending without a pause would otherwise keep
    // the caller here for as long as it likes.
    size_t left = 0;
    {
        std::lock_guard<CCriticalSection> q(m_queueLock);
        left = m_queue.size();
    }
    const DWORD start = GetTickCount();
    for (bool first = true; left > 0; --left, first = false) {
        if (platform::QuitRequested()) return;
        if (!first && budgetMs != INFINITE && GetTickCount() - start >= budgetMs) return;
        QueueEntry entry;
        {
            std::lock_guard<CCriticalSection> q(m_queueLock);
            if (m_queue.empty()) return;
            entry = std::move(m_queue.front());
            m_queue.pop_front();
            m_queueBytes -= static_cast<size_t>(entry.packet.GetSize());
        }
        m_queueRoomEvent.SetEvent();
        const SSMACHINEID self = m_thisMachineId.load();
        if (self == SSMACHINEID::None) continue;
        entry.packet.Rewind();
        if (!CRPCClientRuntime::ProcessRequest(m_serverMachineId.load(), self, entry.packet, entry.sockType)) {
            entry.packet.Rewind();
            ProcessOtherPacket(self, entry.packet, entry.sockType);
        }
    }
}

void CSSClient::UpdateFrame(DWORD elapsedMs)
{
    std::lock_guard<CCriticalSection> guard(m_clientLock);
    if (m_state.load() == stateConnected) {
        if (m_disconnectRequest.exchange(false)) Disconnect();
        if (m_netTime.load() != 0) m_netTime.fetch_add(elapsedMs);
    }
    m_updateCount.fetch_add(1);
}

int CSSClient::CancelRequest(CRpcCancelRequestSet&, int) { return 0; }

void CSSClient::FitSendFlag(DWORD* mode) const
{
    if (!m_socket.IsEmpty() && m_socket.IsTCPOnly()) *mode = (*mode & ~2u) | 1u;
}

bool CSSClient::SendPacket(SSMACHINEID, const SSMACHINEID*, DWORD, WSABUF* buffers, int bufferCount, DWORD sendMode)
{
    std::lock_guard<CCriticalSection> guard(m_clientLock);
    if (m_recvEnded.load()) {
        WSASetLastError(WSAENOTCONN);
        return false;
    }
    return m_socket.Send(buffers, bufferCount, sendMode);
}

bool CSSClient::SendPacket(SSMACHINEID, SSMACHINEID, WSABUF* buffers, int bufferCount, DWORD sendMode)
{
    std::lock_guard<CCriticalSection> guard(m_clientLock);
    if (m_recvEnded.load()) {
        WSASetLastError(WSAENOTCONN);
        return false;
    }
    return m_socket.Send(buffers, bufferCount, sendMode);
}

bool CSSClient::Send(BYTE* data, int length, DWORD mode) { return m_socket.Send(data, length, mode); }

LONG CSSClient::GetState()
{
    std::lock_guard<CCriticalSection> guard(m_clientLock);
    return m_state.load();
}

SSMACHINEID CSSClient::GetThisMachineId()
{
    std::lock_guard<CCriticalSection> guard(m_clientLock);
    return m_thisMachineId.load();
}

SSMACHINEID CSSClient::GetServerMachineId()
{
    std::lock_guard<CCriticalSection> guard(m_clientLock);
    return m_serverMachineId.load();
}

int CSSClient::GetRecvQueueAmount()
{
    std::lock_guard<CCriticalSection> q(m_queueLock);
    return static_cast<int>(m_queue.size());
}

size_t CSSClient::GetRecvQueueBytes()
{
    std::lock_guard<CCriticalSection> q(m_queueLock);
    return m_queueBytes;
}

void CSSClient::SetRecvQueueLimits(size_t maxMessages, size_t maxBytes)
{
    std::lock_guard<CCriticalSection> q(m_queueLock);
    if (maxMessages) m_queueMaxMessages = maxMessages;
    if (maxBytes) m_queueMaxBytes = maxBytes;
}

CString CSSClient::GetServerAddr() const
{
    CString address;
    unsigned port = 0;
    if (!m_socket.GetPeerName(address, port)) return CString();
    return address;
}

bool CSSClient::NoResponseFromServer() const
{
    const DWORD last = m_lastResponseTick.load();
    return last != 0 && GetTickCount() - last > 30000000u;
}
