/*
 * Lets one holder at a time own a named lock, kept as an flock on a file in the runtime folder.
 * The lock lives as long as m_fd is open; the file stays behind after Release and means nothing by
 * itself.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/AppFolders.h"

namespace platform {
namespace {

std::string LockPath(const std::string& name)
{
    const auto folder = RuntimeFolder();
    if (folder.empty()) return {};
    std::string safe;
    // Separators are replaced to keep the name a single file name: "a/b" gives "a_b.lock", the
    // same lock as "a_b".
    for (char c : name) safe += (c == '/' || c == '\\') ? '_' : c;
    return (folder / (safe + ".lock")).string();
}

} // namespace

bool InstanceLock::Acquire(const std::string& name, bool* heldElsewhere)
{
    Release();
    if (heldElsewhere) *heldElsewhere = false;
    const std::string path = LockPath(name);
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before the close can change it; EWOULDBLOCK tells a held lock from other
        // failures.
        if (heldElsewhere) *heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::Release()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::string InstanceLock::PathOf(const std::string& name) { return LockPath(name); }

bool InstanceLock::IsHeldByAnyone(const std::string& name)
{
    const std::string path = LockPath(name);
    if (path.empty()) return false;
    // Without O_CREAT, asking about a name never creates its file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace platform
