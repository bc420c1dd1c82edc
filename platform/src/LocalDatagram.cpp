/*
 * Passes small messages between programs on one machine through named Unix datagram sockets in the
 * runtime folder. Both sides turn the name into a path with LocalDatagramPath, so they meet at the
 * same file. The receiver binds once and then takes one datagram per Receive; the sender opens a
 * fresh socket for each message.
 */
#include "platform/LocalDatagram.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/AppFolders.h"

namespace platform {
namespace {

bool AddressOf(const std::string& path, sockaddr_un& a)
{
    if (path.empty() || path.size() >= sizeof a.sun_path) return false;
    a = {};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

std::string LocalDatagramPath(const std::string& name)
{
    const auto folder = RuntimeFolder();
    if (folder.empty()) return {};
    std::string safe;
    // "a/b" becomes "a_b.sock". A zero byte is replaced too, since it would end the path early in
    // c_str().
    for (char c : name) safe += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    return (folder / (safe + ".sock")).string();
}

bool LocalDatagramReceiver::Bind(const std::string& name)
{
    Close();
    const std::string path = LocalDatagramPath(name);
    sockaddr_un a{};
    if (!AddressOf(path, a)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const int on = 1;
    ::unlink(path.c_str());
    // The socket file is created with mode 0600 at once. The umask belongs to the whole process,
    // so it is put back right after the bind.
    const mode_t old = ::umask(0177);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::umask(old);
    // SO_PASSCRED makes the kernel attach the sender's credentials, without which Receive would
    // report no datagram as accepted.
    if (!bound || ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void LocalDatagramReceiver::Close()
{
    // Only a bound receiver removes a socket file.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    m_fd = -1;
    m_path.clear();
}

bool LocalDatagramReceiver::Receive(std::vector<unsigned char>& bytes, bool* accepted)
{
    if (accepted) *accepted = false;
    if (m_fd < 0) return false;
    unsigned char buffer[512];
    iovec io{buffer, sizeof buffer};
    alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(ucred))];
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(m_fd, &msg, MSG_TRUNC | MSG_CMSG_CLOEXEC);
    // The socket is nonblocking, so false can simply mean that nothing is waiting.
    if (n < 0) return false;
    bool sameUser = false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred cred{};
            std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
            sameUser = cred.uid == ::getuid();
        }
    }
    // A datagram longer than the buffer is reported by its real length, so a caller
    // checking the size sees it as the wrong size rather than a cut one.
    const auto kept = static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer;
    bytes.assign(buffer, buffer + kept);
    // An oversized datagram comes back as 513 bytes whatever its length: 700 sent bytes give the
    // first 512 and one zero.
    if ((msg.msg_flags & MSG_TRUNC) || static_cast<size_t>(n) > sizeof buffer) bytes.resize(sizeof buffer + 1);
    // A datagram from another user still fills bytes and returns true, so a caller that cares must
    // pass accepted and check it.
    if (accepted) *accepted = sameUser;
    return true;
}

bool SendLocalDatagram(const std::string& name, const void* bytes, std::size_t size)
{
    sockaddr_un a{};
    if (!AddressOf(LocalDatagramPath(name), a)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool sent = ::sendto(fd, bytes, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
                      static_cast<ssize_t>(size);
    ::close(fd);
    return sent;
}

} // namespace platform
