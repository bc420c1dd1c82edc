// The engine's transport end point: a stream socket and an optional datagram
// socket over which messages travel as frames of a 4-byte header and a body, the
// connect handshake of the protocol, timing statistics, and socket helpers.
//
// Frame: byte 0 type, byte 1 unset, bytes 2..3 body length (little-endian), body.
//   type 0  connect request, 8 bytes, bytes 4..7 the connect option
//   type 3  connect confirmation, 12 bytes, byte 8 = has datagram socket, byte 9 = 1
//   type 4  acknowledged transfer, 12-byte header (bytes 4..7 id) + data
//   type 5  acknowledgement, 8 bytes, bytes 4..7 the id
//   type 6  data frame, body of 1..20000 bytes on sending
#pragma once

#include <atomic>

#include "platform/CString.h"
#include "platform/Socket.h"
#include "platform/Sync.h"
#include "platform/SyncObjects.h"
#include "radedoziraze/KWException.h"

class CSSPacket;

enum SOCKTYPE : DWORD { SOCKTYPE_STREAM = 0, SOCKTYPE_DATAGRAM = 1, SOCKTYPE_NONE = 2 };
enum CONNECT_OPTION : DWORD { CONNECT_OPTION_0 = 0, CONNECT_OPTION_1 = 1, CONNECT_OPTION_2 = 2 };

DWORD SockTypeToFlags(SOCKTYPE type);
SOCKTYPE FlagsToSockType(DWORD flags);

namespace kwframe {
inline constexpr BYTE kConnectRequest = 0;
inline constexpr BYTE kConnectConfirm = 3;
inline constexpr BYTE kGuaranteed = 4;
inline constexpr BYTE kAck = 5;
inline constexpr BYTE kData = 6;
inline constexpr int kHeaderBytes = 4;
inline constexpr int kMaxSendBody = 20000;
inline constexpr int kMaxGatherBuffers = 10000;
inline constexpr DWORD kHandshakeTimeOutMs = 500;
// The handshake's time-out in force on both sides: kHandshakeTimeOutMs. A test whose
// server runs on a loaded machine sets a longer bound, since there a server thread
// that is not run for half a second is not a server that does not answer.
DWORD HandshakeTimeOutMs();
void SetHandshakeTimeOutMs(DWORD milliseconds);

// Header bytes of a frame.
inline void WriteHeader(BYTE out[4], BYTE type, WORD length)
{
    out[0] = type;
    out[1] = 0;
    out[2] = static_cast<BYTE>(length & 0xFF);
    out[3] = static_cast<BYTE>(length >> 8);
}
inline WORD HeaderLength(const BYTE header[4]) { return static_cast<WORD>(header[2] | (header[3] << 8)); }
} // namespace kwframe

class CKWSocket {
public:
    CKWSocket();
    virtual ~CKWSocket();
    CKWSocket(const CKWSocket&) = delete;
    CKWSocket& operator=(const CKWSocket&) = delete;

    // ---- set-up and names --------------------------------------------------------
    static bool StartUp(DWORD unused = 0);
    static void CleanUp();
    static bool KWSockBind(SOCKET s, unsigned port, const char* address);
    static CString GetHostName();
    static int GetSockName(SOCKET s, sockaddr_in* address);
    static int GetPeerName(SOCKET s, sockaddr_in* address);
    bool GetPeerName(CString& address, unsigned& port) const;
    bool GetTCPSockName(sockaddr_in* address) const;
    bool GetTCPSockName(CString& address, unsigned& port) const;
    bool GetUDPSockName(sockaddr_in* address) const;
    bool GetUDPSockName(CString& address, unsigned& port) const;
    static int SetSendBuffer(SOCKET s, int bytes);
    static int SetRecvBuffer(SOCKET s, int bytes);
    static int SetSendTimeOut(SOCKET s, int ms);
    static int SetRecvTimeOut(SOCKET s, int ms);
    static int GetSendBuffer(SOCKET s, int* bytes);
    static int GetRecvBuffer(SOCKET s, int* bytes);
    static int GetSendTimeOut(SOCKET s, int* ms);
    static int GetRecvTimeOut(SOCKET s, int* ms);
    static bool IsDestroyedError(DWORD error);
    // "NAME(code) : description. " for the socket and system errors the engine knows.
    static CString GetErrorString(DWORD error);
    [[noreturn]] static void ThrowException(CKWSocketException::ERRCODE code);
    [[noreturn]] static void ThrowException(DWORD error, const char* text);

    // ---- connection --------------------------------------------------------------
    // Client side of the handshake; on any failure the stream socket is closed.
    bool Connect(const char* host, unsigned port, CONNECT_OPTION option);
    // Forgets and closes both handles (a receive blocked on them wakes with an
    // error), then waits for the service threads that are set.
    void Close();
    void Shutdown();
    bool IsEmpty() const { return m_tcp.load() == INVALID_SOCKET; }
    bool IsTCPOnly() const { return m_udp.load() == INVALID_SOCKET; }
    SOCKET GetTCPSocket() const { return m_tcp.load(); }
    SOCKET GetUDPSocket() const { return m_udp.load(); }
    // Takes over connected handles (the server side of a connection).
    void AttachSockets(SOCKET tcp, SOCKET udp);
    bool GetRecvBuffer(SOCKTYPE type, int& bytes) const;
    void SetServiceThread(int index, HANDLE thread);

    // ---- sending -----------------------------------------------------------------
    // One data frame whose body is the buffers in order; the body must be 1..20000
    // bytes, otherwise nothing is sent (WSAEMSGSIZE through OnSendError).
    bool Send(const WSABUF* buffers, int count, DWORD mode);
    bool Send(const void* data, int length, DWORD mode);
    bool Send(CSSPacket& packet, DWORD mode);

    // ---- receiving (one thread per socket) ---------------------------------------
    // One data frame into the packet: the body length, or 0 with the error set.
    int Receive(SOCKTYPE type, CSSPacket& packet);
    int Receive(SOCKTYPE type, BYTE* buffer, int size);
    // Counts a message received by another reader (the connection's receiver).
    void CountReceived(DWORD bytes);

    // ---- statistics --------------------------------------------------------------
    DWORD GetMinRecvElapsedTick() const { return m_minRecv.load(); }
    DWORD GetMaxRecvElapsedTick() const { return m_maxRecv.load(); }
    DWORD GetCurRecvElapsedTick() const { return m_lastRecv.load(); }
    DWORD GetMinSendElapsedTick() const { return m_minSend.load(); }
    DWORD GetMaxSendElapsedTick() const { return m_maxSend.load(); }
    DWORD GetCurSendElapsedTick() const { return m_lastSend.load(); }
    DWORD GetBytesSent() const { return m_bytesSent.load(); }
    DWORD GetBytesReceived() const { return m_bytesReceived.load(); }
    DWORD GetMessagesSent() const { return m_messagesSent.load(); }
    DWORD GetMessagesReceived() const { return m_messagesReceived.load(); }

    static std::atomic<LONG> m_noofInstances;
    static std::atomic<DWORD> m_totalBytesSent;
    static std::atomic<DWORD> m_totalBytesReceived;
    static std::atomic<DWORD> m_totalMessagesSent;
    static std::atomic<DWORD> m_totalMessagesReceived;
    static std::atomic<DWORD> m_totalMinSendElapsedTick;
    static std::atomic<DWORD> m_totalMaxSendElapsedTick;
    static std::atomic<DWORD> m_totalMinRecvElapsedTick;
    static std::atomic<DWORD> m_totalMaxRecvElapsedTick;
    // When not 0, every send first sleeps this many milliseconds.
    static std::atomic<DWORD> forceLatency;

    // ---- hooks -------------------------------------------------------------------
    virtual bool OnReadError(DWORD error, SOCKTYPE type);
    virtual bool OnSendError(DWORD error, SOCKTYPE type);
    virtual void ProcessWarning(const char* text);
    virtual void ProcessException(const CException& e);
    virtual int CancelSend(DWORD id);
    virtual int CancelSend(bool (*callback)(void*, void*, int, DWORD, DWORD, DWORD), void* data, int flags);
    void Warning(const char* format, ...) RHM_PRINTF(2, 3);

private:
    bool ReadFromStreamUntil(BYTE* buffer, int n);
    void NoteSend(DWORD elapsed, DWORD bytes);
    void NoteRecvTime(DWORD elapsed);

    std::atomic<DWORD> m_minRecv{0xFFFFFFFFu};
    std::atomic<DWORD> m_maxRecv{0};
    std::atomic<DWORD> m_lastRecv{0xFFFFFFFFu};
    std::atomic<DWORD> m_minSend{0xFFFFFFFFu};
    std::atomic<DWORD> m_maxSend{0};
    std::atomic<DWORD> m_lastSend{0xFFFFFFFFu};
    HANDLE m_serviceThreads[2] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
    std::atomic<SOCKET> m_tcp{INVALID_SOCKET};
    std::atomic<SOCKET> m_udp{INVALID_SOCKET};
    bool m_sendLock = true;
    std::atomic<DWORD> m_bytesSent{0};
    std::atomic<DWORD> m_bytesReceived{0};
    std::atomic<DWORD> m_messagesSent{0};
    std::atomic<DWORD> m_messagesReceived{0};
    CCriticalSection m_tcpSendLock;
    CCriticalSection m_udpSendLock;
};

// Send or receive exactly n bytes; false when a call returns 0 or less. The count
// reached is stored when the last argument is not null.
bool KWSendSp(SOCKET s, const void* data, int n, int* sent);
bool KWRecvSp(SOCKET s, void* data, int n, int* received);
CString Dump(const sockaddr_in& address);

// Acknowledged transfers over a connected socket: up to `retries` attempts, each
// waiting up to timeOut ms for its answer.
bool GuaranteedSend(SOCKET s, DWORD id, const void* data, int length, int timeOut, int retries);
bool GuaranteedRecv(SOCKET s, DWORD id, void* data, int length, int timeOut, int retries);
