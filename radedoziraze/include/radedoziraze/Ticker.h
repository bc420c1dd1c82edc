// Pacing of periodic work. CTicker counts the periods of a multimedia timer: the
// timer adds ticks from its own thread and the owner consumes them once the work
// they stand for is done, so work that falls behind is caught up instead of lost.
// CSyncCounter is the polling form: called from a loop, it runs a callback once
// for every whole interval that has passed.
#pragma once

#include <atomic>

#include "platform/SyncObjects.h"
#include "platform/Types.h"

class CTicker {
public:
    CTicker();
    ~CTicker();
    CTicker(const CTicker&) = delete;
    CTicker& operator=(const CTicker&) = delete;

    // A resolution of 0xFFFFFFFF stands for interval / 10. False when already
    // running (the first interval stays) or when no timer can be had.
    bool Start(DWORD interval, DWORD resolution);
    bool Stop();
    DWORD GetTicked();
    // Takes up to count pending ticks away; at 0 pending the tick event is reset.
    void ConsumeTick(DWORD count);
    void Tick(DWORD count);
    void SetTickMax(DWORD limit);
    // Any thread may ask while the timer thread ticks: these fields change under the
    // lock and are read atomically.
    DWORD GetTickMax() const { return m_tickMax.load(); }
    DWORD GetTotalTicked() const { return m_total.load(); }
    DWORD GetTickInterval() const { return m_interval.load(); }
    DWORD GetResolution() const { return m_resolution.load(); }
    bool IsRunning() const { return m_running.load(); }
    // Set by every tick (auto-reset): one waiting thread runs per wake-up.
    HANDLE GetTickEvent() const { return m_tickEvent.Handle(); }
    // Pulsed by every tick: releases only a thread that waits at that moment.
    HANDLE GetPulseEvent() const { return m_pulseEvent.Handle(); }

private:
    static void TimerProc(UINT id, UINT message, std::uintptr_t user, std::uintptr_t, std::uintptr_t);

    std::atomic<bool> m_running{false};
    UINT m_timerId = 0;
    DWORD m_pending = 0;
    std::atomic<DWORD> m_tickMax{0xFFFFFFFFu};
    std::atomic<DWORD> m_resolution{0};
    std::atomic<DWORD> m_interval{0};
    CCriticalSection m_lock;
    std::atomic<DWORD> m_total{0};
    CEvent m_tickEvent{false, false};
    CEvent m_pulseEvent{false, false};
};

enum SYNCCOUNTER_RESULT : int { SYNCCOUNTER_CONTINUE = 0, SYNCCOUNTER_STOP = 1 };

class CSyncCounter {
public:
    using Callback = SYNCCOUNTER_RESULT (*)(CSyncCounter* counter, void* data);

    CSyncCounter() = default;
    CSyncCounter(const CSyncCounter&) = default;
    CSyncCounter& operator=(const CSyncCounter&) = default;
    virtual ~CSyncCounter() = default;

    // interval := 1000 / rate ms, truncated; the rate must lie in (0, 1000].
    void SetFPS(float rate);
    void SetStepLimit(DWORD limit) { m_stepLimit = limit; }
    SYNCCOUNTER_RESULT DoLoop(Callback callback, void* data);

    DWORD GetSteps() const { return m_steps; }
    DWORD GetTotalSteps() const { return m_totalSteps; }
    DWORD GetDueTime() const { return m_dueTime; }
    DWORD GetInterval() const { return m_interval; }

private:
    DWORD m_steps = 0;
    DWORD m_totalSteps = 0;
    DWORD m_dueTime = 0;
    DWORD m_interval = 1000;
    DWORD m_stepLimit = 0;
};
