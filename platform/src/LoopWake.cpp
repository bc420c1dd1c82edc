#include "platform/LoopWake.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

namespace {
std::mutex g_lock;
std::condition_variable g_woken;
bool g_wakeDue = false;
// The other wait's waker while one runs; called at most once per wait.
const std::function<void()>* g_wakeOther = nullptr;
} // namespace

void WakeLoop()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_wakeDue = true;
    if (g_wakeOther) {
        (*g_wakeOther)();
        g_wakeOther = nullptr;
    }
    g_woken.notify_all();
}

bool WaitForLoopWake(DWORD timeoutMs)
{
    std::unique_lock<std::mutex> guard(g_lock);
    const bool woken = g_woken.wait_for(guard, std::chrono::milliseconds(timeoutMs), [] { return g_wakeDue; });
    g_wakeDue = false;
    return woken;
}

bool WaitForLoopWake(DWORD timeoutMs, const std::function<void(DWORD)>& waitOther,
                     const std::function<void()>& wakeOther)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_wakeDue) {
            g_wakeDue = false;
            return true;
        }
        // A wake from now on ends the other wait; one that comes before it starts
        // leaves its mark there, so the wait returns at once.
        g_wakeOther = &wakeOther;
    }
    waitOther(timeoutMs);
    std::lock_guard<std::mutex> guard(g_lock);
    g_wakeOther = nullptr;
    const bool woken = g_wakeDue;
    g_wakeDue = false;
    return woken;
}

} // namespace platform
