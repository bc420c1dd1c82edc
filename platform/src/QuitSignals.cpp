#include "platform/QuitSignals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace platform {
namespace {

// Written by the handler: only lock-free atomics and async-signal-safe calls there.
std::atomic<int> g_eventFd{-1};
std::atomic<bool> g_signalled{false};
std::atomic<bool> g_taken{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The value the destructor writes to stop the watcher; a signal adds 1.
constexpr std::uint64_t kStopValue = 1ull << 32;

void OnQuitSignal(int)
{
    const int savedErrno = errno;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGINT, &fallback, nullptr);
    sigaction(SIGTERM, &fallback, nullptr);
    g_signalled.store(true);
    const int fd = g_eventFd.load();
    if (fd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
    }
    errno = savedErrno;
}

// Both signals share one handler; each is blocked while it runs so that a second
// signal cannot interrupt the first half-way.
void InstallQuitHandler()
{
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

bool QuitSignalled() { return g_signalled.load(); }

void CatchQuitSignalsEarly() { InstallQuitHandler(); }

namespace {
std::atomic<bool (*)()> g_quitCheck{nullptr};
}

void SetQuitCheck(bool (*check)()) { g_quitCheck.store(check); }

bool QuitRequested()
{
    if (g_signalled.load()) return true;
    bool (*check)() = g_quitCheck.load();
    return check && check();
}

QuitSignalWatcher::QuitSignalWatcher(std::function<void()> onQuit, DWORD repeatMs)
    : m_onQuit(std::move(onQuit)), m_repeatMs(repeatMs ? repeatMs : kRepeatMs)
{
    if (g_taken.exchange(true)) return;
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) {
        g_taken.store(false);
        return;
    }
    g_eventFd.store(fd);
    m_thread = std::thread([this] { Run(); });
    InstallQuitHandler();
    m_installed = true;
}

QuitSignalWatcher::~QuitSignalWatcher()
{
    if (!m_installed) return;
    const int fd = g_eventFd.load();
    const std::uint64_t stop = kStopValue;
    [[maybe_unused]] const ssize_t n = ::write(fd, &stop, sizeof stop);
    m_thread.join();
    // A handler still installed keeps the flag but no longer writes anywhere.
    g_eventFd.store(-1);
    ::close(fd);
    g_taken.store(false);
}

void QuitSignalWatcher::Run()
{
    const int fd = g_eventFd.load();
    // A signal caught before the watcher started is acted on at once.
    bool quitting = g_signalled.load();
    if (quitting && m_onQuit) m_onQuit();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, quitting ? static_cast<int>(m_repeatMs) : -1);
        if (ready < 0) continue; // EINTR
        if (ready > 0) {
            std::uint64_t value = 0;
            if (::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value) && value >= kStopValue) return;
            if (value == 0 && !g_signalled.load()) continue;
            quitting = true;
        }
        if (quitting && m_onQuit) m_onQuit();
    }
}

} // namespace platform
