// Periodic multimedia timers: each timer runs on its own thread and calls its
// callback at absolute CLOCK_MONOTONIC deadlines (start + k * period), so the
// rate does not drift however late a single call comes. Deadlines missed while
// the system was busy are caught up one call per deadline.
#pragma once

#include <cstdint>

#include "platform/Types.h"

using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, std::uintptr_t user, std::uintptr_t, std::uintptr_t);

inline constexpr UINT TIME_ONESHOT = 0;
inline constexpr UINT TIME_PERIODIC = 1;
inline constexpr UINT TIMERR_NOERROR = 0;
inline constexpr UINT TIMERR_NOCANDO = 97;

struct TIMECAPS {
    UINT wPeriodMin = 0;
    UINT wPeriodMax = 0;
};

// The periods the timers accept: 1 ms to 1,000,000 ms.
UINT timeGetDevCaps(TIMECAPS* caps, UINT size);
// The process's timer resolution; accepted for periods within the caps and
// otherwise without effect (deadlines are kept to the millisecond anyway).
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);
// Starts a timer; its id (never 0), or 0 when the period is outside the caps or
// no thread can be started.
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, std::uintptr_t user, UINT flags);
// Stops a timer and waits until its callback is no longer running (unless called
// from that callback itself). TIMERR_NOCANDO for an unknown id.
UINT timeKillEvent(UINT timerId);
