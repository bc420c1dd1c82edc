/*
 * Carries records, a code followed by data, over a Unix datagram socket bound to a file path.
 * CopyDataDoor is the receiving end: Open binds the path, Receive returns the next acceptable
 * record and discards the others, and Close removes the file. Senders use the free functions:
 * ProbeDoor finds a bound socket and notes its device and inode, IsSameDoor checks later that the
 * path still leads to that file, and SendToDoor sends one record.
 */
#include "platform/LocalDoor.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/Trace.h"

namespace platform {

namespace {

bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address)
{
    const std::string text = path.string();
    address = sockaddr_un{};
    // The path and its terminating zero must both fit in sun_path.
    if (text.empty() || text.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

bool CopyDataDoor::Open(const std::filesystem::path& path)
{
    Close();
    sockaddr_un address;
    if (!MakeAddress(path, address)) return false;
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return false;
    // The kernel then attaches each sender's credentials to its datagrams.
    const int on = 1;
    struct stat st {};
    // Only a leftover socket is removed. Anything else at the path, a link included, stays and
    // makes the bind fail.
    if (::lstat(address.sun_path, &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(address.sun_path);
    // Credentials are switched on before the bind, so they are in force before a first datagram
    // can arrive.
    if (::setsockopt(s, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
        ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, 0600) != 0) {
        ::close(s);
        return false;
    }
    // The members are set only after every step has succeeded, so a failed Open leaves the door
    // closed.
    m_socket = s;
    m_path = path;
    return true;
}

void CopyDataDoor::Close()
{
    // m_path is set together with m_socket, so a closed door has no file to remove.
    if (m_socket < 0) return;
    ::close(m_socket);
    ::unlink(m_path.c_str());
    m_socket = -1;
    m_path.clear();
}

bool CopyDataDoor::Receive(DWORD& code, std::vector<BYTE>& data, pid_t& sender)
{
    if (m_socket < 0) return false;
    // The game loop looks at the door every frame and nearly always finds nothing: the
    // room for the largest datagram is made once per thread, not zeroed on every look.
    thread_local std::vector<BYTE> buffer(kMaxDatagram + 1);
    // Goes on until a record passes or the queue is empty, so a refused record does not hide a
    // good one behind it.
    for (;;) {
        iovec part{buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(m_socket, &message, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
        if (n < 0) return false;
        const ucred* credentials = nullptr;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
                c->cmsg_len == CMSG_LEN(sizeof(ucred)))
                credentials = reinterpret_cast<const ucred*>(CMSG_DATA(c));
        const size_t size = static_cast<size_t>(n);
        if (!credentials || credentials->uid != ::geteuid()) {
            // Another user's program has no say in this client: its record is refused.
            Trace("a copy-data record from user %ld was refused\n",
                  credentials ? static_cast<long>(credentials->uid) : -1L);
            continue;
        }
        // MSG_TRUNC on the call makes n the real length, so an oversized record is recognised and
        // dropped whole, never delivered cut.
        if ((message.msg_flags & MSG_TRUNC) || size < kMinDatagram || size > kMaxDatagram) continue;
        std::memcpy(&code, buffer.data(), sizeof code);
        // The data starts at kMinDatagram; a record of exactly that size is valid and gives empty
        // data.
        data.assign(buffer.begin() + kMinDatagram, buffer.begin() + static_cast<std::ptrdiff_t>(size));
        // credentials points into the local control buffer, so the process id is copied out before
        // returning.
        sender = credentials->pid;
        return true;
    }
}

bool ProbeDoor(const std::filesystem::path& path, DoorIdentity& identity)
{
    sockaddr_un address;
    if (!MakeAddress(path, address)) return false;
    struct stat st {};
    // This accepts a socket file left by a program that has ended; the connect below rules that
    // out.
    if (::stat(address.sun_path, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    // Connecting succeeds only while a program has the socket bound.
    const bool bound = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    if (!bound) return false;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    return true;
}

// Compares the file only and does not connect, so a leftover socket file still matches. A receiver
// that opens its door again makes a new file, normally with another inode.
bool IsSameDoor(const std::filesystem::path& path, const DoorIdentity& identity)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == identity.device &&
           st.st_ino == identity.inode;
}

bool SendToDoor(const std::filesystem::path& path, const void* bytes, size_t size)
{
    sockaddr_un address;
    if (!MakeAddress(path, address)) return false;
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    // With MSG_DONTWAIT a full receiver queue gives false at once instead of blocking the sender.
    // The bytes must already hold the code followed by the data, as Receive reads them.
    const ssize_t sent = ::sendto(s, bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(s);
    return sent == static_cast<ssize_t>(size);
}

} // namespace platform
