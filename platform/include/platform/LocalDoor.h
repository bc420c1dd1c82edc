// Local datagram doors between programs of one user: Unix datagram sockets in the
// user's runtime folder. The client binds one door for the copy-data messages of a
// companion program (a window message between programs elsewhere) and finds the
// companion's own door by its name.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <vector>

#include "platform/Types.h"

// The copy-data record a window receives: a code, and a data block the sender made.
struct COPYDATASTRUCT {
    ULONGLONG dwData = 0;
    DWORD cbData = 0;
    void* lpData = nullptr;
};

namespace platform {

// The door the client binds; each datagram is [DWORD code][data].
class CopyDataDoor {
public:
    static constexpr size_t kMinDatagram = 4;
    static constexpr size_t kMaxDatagram = 65536;

    CopyDataDoor() = default;
    ~CopyDataDoor() { Close(); }
    CopyDataDoor(const CopyDataDoor&) = delete;
    CopyDataDoor& operator=(const CopyDataDoor&) = delete;

    // Binds path (mode 0600), replacing a socket file left by an earlier run.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return m_socket >= 0; }

    // The next datagram from a program of this user, without blocking. Datagrams
    // shorter than a code, longer than kMaxDatagram, or whose sender is another user
    // (or unknown) are dropped. False when nothing acceptable waits.
    bool Receive(DWORD& code, std::vector<BYTE>& data, pid_t& sender);

private:
    int m_socket = -1;
    std::filesystem::path m_path;
};

// Names a bound door as found at one moment, so that a later look can tell whether
// the same door is still there.
struct DoorIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// True when a socket at path takes datagrams (a program has it bound).
bool ProbeDoor(const std::filesystem::path& path, DoorIdentity& identity);
// True when the socket file at path is still the one that was probed.
bool IsSameDoor(const std::filesystem::path& path, const DoorIdentity& identity);
// Sends one datagram without blocking; true when it was taken.
bool SendToDoor(const std::filesystem::path& path, const void* bytes, size_t size);

} // namespace platform
