// The monotonic millisecond clock. Readings are uint32 milliseconds that wrap, as
// the engine's time-outs and tickers expect. Tests swap in a clock they drive.
#pragma once

#include <atomic>

#include "platform/Types.h"

namespace platform {

class IClock {
public:
    virtual ~IClock() = default;
    virtual DWORD NowMs() = 0;
    virtual void SleepMs(DWORD ms) = 0;
};

// The clock in force; the system clock unless a test installed another.
IClock& Clock();
// Installs a clock; nullptr restores the system clock. Not for use while other
// threads read the clock.
void SetClock(IClock* clock);

// A clock that moves only when told to; SleepMs advances it.
class FakeClock : public IClock {
public:
    explicit FakeClock(DWORD start = 0) : m_now(start) {}
    DWORD NowMs() override { return m_now.load(); }
    void SleepMs(DWORD ms) override { m_now.fetch_add(ms); }
    void Advance(DWORD ms) { m_now.fetch_add(ms); }
    void Set(DWORD now) { m_now.store(now); }

private:
    std::atomic<DWORD> m_now;
};

} // namespace platform

// The names the rest of the code calls.
inline DWORD timeGetTime() { return platform::Clock().NowMs(); }
inline DWORD GetTickCount() { return platform::Clock().NowMs(); }
inline void Sleep(DWORD ms) { platform::Clock().SleepMs(ms); }
