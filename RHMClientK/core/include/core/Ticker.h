// The periodic tick counter that paces the game loop: a timer thread counts ticks at
// absolute deadlines on the monotonic clock and signals an event; the main thread
// takes the pending ticks and, while the window is inactive, waits on the event. Each
// tick also wakes the main loop's wait (platform/LoopWake.h), where a loop whose frame
// is kept waits for its next tick.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Types.h"

namespace rhmnet {

class ITicker {
public:
    virtual ~ITicker() = default;
    // period in ms; resolution -1 means the default (10 ms). False when it cannot run.
    virtual bool Start(DWORD periodMs, int resolutionMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // Ticks counted and not yet taken.
    virtual DWORD Pending() const = 0;
    // Takes up to max pending ticks; the number taken.
    virtual DWORD Take(DWORD max) = 0;
    // Waits for the next tick signal; false on time-out.
    virtual bool Wait(DWORD ms) = 0;
};

class CClientTicker : public ITicker {
public:
    CClientTicker() = default;
    ~CClientTicker() override { Stop(); }
    CClientTicker(const CClientTicker&) = delete;
    CClientTicker& operator=(const CClientTicker&) = delete;

    bool Start(DWORD periodMs, int resolutionMs) override;
    void Stop() override;
    bool IsRunning() const override { return m_thread.joinable(); }
    DWORD Pending() const override { return m_pending.load(); }
    DWORD Take(DWORD max) override;
    bool Wait(DWORD ms) override;

private:
    void Run(DWORD periodMs);

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_signal = false;
    std::atomic<DWORD> m_pending{0};
    std::condition_variable m_tick;
};

} // namespace rhmnet
