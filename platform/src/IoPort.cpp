/*
 * Hands events to waiting threads one at a time: posted messages and watched sockets that became
 * readable. Post queues a message under m_lock and raises an eventfd counter; Wait takes one
 * count, then one message. A watched socket reports once and stays silent until Rearm. A watch
 * handle is the address of a Registration owned by m_watched, so it is valid only until Unwatch.
 */
#include "platform/IoPort.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform {

namespace {

constexpr std::uint64_t kWakeTag = 0; // registrations are never at address 0
// EPOLLONESHOT disables the socket after one event, so two waiters cannot both be handed it before
// Rearm.
constexpr std::uint32_t kReadOnce = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;

} // namespace

IoPort::IoPort()
{
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    // In semaphore mode each read takes one count, so three posts satisfy three reads. Nonblocking
    // lets a waiter that lost the race go back to waiting.
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE);
    if (m_epoll >= 0 && m_wake >= 0) {
        epoll_event ev{};
        ev.events = EPOLLIN; // level-triggered: every waiter sees pending messages
        ev.data.u64 = kWakeTag;
        if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &ev) != 0) {
            close(m_wake);
            m_wake = -1;
        }
    }
}

IoPort::~IoPort()
{
    if (m_wake >= 0) close(m_wake);
    if (m_epoll >= 0) close(m_epoll);
}

IoPort::WatchHandle IoPort::Watch(SOCKET s, std::uintptr_t key, DWORD kind)
{
    if (!IsValid() || s == INVALID_SOCKET) return nullptr;
    auto reg = std::make_unique<Registration>();
    reg->socket = s;
    reg->key = key;
    reg->kind = kind;
    Registration* raw = reg.get();
    {
        // Stored before epoll knows the socket, because another thread may receive its event
        // before epoll_ctl returns.
        std::lock_guard lock(m_lock);
        m_watched[raw] = std::move(reg);
    }
    epoll_event ev{};
    ev.events = kReadOnce;
    ev.data.ptr = raw;
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, s, &ev) != 0) {
        std::lock_guard lock(m_lock);
        m_watched.erase(raw);
        return nullptr;
    }
    return raw;
}

bool IoPort::Rearm(WatchHandle watch)
{
    auto* reg = static_cast<Registration*>(watch);
    if (reg == nullptr) return false;
    epoll_event ev{};
    ev.events = kReadOnce;
    ev.data.ptr = reg;
    return epoll_ctl(m_epoll, EPOLL_CTL_MOD, reg->socket, &ev) == 0;
}

bool IoPort::Unwatch(WatchHandle watch)
{
    auto* reg = static_cast<Registration*>(watch);
    if (reg == nullptr) return false;
    // Removed from epoll before the registration is freed, so no new event can carry the dead
    // pointer.
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, reg->socket, nullptr);
    std::lock_guard lock(m_lock);
    return m_watched.erase(reg) != 0;
}

bool IoPort::Post(std::uintptr_t key, DWORD bytes, DWORD kind)
{
    if (!IsValid()) return false;
    {
        std::lock_guard lock(m_lock);
        // Queued before the counter is raised; otherwise a waiter could spend the count on an
        // empty queue and the message would be left without one.
        m_posted.push_back({key, bytes, kind});
    }
    const std::uint64_t one = 1;
    return write(m_wake, &one, sizeof one) == static_cast<ssize_t>(sizeof one);
}

bool IoPort::Wait(Entry& out, DWORD timeoutMs)
{
    if (!IsValid()) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int ms = -1;
        // 0xFFFFFFFF leaves ms at -1, which waits without limit. Otherwise the time left is worked
        // out anew on each pass, so interruptions and lost races do not lengthen the wait.
        if (timeoutMs != 0xFFFFFFFFu) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            ms = left > 0 ? static_cast<int>(left < 0x7FFFFFFF ? left : 0x7FFFFFFF) : 0;
        }
        epoll_event ev{};
        const int n = epoll_wait(m_epoll, &ev, 1, ms);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        if (ev.data.u64 == kWakeTag) {
            std::uint64_t count = 0;
            if (read(m_wake, &count, sizeof count) != static_cast<ssize_t>(sizeof count))
                continue; // another waiter took this message
            std::lock_guard lock(m_lock);
            if (m_posted.empty()) continue;
            const Posted p = m_posted.front();
            m_posted.pop_front();
            out = Entry{p.key, p.kind, p.bytes, true, false};
            return true;
        }
        // The registration stays until Unwatch, which only the thread holding the
        // socket's event calls; it is read here without the lock.
        const auto* reg = static_cast<const Registration*>(ev.data.ptr);
        // EPOLLRDHUP alone does not set the last field, so a peer that finished sending shows up
        // as an ordinary readable event.
        out = Entry{reg->key, reg->kind, 0, false, (ev.events & (EPOLLERR | EPOLLHUP)) != 0};
        return true;
    }
}

} // namespace platform
