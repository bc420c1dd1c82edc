// A completion-port-like queue over epoll: sockets are watched for readability one
// event at a time (after an event the socket is quiet until re-armed, so only one
// thread works on it), and messages can be posted for one waiter to take.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/Socket.h"
#include "platform/Types.h"

namespace platform {

class IoPort {
public:
    struct Entry {
        std::uintptr_t key = 0;
        DWORD kind = 0;      // the kind given at Watch, or the posted value's kind
        DWORD bytes = 0;     // posted messages only
        bool posted = false; // a Post, not a socket event
        bool hangup = false; // the socket reported hang-up or error with the event
    };

    IoPort();
    ~IoPort();
    IoPort(const IoPort&) = delete;
    IoPort& operator=(const IoPort&) = delete;

    // One watched socket. Only the thread that took the socket's event re-arms or
    // ends the watch, so neither needs the port's lock.
    using WatchHandle = void*;

    bool IsValid() const { return m_epoll >= 0 && m_wake >= 0; }

    // Starts watching the socket for readability; the event carries key and kind.
    // Null on failure.
    WatchHandle Watch(SOCKET s, std::uintptr_t key, DWORD kind);
    // Watches again after an event was taken.
    bool Rearm(WatchHandle watch);
    // Stops watching (before the socket is closed); the handle is gone afterwards.
    bool Unwatch(WatchHandle watch);
    // Queues a message for one waiter.
    bool Post(std::uintptr_t key, DWORD bytes, DWORD kind = 0);
    // Waits for one event or message; false on time-out or failure.
    bool Wait(Entry& out, DWORD timeoutMs);

private:
    struct Registration {
        SOCKET socket = INVALID_SOCKET;
        std::uintptr_t key = 0;
        DWORD kind = 0;
    };
    struct Posted {
        std::uintptr_t key = 0;
        DWORD bytes = 0;
        DWORD kind = 0;
    };

    int m_epoll = -1;
    int m_wake = -1; // eventfd in semaphore mode: one count per posted message
    std::mutex m_lock;
    std::unordered_map<const Registration*, std::unique_ptr<Registration>> m_watched;
    std::deque<Posted> m_posted;
};

} // namespace platform
