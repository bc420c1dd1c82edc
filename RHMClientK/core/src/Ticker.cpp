/*
 * Runs a worker thread that counts elapsed periods and lets a consumer collect them. Run adds each
 * period that has passed to m_pending and raises m_signal. Wait sleeps until that signal, and Take
 * draws ticks from the count without the lock. m_lock guards only the m_stop and m_signal flags.
 */
#include "core/Ticker.h"

#include <chrono>

#include "platform/LoopWake.h"

namespace rhmnet {

bool CClientTicker::Start(DWORD periodMs, int resolutionMs)
{
    if (periodMs == 0 || resolutionMs < -1 || IsRunning()) return false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = false;
        m_signal = false;
    }
    m_pending.store(0);
    try {
        m_thread = std::thread([this, periodMs] { Run(periodMs); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CClientTicker::Stop()
{
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined after the lock is released, because Run needs m_lock to see m_stop and finish.
    m_thread.join();
}

DWORD CClientTicker::Take(DWORD max)
{
    DWORD have = m_pending.load();
    for (;;) {
        const DWORD n = have < max ? have : max;
        // A failed exchange reloads have, so n is worked out afresh; with 5 pending and max 3 this
        // returns 3 and leaves 2.
        if (m_pending.compare_exchange_weak(have, have - n)) return n;
    }
}

bool CClientTicker::Wait(DWORD ms)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const bool got = m_tick.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_signal || m_stop; });
    m_signal = false;
    return got;
}

void CClientTicker::Run(DWORD periodMs)
{
    // Deadlines advance by whole periods from the first, so a late wake-up does not
    // shift the long-run rate.
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(periodMs);
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop) {
        if (m_wake.wait_until(lock, due, [&] { return m_stop; })) break;
        // Waking 25 ms late with a 10 ms period counts three ticks here but raises one signal.
        while (std::chrono::steady_clock::now() >= due) {
            m_pending.fetch_add(1);
            due += std::chrono::milliseconds(periodMs);
        }
        m_signal = true;
        m_tick.notify_all();
        // A game loop with nothing to draw waits for its next tick there.
        platform::WakeLoop();
    }
}

} // namespace rhmnet
