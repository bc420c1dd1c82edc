// Cross-process guards in place of named mutexes and share-locked files: an
// exclusive flock on a file in the user's runtime folder, held until released or
// until the process ends (the system drops it then, even after a crash).
#pragma once

#include <string>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock named name. False when another holder has it (heldElsewhere
    // true) or the file cannot be made (heldElsewhere false).
    bool Acquire(const std::string& name, bool* heldElsewhere = nullptr);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

    // True when somebody holds the lock named name now (without taking it).
    static bool IsHeldByAnyone(const std::string& name);
    // The file behind the lock named name (empty without a runtime folder).
    static std::string PathOf(const std::string& name);
    // The same answer from the system's lock table, without touching the lock, so a
    // holder starting at that moment never fails; true when the table is unreadable.
    static bool IsHeldWithoutTaking(const std::string& name);

private:
    int m_fd = -1;
};

} // namespace platform
