/*
 * Counts periodic timer ticks for a consumer, and separately runs a callback at a fixed rate from
 * a polled loop. In CTicker the timer callback adds to a capped pending count that ConsumeTick
 * draws down, with one lock guarding the count and its events. CSyncCounter has no timer: DoLoop
 * compares the clock with a due time and catches up on missed steps.
 */
#include "radedoziraze/Ticker.h"

#include <mutex>

#include "platform/Clock.h"
#include "platform/Ticker.h"

CTicker::CTicker() = default;

CTicker::~CTicker()
{
    // The timer holds a raw pointer to this object, so it must be killed before the object goes.
    if (m_running) Stop();
}

bool CTicker::Start(DWORD interval, DWORD resolution)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    if (m_running) return false;
    if (resolution == 0xFFFFFFFFu) resolution = interval / 10;
    const UINT id =
        timeSetEvent(interval, resolution, TimerProc, reinterpret_cast<std::uintptr_t>(this), TIME_PERIODIC);
    if (id == 0) return false;
    m_timerId = id;
    m_resolution = resolution;
    m_interval = interval;
    m_running = true;
    return true;
}

bool CTicker::Stop()
{
    UINT id = 0;
    {
        std::lock_guard<CCriticalSection> guard(m_lock);
        if (!m_running) return false;
        id = m_timerId;
        m_running = false;
    }
    // Outside the lock: the timer's callback takes it, and the kill waits for it.
    timeKillEvent(id);
    std::lock_guard<CCriticalSection> guard(m_lock);
    // Reset only after the kill, because a last callback may have added a tick in between.
    m_tickEvent.ResetEvent();
    m_pulseEvent.ResetEvent();
    m_pending = 0;
    m_timerId = 0;
    m_resolution = 0;
    m_interval = 0;
    return true;
}

DWORD CTicker::GetTicked()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    return m_pending;
}

void CTicker::ConsumeTick(DWORD count)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    // Consuming more than is pending gives 0 instead of wrapping: 3 pending less 5 is 0.
    m_pending = count >= m_pending ? 0 : m_pending - count;
    if (m_pending == 0) m_tickEvent.ResetEvent();
}

void CTicker::Tick(DWORD count)
{
    if (count == 0) return;
    std::lock_guard<CCriticalSection> guard(m_lock);
    // Summed in 64 bits so it cannot wrap. With 8 pending, 5 more and a limit of 10, pending
    // becomes 10 and m_total grows by 2.
    const unsigned long long wanted = static_cast<unsigned long long>(m_pending) + count;
    const DWORD max = m_tickMax.load();
    const DWORD next = wanted >= max ? max : static_cast<DWORD>(wanted);
    if (next > m_pending) m_total.fetch_add(next - m_pending);
    m_pending = next;
    m_pulseEvent.PulseEvent();
    m_tickEvent.SetEvent();
}

void CTicker::SetTickMax(DWORD limit)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    m_tickMax = limit;
    if (m_pending > limit) m_pending = limit;
}

void CTicker::TimerProc(UINT, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t)
{
    reinterpret_cast<CTicker*>(user)->Tick(1);
}

void CSyncCounter::SetFPS(float rate)
{
    if (!(rate > 0.0f) || rate > 1000.0f) return; // keeps the interval at 1 ms or more
    // The fraction is dropped: a rate of 60 gives 16 ms.
    m_interval = static_cast<DWORD>(1000.0f / rate);
}

SYNCCOUNTER_RESULT CSyncCounter::DoLoop(Callback callback, void* data)
{
    const DWORD now = timeGetTime();
    if (m_dueTime == 0) m_dueTime = now;
    m_steps = 0;
    // The unsigned difference stays right when the clock wraps.
    while (static_cast<DWORD>(now - m_dueTime) >= m_interval) {
        ++m_steps;
        // With a limit of 3 the fourth pass ends before its callback, and the remaining backlog
        // waits for the next call.
        if (m_stepLimit != 0 && m_steps > m_stepLimit) break;
        // Advances by whole intervals, not to now, so the remainder carries over: 40 ms at 16 ms
        // runs two steps and keeps 8 ms.
        m_dueTime += m_interval;
        if (callback(this, data) == SYNCCOUNTER_STOP) break;
        ++m_totalSteps;
    }
    return SYNCCOUNTER_CONTINUE;
}
