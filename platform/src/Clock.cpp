/*
 * Supplies the process-wide millisecond clock through an atomic pointer, at first to the system
 * clock. SetClock swaps in another one, or the system clock again for null; it takes no ownership,
 * so a replacement must outlive its use.
 */
#include "platform/Clock.h"

#include <ctime>

namespace platform {
namespace {

class SystemClock : public IClock {
public:
    DWORD NowMs() override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Truncation to 32 bits is the wrap the callers expect.
        auto ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ull +
                  static_cast<unsigned long long>(ts.tv_nsec) / 1000000ull;
        return static_cast<DWORD>(ms);
    }
    void SleepMs(DWORD ms) override
    {
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // An interrupted nanosleep writes the remaining time back into ts, so the loop sleeps only
        // the rest.
        while (nanosleep(&ts, &ts) != 0) {}
    }
};

SystemClock g_system;
std::atomic<IClock*> g_clock{&g_system};

} // namespace

IClock& Clock() { return *g_clock.load(std::memory_order_acquire); }
void SetClock(IClock* clock) { g_clock.store(clock ? clock : &g_system, std::memory_order_release); }

} // namespace platform
