/*
 * Gives Winsock-style socket calls on top of the Linux ones, for IPv4. A failing system call has
 * its errno translated to a WSA code and kept per thread, where WSAGetLastError finds it. The
 * transfer calls return a byte count or -1, and many of the others a bool. Several blocking calls
 * start again when a signal interrupts them, so callers do not see EINTR from those.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Success does not clear it, so it means something only right after a call that failed on the same
// thread.
thread_local DWORD t_lastError = 0;

std::mutex g_acceptHookLock;
// Lets SockAccept skip the mutex while no hook is set.
std::atomic<bool> g_acceptHooked{false};
platform::AcceptFaultHook g_acceptHook;

// Call it directly after the failing system call, before anything else can change errno. The -1
// suits functions returning int; those returning bool write SetErrno() == 0, which records the
// error and is false.
int SetErrno()
{
    t_lastError = platform::WsaFromErrno(errno);
    return -1;
}

} // namespace

DWORD WSAGetLastError() { return t_lastError; }
void WSASetLastError(DWORD error) { t_lastError = error; }

namespace platform {

// Several errno values share one code, so the mapping cannot be turned back. EWOULDBLOCK needs no
// case of its own because on Linux it equals EAGAIN. Values not listed become WSAEINVAL.
DWORD WsaFromErrno(int e)
{
    switch (e) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EPROTO: return WSAECONNABORTED; // a connection that failed before it was taken
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAETIMEDOUT; // a blocking socket with a time-out reports it this way
    case EINPROGRESS: return WSAEINPROGRESS;
    case EALREADY: return WSAEALREADY;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case EPIPE:
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

SOCKET SockCreate(int type)
{
    const int s = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (s < 0) return SetErrno();
    return s;
}

// The shutdown comes first because close alone does not wake another thread blocked on the socket.
// Its result is ignored, as it fails on a socket that was never connected.
bool SockClose(SOCKET s)
{
    if (s == INVALID_SOCKET) {
        t_lastError = WSAENOTSOCK;
        return false;
    }
    ::shutdown(s, SHUT_RDWR);
    // Not repeated on failure: Linux has released the descriptor even then, and its number may
    // already belong to another thread's file.
    if (::close(s) != 0) return SetErrno() == 0;
    return true;
}

bool SockShutdown(SOCKET s) { return ::shutdown(s, SHUT_RDWR) == 0 || SetErrno() == 0; }

bool SockWaitHangUp(SOCKET s, DWORD waitMs)
{
    // Only the peer's end is asked for: waiting data would wake poll at once.
    pollfd p{s, POLLRDHUP, 0};
    // poll takes an int and waits forever on a negative one, so larger values are capped at
    // 0x7FFFFFFF ms, about 24.8 days.
    const int wait = waitMs > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(waitMs);
    int ready = 0;
    do ready = ::poll(&p, 1, wait);
    while (ready < 0 && errno == EINTR);
    // A time-out and a failed poll both give false; an error on the socket counts as a hang-up.
    return ready > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool SockBind(SOCKET s, const sockaddr_in& a)
{
    return ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 || SetErrno() == 0;
}

bool SockConnect(SOCKET s, const sockaddr_in& a)
{
    for (;;) {
        if (::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return true;
        if (errno != EINTR) return SetErrno() == 0;
    }
}

bool SockListen(SOCKET s, int backlog) { return ::listen(s, backlog) == 0 || SetErrno() == 0; }

// An empty hook switches the feature off. Flag and hook change under the same lock that SockAccept
// takes before it copies the hook.
void SetAcceptFaultHook(AcceptFaultHook hook)
{
    std::lock_guard<std::mutex> lock(g_acceptHookLock);
    g_acceptHooked.store(static_cast<bool>(hook));
    g_acceptHook = std::move(hook);
}

SOCKET SockAccept(SOCKET s, sockaddr_in* peer)
{
    if (g_acceptHooked.load()) {
        std::unique_lock<std::mutex> lock(g_acceptHookLock);
        // Asked again under the lock, since the hook may have been cleared after the flag was
        // read.
        if (g_acceptHook) {
            const AcceptFaultHook hook = g_acceptHook;
            // The hook runs on a copy without the lock, so it may be slow or call
            // SetAcceptFaultHook itself without a deadlock.
            lock.unlock();
            // A non-zero result is treated as the errno of a failed accept: EMFILE makes the call
            // fail with WSAEMFILE, and s is not touched.
            if (const int fault = hook()) {
                errno = fault;
                return SetErrno();
            }
        }
    }
    sockaddr_in a{};
    socklen_t n = sizeof a;
    for (;;) {
        const int c = ::accept4(s, reinterpret_cast<sockaddr*>(&a), &n, SOCK_CLOEXEC);
        if (c >= 0) {
            if (peer) *peer = a;
            return c;
        }
        if (errno != EINTR) return SetErrno();
    }
}

// May send fewer than n bytes, so the caller has to go on with the rest. MSG_NOSIGNAL turns a
// write to a closed connection into EPIPE, reported as WSAESHUTDOWN, instead of a SIGPIPE that
// would end the process.
int SockSend(SOCKET s, const void* data, int n)
{
    for (;;) {
        const ssize_t r = ::send(s, data, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (r >= 0) return static_cast<int>(r);
        if (errno != EINTR) return SetErrno();
    }
}

// Does not wait for buffer space, even on a blocking socket.
int SockSendNow(SOCKET s, const void* data, int n)
{
    for (;;) {
        const ssize_t r = ::send(s, data, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r >= 0) return static_cast<int>(r);
        // A full send buffer is not an error here: 0 means nothing was taken and the caller can
        // try later.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        if (errno != EINTR) return SetErrno();
    }
}

// On a stream, 0 for a non-zero n means the peer has finished sending. An expired receive time-out
// is -1 with WSAETIMEDOUT.
int SockRecv(SOCKET s, void* data, int n)
{
    for (;;) {
        const ssize_t r = ::recv(s, data, static_cast<size_t>(n), 0);
        if (r >= 0) return static_cast<int>(r);
        if (errno != EINTR) return SetErrno();
    }
}

namespace {

// The number of buffers Linux accepts in one message.
constexpr int kMaxIov = 1024;

// Gathers or scatters through the buffers with io (sendmsg or recvmsg, given the
// message), again while a signal interrupts it.
template <typename Io>
int TransferV(const WSABUF* buffers, int count, Io io)
{
    // Refused before the fixed array on the stack is filled, which a larger count would overrun.
    if (count <= 0 || count > kMaxIov) {
        t_lastError = WSAEINVAL;
        return -1;
    }
    iovec iov[kMaxIov];
    for (int i = 0; i < count; ++i) iov[i] = {buffers[i].buf, buffers[i].len};
    msghdr m{};
    m.msg_iov = iov;
    m.msg_iovlen = static_cast<size_t>(count);
    for (;;) {
        const ssize_t r = io(m);
        // The total over all buffers, which can end in the middle of one of them.
        if (r >= 0) return static_cast<int>(r);
        if (errno != EINTR) return SetErrno();
    }
}

} // namespace

int SockSendV(SOCKET s, const WSABUF* buffers, int count)
{
    return TransferV(buffers, count, [s](const msghdr& m) { return ::sendmsg(s, &m, MSG_NOSIGNAL); });
}

int SockRecvV(SOCKET s, const WSABUF* buffers, int count)
{
    return TransferV(buffers, count, [s](msghdr& m) { return ::recvmsg(s, &m, 0); });
}

// One call sends one datagram, so there is no remainder to send as on a stream.
int SockSendTo(SOCKET s, const void* data, int n, const sockaddr_in& to)
{
    const ssize_t r =
        ::sendto(s, data, static_cast<size_t>(n), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return r >= 0 ? static_cast<int>(r) : SetErrno();
}

int SockRecvFrom(SOCKET s, void* data, int n, sockaddr_in* from)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    const ssize_t r = ::recvfrom(s, data, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&a), &len);
    if (r < 0) return SetErrno();
    if (from) *from = a;
    return static_cast<int>(r);
}

// Time-outs come in milliseconds and are split for timeval: 1500 becomes 1 s and 500000 us. Zero
// means no time-out. Other options pass through as a plain int.
bool SockSetOption(SOCKET s, int option, int value)
{
    if (option == SO_SNDTIMEO || option == SO_RCVTIMEO) {
        timeval tv{value / 1000, (value % 1000) * 1000};
        return ::setsockopt(s, SOL_SOCKET, option, &tv, sizeof tv) == 0 || SetErrno() == 0;
    }
    return ::setsockopt(s, SOL_SOCKET, option, &value, sizeof value) == 0 || SetErrno() == 0;
}

// The reverse of SockSetOption: 1 s and 500000 us are returned as 1500, and a buffer size the
// system gives as 131072 is reported as 65536.
bool SockGetOption(SOCKET s, int option, int* value)
{
    if (option == SO_SNDTIMEO || option == SO_RCVTIMEO) {
        timeval tv{};
        socklen_t n = sizeof tv;
        if (::getsockopt(s, SOL_SOCKET, option, &tv, &n) != 0) return SetErrno() == 0;
        *value = static_cast<int>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
        return true;
    }
    socklen_t n = sizeof *value;
    if (::getsockopt(s, SOL_SOCKET, option, value, &n) != 0) return SetErrno() == 0;
    // The system doubles buffer sizes for its own bookkeeping; report what was asked.
    if (option == SO_SNDBUF || option == SO_RCVBUF) *value /= 2;
    return true;
}

bool SockSetNoDelay(SOCKET s, bool on)
{
    const int v = on ? 1 : 0;
    return ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &v, sizeof v) == 0 || SetErrno() == 0;
}

// Counts what can be read now without blocking.
bool SockPending(SOCKET s, int* bytes)
{
    int n = 0;
    if (::ioctl(s, FIONREAD, &n) != 0) return SetErrno() == 0;
    *bytes = n;
    return true;
}

bool SockName(SOCKET s, sockaddr_in* a)
{
    socklen_t n = sizeof *a;
    return ::getsockname(s, reinterpret_cast<sockaddr*>(a), &n) == 0 || SetErrno() == 0;
}

bool SockPeerName(SOCKET s, sockaddr_in* a)
{
    socklen_t n = sizeof *a;
    return ::getpeername(s, reinterpret_cast<sockaddr*>(a), &n) == 0 || SetErrno() == 0;
}

// Takes only the full four-part decimal form: "10.1" is refused. No last error is set.
bool ParseDotted(const char* text, in_addr* out) { return text && ::inet_pton(AF_INET, text, out) == 1; }

bool ResolveHost(const char* host, in_addr* out)
{
    if (!host) return false;
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid; the first
    // address in the list is used.
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &list) != 0 || !list) {
        // getaddrinfo reports through its return value and not dependably through errno, so one
        // fixed code stands for every lookup failure.
        t_lastError = WSAHOST_NOT_FOUND;
        return false;
    }
    *out = reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr;
    ::freeaddrinfo(list);
    return true;
}

std::string HostName()
{
    char name[256] = {};
    // One byte less than the zeroed buffer is offered, so the name is terminated even if it was
    // cut short.
    if (::gethostname(name, sizeof name - 1) != 0) return std::string();
    return name;
}

// Waits without limit. False means poll itself failed, also when a signal interrupted it, and
// leaves both flags as they were.
bool SockWaitReadable(SOCKET stream, SOCKET datagram, bool& streamReady, bool& datagramReady)
{
    pollfd fds[2] = {{stream, POLLIN, 0}, {datagram, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) return false;
    // Any event counts, including errors and hang-ups, so the next read on a ready socket may fail
    // or return 0.
    streamReady = fds[0].revents != 0;
    datagramReady = fds[1].revents != 0;
    return true;
}

// Returns 1 when a socket is ready, 0 on time-out with both flags false, and -1 on failure with
// the flags untouched.
int SockWaitReadableWithin(SOCKET stream, SOCKET datagram, DWORD waitMs, bool& streamReady, bool& datagramReady)
{
    pollfd fds[2] = {{stream, POLLIN, 0}, {datagram, POLLIN, 0}};
    // 0xFFFFFFFF means wait forever, poll's -1; other values are capped to what an int holds.
    const int wait = waitMs == 0xFFFFFFFFu ? -1 : static_cast<int>(std::min<DWORD>(waitMs, 0x7FFFFFFF));
    const int ready = ::poll(fds, 2, wait);
    if (ready < 0) return -1;
    streamReady = fds[0].revents != 0;
    datagramReady = fds[1].revents != 0;
    return ready > 0 ? 1 : 0;
}

} // namespace platform
