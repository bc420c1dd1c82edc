// A debug monitor for tests: a private runtime folder (XDG_RUNTIME_DIR pointed at it
// for the object's life) with, once `Listen` ran, a datagram socket at the monitor's
// path that keeps what the program sends it.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/DebugLog.h"

namespace rhmtest {

class DebugMonitorListener {
public:
    DebugMonitorListener()
    {
        char templ[] = "/tmp/rhm-monitor-XXXXXX";
        if (::mkdtemp(templ)) m_dir = templ;
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) {
            m_hadRuntime = true;
            m_savedRuntime = r;
        }
        ::setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    }
    ~DebugMonitorListener()
    {
        if (m_socket >= 0) ::close(m_socket);
        ::unlink(platform::DebugMonitorPath().c_str());
        if (m_hadRuntime) ::setenv("XDG_RUNTIME_DIR", m_savedRuntime.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        ::rmdir(m_dir.c_str());
    }
    DebugMonitorListener(const DebugMonitorListener&) = delete;
    DebugMonitorListener& operator=(const DebugMonitorListener&) = delete;

    // The private runtime folder.
    const std::string& Folder() const { return m_dir; }
    // Opens the monitor's socket; false when it cannot be bound.
    bool Listen()
    {
        m_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", platform::DebugMonitorPath().c_str());
        return m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // The next message waiting, as its bytes; empty when none is.
    std::string Received()
    {
        char buffer[8192];
        const ssize_t n = m_socket < 0 ? -1 : ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    // Every message waiting, in order.
    std::vector<std::string> AllReceived()
    {
        std::vector<std::string> out;
        for (std::string m = Received(); !m.empty(); m = Received()) out.push_back(m);
        return out;
    }

private:
    std::string m_dir;
    std::string m_savedRuntime;
    bool m_hadRuntime = false;
    int m_socket = -1;
};

} // namespace rhmtest
