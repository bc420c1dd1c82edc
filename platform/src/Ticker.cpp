/*
 * Gives each timer a thread of its own that sleeps on a condition variable until the next deadline
 * and then calls back. timeSetEvent starts the thread and files the timer under its id;
 * timeKillEvent takes it out, stops it and waits for its thread, unless called from that timer's
 * own callback. g_timersLock guards the map and the ids, and each timer's own lock guards its stop
 * flag.
 */
#include "platform/Ticker.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;

struct Timer {
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};

std::mutex g_timersLock;
std::map<UINT, std::shared_ptr<Timer>> g_timers;
UINT g_nextId = 1;
thread_local UINT t_runningTimer = 0;

void Run(std::shared_ptr<Timer> timer, UINT id, UINT delay, LPTIMECALLBACK callback, std::uintptr_t user, bool periodic)
{
    t_runningTimer = id;
    using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC
    const auto start = Clock::now();
    const auto period = std::chrono::milliseconds(delay);
    for (unsigned long long k = 1;; ++k) {
        // Counted from the start, so delays do not add up: with a delay of 10 the calls are due at
        // 10, 20 and 30 ms. Deadlines missed during a slow callback are made up without a pause.
        const auto deadline = start + period * static_cast<long long>(k);
        {
            std::unique_lock<std::mutex> lock(timer->lock);
            if (timer->wake.wait_until(lock, deadline, [&] { return timer->stop; })) return;
        }
        callback(id, 0, user, 0, 0);
        if (!periodic) return;
    }
}

} // namespace

UINT timeGetDevCaps(TIMECAPS* caps, UINT)
{
    if (!caps) return TIMERR_NOCANDO;
    caps->wPeriodMin = kPeriodMin;
    caps->wPeriodMax = kPeriodMax;
    return TIMERR_NOERROR;
}

UINT timeBeginPeriod(UINT period)
{
    return period >= kPeriodMin && period <= kPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
UINT timeEndPeriod(UINT period) { return timeBeginPeriod(period); }

UINT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, std::uintptr_t user, UINT flags)
{
    if (!callback || delay < kPeriodMin || delay > kPeriodMax) return 0;
    auto timer = std::make_shared<Timer>();
    // Held until the timer is in the map, so a callback that kills its own timer at once waits and
    // then finds it.
    std::lock_guard<std::mutex> guard(g_timersLock);
    UINT id = g_nextId++;
    if (id == 0) id = g_nextId++;
    try {
        timer->thread = std::thread(Run, timer, id, delay, callback, user, (flags & TIME_PERIODIC) != 0);
    } catch (...) {
        return 0;
    }
    g_timers[id] = timer;
    return id;
}

UINT timeKillEvent(UINT timerId)
{
    std::shared_ptr<Timer> timer;
    {
        std::lock_guard<std::mutex> guard(g_timersLock);
        auto it = g_timers.find(timerId);
        if (it == g_timers.end()) return TIMERR_NOCANDO;
        // Copied out so the join below runs without g_timersLock, which a callback still running
        // may need.
        timer = it->second;
        g_timers.erase(it);
    }
    {
        std::lock_guard<std::mutex> lock(timer->lock);
        timer->stop = true;
    }
    timer->wake.notify_all();
    if (t_runningTimer == timerId) timer->thread.detach(); // killed from its own callback: it ends after the call
    else timer->thread.join();
    return TIMERR_NOERROR;
}
