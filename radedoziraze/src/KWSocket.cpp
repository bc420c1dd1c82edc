/*
 * Sends and receives framed messages over a TCP stream and an optional datagram socket, and holds
 * the client's half of the connection handshake. A frame is a 4-byte header with type and length,
 * followed by the body. Connect or AttachSockets supplies the sockets, Send and Receive use them,
 * and Shutdown and Close end them. Traffic counts are kept per object and for the whole process,
 * in atomics that several threads may update. The free functions at the end move exact byte counts
 * and add a simple scheme of acknowledgement and resending.
 */
#include "radedoziraze/KWSocket.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/Clock.h"
#include "radedoziraze/SSPacket.h"

// These statics are shared by all sockets in the process; the members with similar names count for
// one object.
std::atomic<LONG> CKWSocket::m_noofInstances{0};
std::atomic<DWORD> CKWSocket::m_totalBytesSent{0};
std::atomic<DWORD> CKWSocket::m_totalBytesReceived{0};
std::atomic<DWORD> CKWSocket::m_totalMessagesSent{0};
std::atomic<DWORD> CKWSocket::m_totalMessagesReceived{0};
// The minimum starts at the largest DWORD so that the first measured time replaces it; the maximum
// starts at 0 for the same reason.
std::atomic<DWORD> CKWSocket::m_totalMinSendElapsedTick{0xFFFFFFFFu};
std::atomic<DWORD> CKWSocket::m_totalMaxSendElapsedTick{0};
std::atomic<DWORD> CKWSocket::m_totalMinRecvElapsedTick{0xFFFFFFFFu};
std::atomic<DWORD> CKWSocket::m_totalMaxRecvElapsedTick{0};
std::atomic<DWORD> CKWSocket::forceLatency{0};

namespace {
// One value for the whole process, used by Connect and by the listener's SetUp. Each reads it once
// per handshake, so a change affects later handshakes only.
std::atomic<DWORD> g_handshakeTimeOutMs{kwframe::kHandshakeTimeOutMs};
} // namespace

DWORD kwframe::HandshakeTimeOutMs() { return g_handshakeTimeOutMs.load(); }
void kwframe::SetHandshakeTimeOutMs(DWORD milliseconds) { g_handshakeTimeOutMs.store(milliseconds); }

namespace {

void StoreMin(std::atomic<DWORD>& slot, DWORD v)
{
    DWORD cur = slot.load();
    // When another thread changes the slot first, the exchange fails and reloads cur, and the test
    // runs again. With 50 stored and v = 30, a rival write of 20 ends the loop and 20 stays.
    while (v < cur && !slot.compare_exchange_weak(cur, v)) {}
}

void StoreMax(std::atomic<DWORD>& slot, DWORD v)
{
    DWORD cur = slot.load();
    while (v > cur && !slot.compare_exchange_weak(cur, v)) {}
}

int SetAndCheck(SOCKET s, int option, int value)
{
    int back = 0;
    if (!platform::SockSetOption(s, option, value) || !platform::SockGetOption(s, option, &back)) return -1;
    // Success means that the value read back equals the one set. If the system stores a different
    // value, the result is -1 although the option was changed.
    return back == value ? 0 : -1;
}

int GetOption(SOCKET s, int option, int* value) { return platform::SockGetOption(s, option, value) ? 0 : -1; }

bool SendAll(SOCKET s, const void* data, int n) { return KWSendSp(s, data, n, nullptr); }

CString DottedText(const in_addr& a)
{
    // s_addr is in network order, so its bytes in memory are already in reading order on any host:
    // 127, 0, 0, 1.
    const auto* b = reinterpret_cast<const BYTE*>(&a.s_addr);
    CString text;
    text.Format("%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

bool NameText(SOCKET s, bool peer, CString& address, unsigned& port)
{
    sockaddr_in a{};
    // On failure address and port are left as they were.
    if (s == INVALID_SOCKET || !(peer ? platform::SockPeerName(s, &a) : platform::SockName(s, &a))) return false;
    address = DottedText(a.sin_addr);
    port = ntohs(a.sin_port);
    return true;
}

} // namespace

DWORD SockTypeToFlags(SOCKTYPE type)
{
    switch (type) {
    case SOCKTYPE_STREAM: return 1;
    case SOCKTYPE_DATAGRAM: return 2;
    default: return 0;
    }
}

SOCKTYPE FlagsToSockType(DWORD flags)
{
    // The stream bit wins, so flags of 3 give SOCKTYPE_STREAM and the way back through
    // SockTypeToFlags gives 1.
    if (flags & 1) return SOCKTYPE_STREAM;
    if (flags & 2) return SOCKTYPE_DATAGRAM;
    return SOCKTYPE_NONE;
}

CKWSocket::CKWSocket() { m_noofInstances.fetch_add(1); }

CKWSocket::~CKWSocket()
{
    // Subclasses close their sockets; handles still open here are released without
    // waiting so that nothing leaks.
    for (HANDLE& h : m_serviceThreads) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
    m_noofInstances.fetch_sub(1);
}

// ---- set-up and names -------------------------------------------------------------

bool CKWSocket::StartUp(DWORD) { return true; }
void CKWSocket::CleanUp() {}

bool CKWSocket::KWSockBind(SOCKET s, unsigned port, const char* address)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    // A null address binds to all interfaces. Any other must be in dotted form, since host names
    // are not looked up here. Port 0 lets the system pick one.
    if (address) {
        if (!platform::ParseDotted(address, &a.sin_addr)) {
            WSASetLastError(WSAEINVAL);
            return false;
        }
    } else {
        a.sin_addr.s_addr = htonl(INADDR_ANY);
    }
    return platform::SockBind(s, a);
}

CString CKWSocket::GetHostName()
{
    const std::string name = platform::HostName();
    in_addr a{};
    // An empty string is the sign of failure, both for a missing name and for one that doesn't
    // resolve.
    if (name.empty() || !platform::ResolveHost(name.c_str(), &a)) return CString();
    return DottedText(a);
}

int CKWSocket::GetSockName(SOCKET s, sockaddr_in* a) { return platform::SockName(s, a) ? 0 : -1; }
int CKWSocket::GetPeerName(SOCKET s, sockaddr_in* a) { return platform::SockPeerName(s, a) ? 0 : -1; }
bool CKWSocket::GetPeerName(CString& address, unsigned& port) const
{
    return NameText(m_tcp.load(), true, address, port);
}
bool CKWSocket::GetTCPSockName(sockaddr_in* a) const { return platform::SockName(m_tcp.load(), a); }
bool CKWSocket::GetTCPSockName(CString& address, unsigned& port) const
{
    return NameText(m_tcp.load(), false, address, port);
}
bool CKWSocket::GetUDPSockName(sockaddr_in* a) const { return platform::SockName(m_udp.load(), a); }
bool CKWSocket::GetUDPSockName(CString& address, unsigned& port) const
{
    return NameText(m_udp.load(), false, address, port);
}

int CKWSocket::SetSendBuffer(SOCKET s, int bytes) { return SetAndCheck(s, SO_SNDBUF, bytes); }
int CKWSocket::SetRecvBuffer(SOCKET s, int bytes) { return SetAndCheck(s, SO_RCVBUF, bytes); }
int CKWSocket::SetSendTimeOut(SOCKET s, int ms) { return SetAndCheck(s, SO_SNDTIMEO, ms); }
int CKWSocket::SetRecvTimeOut(SOCKET s, int ms) { return SetAndCheck(s, SO_RCVTIMEO, ms); }
int CKWSocket::GetSendBuffer(SOCKET s, int* v) { return GetOption(s, SO_SNDBUF, v); }
int CKWSocket::GetRecvBuffer(SOCKET s, int* v) { return GetOption(s, SO_RCVBUF, v); }
int CKWSocket::GetSendTimeOut(SOCKET s, int* v) { return GetOption(s, SO_SNDTIMEO, v); }
int CKWSocket::GetRecvTimeOut(SOCKET s, int* v) { return GetOption(s, SO_RCVTIMEO, v); }

// ---- connection ---------------------------------------------------------------------

bool CKWSocket::Connect(const char* host, unsigned port, CONNECT_OPTION option)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    // The dotted form is tried first, so a numeric address needs no name lookup.
    if (!platform::ParseDotted(host, &a.sin_addr) && !platform::ResolveHost(host, &a.sin_addr)) return false;

    SOCKET s = platform::SockCreate(SOCK_STREAM);
    if (s == INVALID_SOCKET) return false;
    auto fail = [&] {
        // Saved before the close, which may set an error of its own, and put back so that the
        // caller sees the real cause.
        const DWORD error = WSAGetLastError();
        platform::SockClose(s);
        m_tcp.store(INVALID_SOCKET);
        WSASetLastError(error);
        return false;
    };
    platform::SockSetOption(s, SO_KEEPALIVE, 1);
    if (!KWSockBind(s, 0, nullptr)) return fail();
    const int handshakeMs = static_cast<int>(kwframe::HandshakeTimeOutMs());
    // Set before connecting, so that a silent server can't block the handshake without end. They
    // are cleared again once it is done.
    if (SetSendTimeOut(s, handshakeMs) != 0 || SetRecvTimeOut(s, handshakeMs) != 0) return fail();
    if (!platform::SockConnect(s, a)) return fail();

    BYTE request[8] = {};
    kwframe::WriteHeader(request, kwframe::kConnectRequest, 8);
    // Widened to a DWORD because the listener reads four bytes at offset 4 and refuses values
    // above 2.
    const DWORD opt = option;
    std::memcpy(request + 4, &opt, 4);
    if (!SendAll(s, request, 8)) return fail();

    m_udp.store(INVALID_SOCKET);
    BYTE confirm[12] = {};
    kwframe::WriteHeader(confirm, kwframe::kConnectConfirm, 0);
    confirm[8] = 0; // no datagram socket
    // Byte 9 must be non-zero: the listener drops the connection otherwise, and the same test is
    // applied to its answer below.
    confirm[9] = 1;
    if (!SendAll(s, confirm, 12)) return fail();

    BYTE echo[12] = {};
    // The listener sends the confirm back only after accepting both frames, so its arrival shows
    // that the request was taken.
    if (!KWRecvSp(s, echo, 12, nullptr)) return fail();
    if (echo[0] != kwframe::kConnectConfirm || echo[9] == 0) {
        WSASetLastError(WSAEPROTOTYPE);
        return fail();
    }
    if (SetSendTimeOut(s, 0) != 0 || SetRecvTimeOut(s, 0) != 0) return fail();
    // Small request frames must not wait for the stream's coalescing.
    platform::SockSetNoDelay(s, true);
    // Stored last, so that no other thread can send a frame into the middle of the handshake.
    m_tcp.store(s);
    return true;
}

void CKWSocket::AttachSockets(SOCKET tcp, SOCKET udp)
{
    // Old handles are overwritten, not closed, so the object should hold no open sockets at this
    // point. Close releases the new ones.
    m_tcp.store(tcp);
    m_udp.store(udp);
}

void CKWSocket::SetServiceThread(int index, HANDLE thread)
{
    // An index other than 0 or 1 is ignored. A stored handle belongs to this object, which closes
    // it in Close or in the destructor.
    if (index >= 0 && index < 2) m_serviceThreads[index] = thread;
}

void CKWSocket::Close()
{
    // The exchange makes each socket be closed once, even if two threads call Close together. A
    // service thread must not call this itself: the endless wait below would then be for its own
    // end.
    const SOCKET tcp = m_tcp.exchange(INVALID_SOCKET);
    const SOCKET udp = m_udp.exchange(INVALID_SOCKET);
    if (tcp != INVALID_SOCKET) platform::SockClose(tcp);
    if (udp != INVALID_SOCKET) platform::SockClose(udp);
    HANDLE set[2];
    DWORD n = 0;
    for (HANDLE h : m_serviceThreads) {
        if (h != INVALID_HANDLE_VALUE) set[n++] = h;
    }
    // Waiting for each in turn is waiting for all of them.
    for (DWORD i = 0; i < n; ++i) WaitForSingleObject(set[i], INFINITE);
    for (HANDLE& h : m_serviceThreads) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
}

// Ends traffic but keeps the handles stored, so Close is still needed to release them.
void CKWSocket::Shutdown()
{
    const SOCKET tcp = m_tcp.load();
    const SOCKET udp = m_udp.load();
    if (tcp != INVALID_SOCKET) platform::SockShutdown(tcp);
    if (udp != INVALID_SOCKET) {
        platform::SockShutdown(udp);
        sockaddr_in none{};
        // Connecting a datagram socket to an AF_UNSPEC address dissolves its link to the peer.
        none.sin_family = AF_UNSPEC;
        platform::SockConnect(udp, none);
    }
}

bool CKWSocket::GetRecvBuffer(SOCKTYPE type, int& bytes) const
{
    // Unlike the overload that reads the buffer size option, this one reports the bytes waiting to
    // be read. Types other than the stream succeed with 0.
    bytes = 0;
    if (type != SOCKTYPE_STREAM) return true;
    return platform::SockPending(m_tcp.load(), &bytes);
}

// ---- sending ------------------------------------------------------------------------

void CKWSocket::NoteSend(DWORD elapsed, DWORD bytes)
{
    m_lastSend.store(elapsed);
    StoreMin(m_minSend, elapsed);
    StoreMax(m_maxSend, elapsed);
    StoreMin(m_totalMinSendElapsedTick, elapsed);
    StoreMax(m_totalMaxSendElapsedTick, elapsed);
    // Send passes the body plus the 4-byte header, while CountReceived gets the body alone. A
    // 10-byte message thus counts as 14 sent and 10 received.
    m_bytesSent.fetch_add(bytes);
    m_messagesSent.fetch_add(1);
    m_totalBytesSent.fetch_add(bytes);
    m_totalMessagesSent.fetch_add(1);
}

bool CKWSocket::Send(const WSABUF* buffers, int count, DWORD mode)
{
    // Without a datagram socket the requested mode is overridden and the message goes over the
    // stream.
    if (IsTCPOnly()) mode = 1;
    const DWORD start = timeGetTime();
    // The delay lies after the start time, so it shows up in the send statistics.
    if (const DWORD latency = forceLatency.load()) Sleep(latency);

    long long total = 0;
    if (count < 0 || count > kwframe::kMaxGatherBuffers || (count > 0 && !buffers)) {
        // Bad arguments get a total of -1 and so share the size error below with empty and
        // oversized messages. The sum is 64-bit, so large lengths can't wrap round to a valid one.
        total = -1;
    } else {
        for (int i = 0; i < count; ++i) total += buffers[i].len;
    }
    const SOCKTYPE side = mode == 2 ? SOCKTYPE_DATAGRAM : SOCKTYPE_STREAM;
    if (total < 1 || total > kwframe::kMaxSendBody) {
        WSASetLastError(WSAEMSGSIZE);
        OnSendError(WSAEMSGSIZE, side);
        return false;
    }
    BYTE header[4];
    kwframe::WriteHeader(header, kwframe::kData, static_cast<WORD>(total));

    if (mode == 1) {
        const SOCKET s = m_tcp.load();
        bool ok = true;
        {
            std::unique_lock<CCriticalSection> lock(m_tcpSendLock, std::defer_lock);
            // Held for the whole loop, because a frame may take several calls and another thread's
            // bytes in between would break the framing. If m_sendLock is off, the callers must
            // keep their sends apart themselves.
            if (m_sendLock) lock.lock();
            // The header and the first buffers go out in one gathered call; what the
            // stream did not take is sent on in order.
            WSABUF pieces[64];
            int done = 0; // buffers fully sent
            ULONG firstOffset = 0;
            bool headerDone = false;
            ULONG headerOffset = 0;
            // Each pass offers what is left and then advances by what was taken. With buffers of
            // 10 and 20 bytes and a first result of 9, the header takes 4 and firstOffset becomes
            // 5; the next pass offers 5 and 20 bytes.
            while (ok && (!headerDone || done < count)) {
                int n = 0;
                if (!headerDone) pieces[n++] = {4 - headerOffset, reinterpret_cast<char*>(header) + headerOffset};
                // One call takes at most 64 pieces. While the header is pending it uses one of
                // them, which leaves 63 for buffers; the rest follow in later passes.
                for (int i = done; i < count && n < 64; ++i) {
                    const ULONG off = i == done ? firstOffset : 0;
                    if (buffers[i].len - off == 0) continue;
                    pieces[n++] = {buffers[i].len - off, buffers[i].buf + off};
                }
                // Reached when the header is out and only empty buffers remain, which counts as
                // success.
                if (n == 0) break;
                const int r = platform::SockSendV(s, pieces, n);
                if (r <= 0) {
                    ok = false;
                    break;
                }
                ULONG left = static_cast<ULONG>(r);
                if (!headerDone) {
                    // Even the header can be split: if 3 bytes were taken, the next pass starts
                    // with its last byte.
                    const ULONG take = std::min(left, 4 - headerOffset);
                    headerOffset += take;
                    left -= take;
                    headerDone = headerOffset == 4;
                }
                while (left > 0 && done < count) {
                    const ULONG rest = buffers[done].len - firstOffset;
                    if (left >= rest) {
                        left -= rest;
                        ++done;
                        firstOffset = 0;
                    } else {
                        firstOffset += left;
                        left = 0;
                    }
                }
                // Steps over buffers that are empty or fully sent, so that done reaches count and
                // the outer loop can end.
                while (done < count && buffers[done].len == firstOffset) {
                    ++done;
                    firstOffset = 0;
                }
            }
        }
        if (!ok) {
            OnSendError(WSAGetLastError(), SOCKTYPE_STREAM);
            return false;
        }
    } else if (mode == 2) {
        // A datagram must leave in one call, so all pieces need a place at once and the count is
        // limited to 1024 plus the header.
        WSABUF pieces[1 + 1024];
        if (count > 1024) {
            WSASetLastError(WSAEMSGSIZE);
            OnSendError(WSAEMSGSIZE, SOCKTYPE_DATAGRAM);
            return false;
        }
        pieces[0] = {4, reinterpret_cast<char*>(header)};
        for (int i = 0; i < count; ++i) pieces[i + 1] = buffers[i];
        int r = 0;
        {
            std::unique_lock<CCriticalSection> lock(m_udpSendLock, std::defer_lock);
            if (m_sendLock) lock.lock();
            r = platform::SockSendV(m_udp.load(), pieces, count + 1);
        }
        // A partial send is a failure here, since the rest can't follow in a second datagram.
        if (r != total + 4) {
            OnSendError(WSAGetLastError(), SOCKTYPE_DATAGRAM);
            return false;
        }
    } else {
        // An unknown mode fails without a call to OnSendError.
        return false;
    }
    NoteSend(timeGetTime() - start, static_cast<DWORD>(total + 4));
    return true;
}

bool CKWSocket::Send(const void* data, int length, DWORD mode)
{
    // A negative length becomes 0 and is then refused as an empty message. The cast is needed
    // because WSABUF has no const pointer.
    WSABUF b{static_cast<ULONG>(length < 0 ? 0 : length), static_cast<char*>(const_cast<void*>(data))};
    return Send(&b, 1, mode);
}

bool CKWSocket::Send(CSSPacket& packet, DWORD mode) { return Send(packet.GetBuffer(), packet.GetSize(), mode); }

// ---- receiving ----------------------------------------------------------------------

void CKWSocket::NoteRecvTime(DWORD elapsed)
{
    m_lastRecv.store(elapsed);
    StoreMin(m_minRecv, elapsed);
    StoreMax(m_maxRecv, elapsed);
    StoreMin(m_totalMinRecvElapsedTick, elapsed);
    StoreMax(m_totalMaxRecvElapsedTick, elapsed);
}

void CKWSocket::CountReceived(DWORD bytes)
{
    m_bytesReceived.fetch_add(bytes);
    m_messagesReceived.fetch_add(1);
    m_totalBytesReceived.fetch_add(bytes);
    m_totalMessagesReceived.fetch_add(1);
}

bool CKWSocket::ReadFromStreamUntil(BYTE* buffer, int n)
{
    const SOCKET s = m_tcp.load();
    int got = 0;
    while (got < n) {
        const DWORD start = timeGetTime();
        const int r = platform::SockRecv(s, buffer + got, n - got);
        // Timed per receive call, including the wait for the peer, so one message usually adds a
        // time for its header and another for its body.
        NoteRecvTime(timeGetTime() - start);
        // Zero means that the peer closed the stream. Bytes already read stay in the buffer, but
        // the caller only learns of the failure.
        if (r <= 0) return false;
        got += r;
    }
    return true;
}

int CKWSocket::Receive(SOCKTYPE type, CSSPacket& packet)
{
    packet.Rewind();
    // Cleared because 0 is returned for a failure and also for a frame with an empty body. An
    // error found afterwards was set during this call.
    WSASetLastError(0);
    if (type == SOCKTYPE_STREAM) {
        if (IsEmpty()) {
            WSASetLastError(WSAEINVAL);
            return 0;
        }
        BYTE header[4];
        if (!ReadFromStreamUntil(header, 4)) return 0;
        const WORD length = kwframe::HeaderLength(header);
        // The packet is sized before the body is read into it. On this error the body stays
        // unread, so the stream no longer stands at the start of a frame.
        if (header[0] != kwframe::kData || !packet.SetSize(length)) {
            WSASetLastError(WSAEPROTOTYPE);
            return 0;
        }
        if (length > 0 && !ReadFromStreamUntil(packet.GetBuffer(), length)) return 0;
        // Switched to loading so that the caller can extract values at once.
        packet.SetMode(CSSPacket::modeLoad);
        CountReceived(length);
        return length;
    }
    if (type == SOCKTYPE_DATAGRAM) {
        if (IsTCPOnly()) {
            WSASetLastError(WSAEINVAL);
            return 0;
        }
        BYTE datagram[4 + kwframe::kMaxSendBody];
        for (;;) {
            const int r = platform::SockRecv(m_udp.load(), datagram, sizeof datagram);
            if (r <= 0) return 0;
            if (r >= 4 && datagram[0] == kwframe::kData) {
                const WORD length = kwframe::HeaderLength(datagram);
                // The datagram's size must match its header exactly: 14 bytes with a length of 10
                // pass, while 12 bytes with that length are skipped and the loop waits for the
                // next one.
                if (r == length + 4 && packet.SetSize(length)) {
                    std::memcpy(packet.GetBuffer(), datagram + 4, length);
                    packet.SetMode(CSSPacket::modeLoad);
                    CountReceived(length);
                    return length;
                }
            }
            // Other mismatches are ignored, but a first byte above 8 ends the call with an error.
            if (r >= 1 && datagram[0] > 8) {
                WSASetLastError(WSAEPROTOTYPE);
                return 0;
            }
        }
    }
    WSASetLastError(WSAEINVAL);
    return 0;
}

int CKWSocket::Receive(SOCKTYPE type, BYTE* buffer, int size)
{
    if (type == SOCKTYPE_STREAM) {
        if (IsEmpty()) {
            WSASetLastError(WSAEINVAL);
            return 0;
        }
        BYTE header[4];
        if (!ReadFromStreamUntil(header, 4)) return 0;
        const WORD length = kwframe::HeaderLength(header);
        // Checked before the body is read, so an oversized frame can't run past the caller's
        // buffer. The body then remains in the stream.
        if (header[0] != kwframe::kData || length > kwframe::kMaxSendBody || length > size || !buffer) {
            WSASetLastError(WSAEPROTOTYPE);
            return 0;
        }
        if (length > 0 && !ReadFromStreamUntil(buffer, length)) return 0;
        CountReceived(length);
        return length;
    }
    if (type == SOCKTYPE_DATAGRAM && !IsTCPOnly()) {
        BYTE datagram[4 + kwframe::kMaxSendBody];
        // Takes exactly one datagram: a mismatch is an error here, where the packet overload would
        // go on waiting.
        const int r = platform::SockRecv(m_udp.load(), datagram, sizeof datagram);
        if (r <= 0) return 0;
        // Below 4 bytes the header is incomplete and the rest of the array unset, so the length is
        // not taken from it.
        const WORD length = r >= 4 ? kwframe::HeaderLength(datagram) : 0;
        if (r < 4 || datagram[0] != kwframe::kData || r != length + 4 || length > size || !buffer) {
            WSASetLastError(WSAEPROTOTYPE);
            return 0;
        }
        std::memcpy(buffer, datagram + 4, length);
        CountReceived(length);
        return length;
    }
    WSASetLastError(WSAEINVAL);
    return 0;
}

// ---- hooks --------------------------------------------------------------------------

bool CKWSocket::OnReadError(DWORD error, SOCKTYPE type)
{
    Warning("'%s' at %s recv thread", GetErrorString(error).c_str(), type != SOCKTYPE_STREAM ? "UDP" : "TCP");
    return false;
}

bool CKWSocket::OnSendError(DWORD error, SOCKTYPE type)
{
    Warning("'%s' at %s synchronous send", GetErrorString(error).c_str(), type != SOCKTYPE_STREAM ? "UDP" : "TCP");
    return false;
}

// In this class the text ends here: what Warning formats for the error hooks above is discarded.
void CKWSocket::ProcessWarning(const char*) {}
void CKWSocket::ProcessException(const CException&) {}
int CKWSocket::CancelSend(DWORD) { return 0; }
int CKWSocket::CancelSend(bool (*)(void*, void*, int, DWORD, DWORD, DWORD), void*, int) { return 0; }

void CKWSocket::Warning(const char* format, ...)
{
    char text[1000];
    va_list args;
    va_start(args, format);
    // Text beyond 999 characters is cut off.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ProcessWarning(text);
}

// ---- free helpers -------------------------------------------------------------------

namespace {

// Repeats step(offset, bytes left) until all n bytes have moved or a step moves none;
// `moved` (when given) tells how many did.
template <typename Step>
bool MoveAll(int n, int* moved, Step step)
{
    int done = 0;
    while (done < n) {
        // For n = 10, a first step of 6 leads to step(6, 4). With n = 0 no step is made and the
        // result is true.
        const int r = step(done, n - done);
        if (r <= 0) {
            // After a failure the caller can still learn how much was moved, for instance 6 of 10.
            if (moved) *moved = done;
            return false;
        }
        done += r;
    }
    if (moved) *moved = done;
    return true;
}

} // namespace

bool KWSendSp(SOCKET s, const void* data, int n, int* sent)
{
    const auto* p = static_cast<const BYTE*>(data);
    return MoveAll(n, sent, [&](int at, int left) { return platform::SockSend(s, p + at, left); });
}

bool KWRecvSp(SOCKET s, void* data, int n, int* received)
{
    auto* p = static_cast<BYTE*>(data);
    return MoveAll(n, received, [&](int at, int left) { return platform::SockRecv(s, p + at, left); });
}

// Gives the address only; the port is not part of the text.
CString Dump(const sockaddr_in& address) { return DottedText(address.sin_addr); }

bool GuaranteedSend(SOCKET s, DWORD id, const void* data, int length, int timeOut, int retries)
{
    // The frame header holds the length in a WORD, which sets the upper limit.
    if (length < 0 || length > 0xFFFF) {
        WSASetLastError(WSAEMSGSIZE);
        return false;
    }
    // The time-out sets the pace of the resends. It stays on the socket after the function
    // returns.
    if (CKWSocket::SetRecvTimeOut(s, timeOut) != 0) return false;
    BYTE header[12] = {};
    kwframe::WriteHeader(header, kwframe::kGuaranteed, static_cast<WORD>(length));
    // The id fills bytes 4 to 7 and is the key that the acknowledgement must repeat; bytes 8 to 11
    // stay zero.
    std::memcpy(header + 4, &id, 4);
    for (int attempt = 0; attempt < retries; ++attempt) {
        WSABUF pieces[2] = {{12, reinterpret_cast<char*>(header)},
                            {static_cast<ULONG>(length), static_cast<char*>(const_cast<void*>(data))}};
        // Every attempt sends the whole message again. An empty body is left out of the gathered
        // call.
        if (platform::SockSendV(s, pieces, length > 0 ? 2 : 1) != 12 + length) return false;
        BYTE ack[8] = {};
        if (!KWRecvSp(s, ack, 8, nullptr)) {
            // Only a time-out leads to another attempt; other receive errors, or a closed peer,
            // end the exchange.
            if (WSAGetLastError() == WSAETIMEDOUT) continue;
            return false;
        }
        DWORD ackId = 0;
        std::memcpy(&ackId, ack + 4, 4);
        // An acknowledgement for another id uses up an attempt, and the message is sent again.
        // With retries of 0 nothing is sent and the result is false.
        if (ack[0] == kwframe::kAck && ackId == id) return true;
    }
    return false;
}

bool GuaranteedRecv(SOCKET s, DWORD id, void* data, int length, int timeOut, int retries)
{
    if (length < 0) return false;
    if (CKWSocket::SetRecvTimeOut(s, timeOut) != 0) return false;
    for (int attempt = 0; attempt < retries; ++attempt) {
        BYTE header[12] = {};
        if (!KWRecvSp(s, header, 12, nullptr)) {
            if (WSAGetLastError() == WSAETIMEDOUT) continue;
            return false;
        }
        const WORD n = kwframe::HeaderLength(header);
        DWORD gotId = 0;
        std::memcpy(&gotId, header + 4, 4);
        // A frame of another type or id, or one too large for the buffer, uses up an attempt and
        // gets no acknowledgement. Its body is not read here.
        if (header[0] != kwframe::kGuaranteed || gotId != id || n > length) continue;
        // n may be smaller than length. The caller isn't told the actual size, so it has to know
        // it or find it in the data.
        if (n > 0 && !KWRecvSp(s, data, n, nullptr)) {
            if (WSAGetLastError() == WSAETIMEDOUT) continue;
            return false;
        }
        BYTE ack[8] = {};
        kwframe::WriteHeader(ack, kwframe::kAck, 8);
        std::memcpy(ack + 4, &id, 4);
        // Sent once, and its result is the function's result. If the acknowledgement is lost, the
        // sender repeats the message, which needs a further call here to be answered.
        return KWSendSp(s, ack, 8, nullptr);
    }
    return false;
}
