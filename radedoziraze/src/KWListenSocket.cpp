/*
 * Accepts TCP connections and runs the opening handshake for each on a thread of its own, so a
 * slow client doesn't hold up the others. Listen starts the accept thread, which starts one set-up
 * thread per connection; that thread calls OnAccepted once the handshake succeeds. The accepted
 * socket waits in thread-local slots, so AttachAccepted has to be called on the same thread before
 * OnAccepted returns. The count m_inSetup, guarded by m_lock, drives the event that Stop waits on.
 */
#include "radedoziraze/KWListenSocket.h"

#include <cstring>
#include <mutex>

#include "radedoziraze/KWDebug.h"

namespace {

thread_local SOCKET t_acceptedStream = INVALID_SOCKET;
thread_local SOCKET t_acceptedDatagram = INVALID_SOCKET;

// Allocated by the accept thread and deleted by the set-up thread, or by the accept thread if no
// thread could be started.
struct SetupArgs {
    CKWListenSocket* owner = nullptr;
    SOCKET socket = INVALID_SOCKET;
};

} // namespace

CKWListenSocket::CKWListenSocket() = default;

CKWListenSocket::~CKWListenSocket() { Stop(); }

bool CKWListenSocket::Listen(unsigned port) { return Listen(port, CKWSocket::GetHostName().c_str()); }

bool CKWListenSocket::Listen(unsigned port, const char* address)
{
    if (m_listening.load()) return false;
    const SOCKET s = platform::SockCreate(SOCK_STREAM);
    if (s == INVALID_SOCKET) return false;
    platform::SockSetOption(s, SO_REUSEADDR, 1);
    m_listen.store(s);
    // Set before the thread exists, because AcceptProc tests the flag at once and would leave if
    // it were still false.
    m_listening.store(true);
    if (!CKWSocket::KWSockBind(s, port, address) || !platform::SockListen(s, 0x7FFFFFFF) ||
        !(m_acceptThread = CreateThread(AcceptProc, this, false, nullptr))) {
        m_listening.store(false);
        platform::SockClose(s);
        m_listen.store(INVALID_SOCKET);
        return false;
    }
    return true;
}

void CKWListenSocket::Stop()
{
    // The exchange lets one caller do the shutdown. A false flag can also mean that the accept
    // thread ended by itself, and then its handle still has to be waited for and closed.
    if (!m_listening.exchange(false)) {
        if (m_acceptThread) {
            WaitForSingleObject(m_acceptThread, INFINITE);
            CloseHandle(m_acceptThread);
            m_acceptThread = nullptr;
        }
        return;
    }
    // Wakes the accept; the accept thread closes the socket when it leaves.
    platform::SockShutdown(m_listen.load());
    m_noSetup.Lock(INFINITE);
    if (m_acceptThread) {
        WaitForSingleObject(m_acceptThread, INFINITE);
        CloseHandle(m_acceptThread);
        m_acceptThread = nullptr;
    }
}

bool CKWListenSocket::GetSockName(sockaddr* address, int* length) const
{
    // *length must hold at least the size of sockaddr_in on entry, and is set to that size on
    // success.
    sockaddr_in a{};
    if (!address || !length || *length < static_cast<int>(sizeof a) || !platform::SockName(m_listen.load(), &a))
        return false;
    std::memcpy(address, &a, sizeof a);
    *length = sizeof a;
    return true;
}

bool CKWListenSocket::GetSockName(CString& address, unsigned& port) const
{
    sockaddr_in a{};
    if (!platform::SockName(m_listen.load(), &a)) return false;
    address = Dump(a);
    port = ntohs(a.sin_port);
    return true;
}

void CKWListenSocket::AttachAccepted(CKWSocket* socket)
{
    socket->AttachSockets(t_acceptedStream, t_acceptedDatagram);
    // The slots are emptied because the socket object now holds the handles; otherwise
    // CloseAccepted would close them under it.
    t_acceptedStream = INVALID_SOCKET;
    t_acceptedDatagram = INVALID_SOCKET;
}

bool CKWListenSocket::CloseAccepted()
{
    if (t_acceptedStream != INVALID_SOCKET) platform::SockClose(t_acceptedStream);
    if (t_acceptedDatagram != INVALID_SOCKET) platform::SockClose(t_acceptedDatagram);
    t_acceptedStream = INVALID_SOCKET;
    t_acceptedDatagram = INVALID_SOCKET;
    return true;
}

DWORD CKWListenSocket::AcceptProc(void* p)
{
    auto* self = static_cast<CKWListenSocket*>(p);
    while (self->m_listening.load()) {
        const SOCKET s = platform::SockAccept(self->m_listen.load(), nullptr);
        // Any accept failure ends the loop, including the one that Stop causes by shutting the
        // socket down.
        if (s == INVALID_SOCKET) break;
        {
            std::lock_guard<CCriticalSection> guard(self->m_lock);
            // Counted here and not in SetupProc, so a thread that was created but hasn't run yet
            // is included. The event changes only at the edges: a count of 0, 1, 2, 1, 0 gives one
            // reset and one set.
            if (self->m_inSetup++ == 0) self->m_noSetup.ResetEvent();
        }
        auto* args = new SetupArgs{self, s};
        HANDLE t = CreateThread(SetupProc, args, false, nullptr);
        if (t) {
            // Drops the handle only; the thread runs on and reports its end through m_inSetup.
            CloseHandle(t);
        } else {
            platform::SockClose(s);
            delete args;
            std::lock_guard<CCriticalSection> guard(self->m_lock);
            if (--self->m_inSetup == 0) self->m_noSetup.SetEvent();
        }
    }
    self->m_listening.store(false);
    platform::SockClose(self->m_listen.exchange(INVALID_SOCKET));
    return 0;
}

DWORD CKWListenSocket::SetupProc(void* p)
{
    auto* args = static_cast<SetupArgs*>(p);
    CKWListenSocket* self = args->owner;
    const SOCKET s = args->socket;
    delete args;
    self->SetUp(s);
    std::lock_guard<CCriticalSection> guard(self->m_lock);
    if (--self->m_inSetup == 0) self->m_noSetup.SetEvent();
    return 0;
}

void CKWListenSocket::SetUp(SOCKET s)
{
    platform::SockSetOption(s, SO_KEEPALIVE, 1);
    const int handshakeMs = static_cast<int>(kwframe::HandshakeTimeOutMs());
    BYTE request[8] = {};
    BYTE confirm[12] = {};
    DWORD option = 0;
    // The order of the terms is the protocol: time-outs first, then the 8-byte request with its
    // option in bytes 4 to 7, then the 12-byte confirm, which is sent back as the answer Connect
    // waits for. The first failing term skips the rest.
    const bool ok = CKWSocket::SetSendTimeOut(s, handshakeMs) == 0 && CKWSocket::SetRecvTimeOut(s, handshakeMs) == 0 &&
                    KWRecvSp(s, request, 8, nullptr) && request[0] == kwframe::kConnectRequest &&
                    (std::memcpy(&option, request + 4, 4), option <= 2) && KWRecvSp(s, confirm, 12, nullptr) &&
                    confirm[0] == kwframe::kConnectConfirm && confirm[9] != 0 && KWSendSp(s, confirm, 12, nullptr);
    if (!ok) {
        platform::SockClose(s);
        return;
    }
    t_acceptedStream = s;
    t_acceptedDatagram = INVALID_SOCKET;
    CKWSocket::SetSendTimeOut(s, 0);
    CKWSocket::SetRecvTimeOut(s, 0);
    // A send time-out would cut a frame in the middle and break the stream, so a
    // slow client is left to the stream's own flow control.
    CKWSocket::SetSendBuffer(s, 65536);
    platform::SockSetNoDelay(s, true);
    try {
        OnAccepted();
    } catch (const std::exception& e) {
        // One connection's failure must not end the server: report it and go on.
        WarningEvent("KWListenSocket", 225);
        KWWarning("connection set-up failed: %s", e.what());
    }
    // Closes whatever OnAccepted did not attach, also after an exception. After AttachAccepted the
    // slots are empty and this does nothing.
    CloseAccepted();
}
