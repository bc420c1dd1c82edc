// POSIX sockets behind the Winsock calling forms the engine uses. Every failure
// leaves a Winsock error code (errno mapped, see WSAGetLastError) in the calling
// thread's last socket error, so the engine's error tables apply unchanged.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <functional>
#include <string>

#include "platform/Types.h"

using SOCKET = int;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

// One piece of a gather list.
struct WSABUF {
    ULONG len = 0;
    char* buf = nullptr;
};

// The Winsock error codes the engine names.
enum : DWORD {
    WSAEINTR = 10004,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEDESTADDRREQ = 10039,
    WSAEMSGSIZE = 10040,
    WSAEPROTOTYPE = 10041,
    WSAENOPROTOOPT = 10042,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEPFNOSUPPORT = 10046,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSAHOST_NOT_FOUND = 11001,
};

DWORD WSAGetLastError();
void WSASetLastError(DWORD error);

namespace platform {

// The Winsock code for an errno value (WSAEINVAL for values without a match).
DWORD WsaFromErrno(int error);

// Every call below closes on exec, never raises SIGPIPE, and on failure returns
// INVALID_SOCKET / -1 / false with the last socket error set.
SOCKET SockCreate(int type); // SOCK_STREAM or SOCK_DGRAM, IPv4
// Closes the socket; a receive blocked on it in another thread is woken first
// (shutdown before close) so it returns an error instead of hanging.
bool SockClose(SOCKET s);
bool SockShutdown(SOCKET s);
bool SockBind(SOCKET s, const sockaddr_in& address);
bool SockConnect(SOCKET s, const sockaddr_in& address);
bool SockListen(SOCKET s, int backlog);
SOCKET SockAccept(SOCKET s, sockaddr_in* peer);
// Tests make accepts fail as the system can: while a hook is set, each SockAccept first
// asks it for an errno value (ECONNABORTED, EMFILE, ENOMEM ...) and fails with it, as
// if the system had, without taking a waiting connection; 0 accepts for real. Empty
// restores.
using AcceptFaultHook = std::function<int()>;
void SetAcceptFaultHook(AcceptFaultHook hook);
// Bytes moved, 0 at an orderly end, -1 on error (a time-out gives WSAETIMEDOUT).
int SockSend(SOCKET s, const void* data, int n);
// A send that never waits: the bytes the socket took now (0 when it takes none
// without waiting), -1 on error.
int SockSendNow(SOCKET s, const void* data, int n);
int SockRecv(SOCKET s, void* data, int n);
// Gathered send / scattered receive of count pieces.
int SockSendV(SOCKET s, const WSABUF* buffers, int count);
int SockRecvV(SOCKET s, const WSABUF* buffers, int count);
int SockSendTo(SOCKET s, const void* data, int n, const sockaddr_in& to);
int SockRecvFrom(SOCKET s, void* data, int n, sockaddr_in* from);
// Integer options at SOL_SOCKET (SO_SNDBUF, SO_RCVBUF, SO_KEEPALIVE) and the two
// time-outs in milliseconds (SO_SNDTIMEO, SO_RCVTIMEO; 0 = none).
bool SockSetOption(SOCKET s, int option, int value);
bool SockGetOption(SOCKET s, int option, int* value);
bool SockSetNoDelay(SOCKET s, bool on);
// Bytes waiting to be read.
bool SockPending(SOCKET s, int* bytes);
// Waits up to waitMs for the other side to end the connection (or for it to be shut
// down or fail here); true when it has. Bytes the peer sends meanwhile do not end
// the wait: a server can tell that a client it is not reading from has gone.
bool SockWaitHangUp(SOCKET s, DWORD waitMs);
bool SockName(SOCKET s, sockaddr_in* address);
bool SockPeerName(SOCKET s, sockaddr_in* address);
// Dotted text to address; false when it does not parse.
bool ParseDotted(const char* text, in_addr* out);
// The first IPv4 address of a host name; false when the look-up fails.
bool ResolveHost(const char* host, in_addr* out);
// This machine's host name; empty when the system does not tell.
std::string HostName();

// Blocks until the stream socket or the datagram socket has something to read, has
// failed or was closed, and says which. False when the wait was cut short (a signal):
// the caller waits again.
bool SockWaitReadable(SOCKET stream, SOCKET datagram, bool& streamReady, bool& datagramReady);
// The same for at most waitMs (INFINITE: as long as it takes; datagram may be
// INVALID_SOCKET): 1 when one is ready, 0 when the time passed, -1 when a signal cut
// the wait short.
int SockWaitReadableWithin(SOCKET stream, SOCKET datagram, DWORD waitMs, bool& streamReady, bool& datagramReady);

} // namespace platform
