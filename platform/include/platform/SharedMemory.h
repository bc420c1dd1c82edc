// Named shared memory between this user's programs, in place of named file
// mappings. Each name is a file "<name>.shm" (mode 0600) in the user's runtime
// folder, mapped into memory: the folder is the user's own (0700), so no other user
// can take a name first or read an area, as they could in the system-wide
// shared-memory namespace.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory() { Close(); }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates the area, or opens it when it exists already (existed tells which; a
    // new area reads as zeros). False on failure.
    bool Create(const std::string& name, size_t size, bool* existed = nullptr);
    // Opens an existing area; false when there is none.
    bool Open(const std::string& name, size_t size);
    // A read-write view of the whole area, or nullptr.
    void* Map();
    bool Unmap(void* view);
    // Closes the handle; with remove, the name goes too (for areas holding secrets,
    // which must not outlive their owner).
    void Close(bool remove = false);
    bool IsOpen() const { return m_fd >= 0; }
    size_t Size() const { return m_size; }

    // The file that backs the area named name (empty without a runtime folder).
    static std::string ObjectName(const std::string& name);
    // Tests running side by side give each process its own names.
    static void SetNamePrefix(const std::string& prefix);

private:
    int m_fd = -1;
    size_t m_size = 0;
    std::string m_name;
};

} // namespace platform
