// Small messages between this user's programs on one machine, in place of posting
// window messages to another process: a Unix datagram socket in the user's runtime
// folder. The receiver takes only datagrams whose sender runs as the same user.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class LocalDatagramReceiver {
public:
    LocalDatagramReceiver() = default;
    ~LocalDatagramReceiver() { Close(); }
    LocalDatagramReceiver(const LocalDatagramReceiver&) = delete;
    LocalDatagramReceiver& operator=(const LocalDatagramReceiver&) = delete;

    // Binds the socket named name in the runtime folder (mode 0600), replacing a stale
    // one; only the holder of the name's instance lock should do this.
    bool Bind(const std::string& name);
    void Close();
    // The descriptor to watch for reading (-1 when closed).
    int Fd() const { return m_fd; }
    // Reads one waiting datagram without blocking. False when none waits. A datagram
    // from another user, or without credentials, is read and dropped (accepted false).
    bool Receive(std::vector<unsigned char>& bytes, bool* accepted);

private:
    int m_fd = -1;
    std::string m_path;
};

// Sends one datagram to the socket named name in the runtime folder.
bool SendLocalDatagram(const std::string& name, const void* bytes, std::size_t size);

// The path of the socket named name (empty when there is no runtime folder).
std::string LocalDatagramPath(const std::string& name);

} // namespace platform
