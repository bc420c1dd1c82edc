/*
 * Shares memory between processes through files in the runtime folder: a name becomes a path,
 * Create or Open keeps the descriptor, and Map returns a view of the file. Both close the previous
 * area first and set the members only on success, so a failed call leaves the object empty. Unmap
 * needs the stored size, so views have to be unmapped before Close, Create or Open.
 */
#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/AppFolders.h"

namespace platform {

namespace {
// One prefix for the whole process, read without a lock: set it before other threads use areas.
std::string g_namePrefix;
}

void SharedMemory::SetNamePrefix(const std::string& prefix) { g_namePrefix = prefix; }

// Separators become underscores, so "a/b" gives "a_b.shm" and stays one file name. Empty without a
// runtime folder, which Create and Open refuse.
std::string SharedMemory::ObjectName(const std::string& name)
{
    const auto folder = RuntimeFolder();
    if (folder.empty()) return {};
    std::string safe;
    for (char c : g_namePrefix + name) safe += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    return (folder / (safe + ".shm")).string();
}

namespace {
// Only a plain file of this user's is an area to map.
bool IsOwnArea(int fd, struct stat& st)
{
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}
} // namespace

bool SharedMemory::Create(const std::string& name, size_t size, bool* existed)
{
    Close();
    const std::string object = ObjectName(name);
    if (object.empty() || size == 0) return false;
    bool wasThere = false;
    // O_EXCL shows whether this call made the file; only if it already exists is it opened
    // plainly.
    int fd = ::open(object.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) {
        wasThere = true;
        fd = ::open(object.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) return false;
    struct stat st {};
    // An area someone else made, or one smaller than asked that cannot grow, is not
    // ours to use.
    if (!IsOwnArea(fd, st) ||
        (static_cast<size_t>(st.st_size) < size && ::ftruncate(fd, static_cast<off_t>(size)) != 0)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = size;
    m_name = object;
    if (existed) *existed = wasThere;
    return true;
}

bool SharedMemory::Open(const std::string& name, size_t size)
{
    Close();
    const std::string object = ObjectName(name);
    if (object.empty() || size == 0) return false;
    const int fd = ::open(object.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    // Open never grows the file; touching mapped pages beyond its end would raise SIGBUS.
    if (!IsOwnArea(fd, st) || static_cast<size_t>(st.st_size) < size) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = size;
    m_name = object;
    return true;
}

void* SharedMemory::Map()
{
    if (m_fd < 0 || m_size == 0) return nullptr;
    void* view = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    return view == MAP_FAILED ? nullptr : view;
}

bool SharedMemory::Unmap(void* view) { return view && ::munmap(view, m_size) == 0; }

void SharedMemory::Close(bool remove)
{
    if (m_fd >= 0) ::close(m_fd);
    // Only the name goes; processes that have the file open or mapped keep using it.
    if (remove && !m_name.empty()) ::unlink(m_name.c_str());
    m_fd = -1;
    m_size = 0;
    m_name.clear();
}

} // namespace platform
