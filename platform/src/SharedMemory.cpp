#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {
std::string g_namePrefix;
}

void SharedMemory::SetNamePrefix(const std::string& prefix) { g_namePrefix = prefix; }

std::string SharedMemory::ObjectName(const std::string& name)
{
    std::string safe;
    for (char c : g_namePrefix + name) safe += (c == '/' || c == '\0') ? '_' : c;
    return "/rhm-" + std::to_string(::getuid()) + "-" + safe;
}

bool SharedMemory::Create(const std::string& name, size_t size, bool* existed)
{
    Close();
    const std::string object = ObjectName(name);
    bool wasThere = false;
    int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        wasThere = true;
        fd = ::shm_open(object.c_str(), O_RDWR | O_CLOEXEC, 0600);
    }
    if (fd < 0) return false;
    struct stat st{};
    // An area someone else made, or one smaller than asked, is not ours to use.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() ||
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
    const int fd = ::shm_open(object.c_str(), O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || static_cast<size_t>(st.st_size) < size) {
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
    if (remove && !m_name.empty()) ::shm_unlink(m_name.c_str());
    m_fd = -1;
    m_size = 0;
    m_name.clear();
}

} // namespace platform
