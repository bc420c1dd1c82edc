// The ticker against a plain timerfd loop: ticks counted at 100 ms, and period
// jitter (p99 of |period - interval|) and drift (where the last tick fell against
// where it should) at 10 ms. RHM_TICKER_SECONDS sets the length (default 60;
// the 100 ms count runs a sixth of it, 10 s by default).
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchStart.h"
#include "radedoziraze/Ticker.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds()
{
    const char* s = std::getenv("RHM_TICKER_SECONDS");
    // The smoke run of the test command: long enough for a hundred ticks of 10 ms.
    const double fallback = benchsupport::Smoke() ? 1.2 : 60.0;
    const double v = s ? std::atof(s) : fallback;
    return v > 0 ? v : fallback;
}

struct Stats {
    double ticks = 0;
    double jitterP99 = 0;
    double driftMs = 0;
};

Stats Summarise(const std::vector<Clock::time_point>& at, Clock::time_point start, double intervalMs)
{
    Stats s;
    s.ticks = static_cast<double>(at.size());
    if (at.empty()) return s;
    std::vector<double> jitter;
    for (size_t i = 1; i < at.size(); ++i) {
        const double period = std::chrono::duration<double, std::milli>(at[i] - at[i - 1]).count();
        jitter.push_back(std::fabs(period - intervalMs));
    }
    std::sort(jitter.begin(), jitter.end());
    if (!jitter.empty()) s.jitterP99 = jitter[std::min(jitter.size() - 1, jitter.size() * 99 / 100)];
    const double expected = intervalMs * static_cast<double>(at.size());
    s.driftMs = std::chrono::duration<double, std::milli>(at.back() - start).count() - expected;
    return s;
}

// Wakes on the tick event; each tick pending at a wake-up counts with the wake time.
std::vector<Clock::time_point> RunTicker(DWORD intervalMs, double seconds, Clock::time_point& start)
{
    CTicker t;
    std::vector<Clock::time_point> at;
    start = Clock::now();
    t.Start(intervalMs, 0xFFFFFFFFu);
    const auto end = start + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (WaitForSingleObject(t.GetTickEvent(), 1000) != WAIT_OBJECT_0) continue;
        const DWORD n = t.GetTicked();
        const auto now = Clock::now();
        for (DWORD i = 0; i < n; ++i) at.push_back(now);
        t.ConsumeTick(n);
    }
    t.Stop();
    return at;
}

std::vector<Clock::time_point> RunTimerfd(DWORD intervalMs, double seconds, Clock::time_point& start)
{
    std::vector<Clock::time_point> at;
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    itimerspec spec{};
    spec.it_interval.tv_nsec = static_cast<long>(intervalMs) * 1000000L;
    spec.it_value = spec.it_interval;
    start = Clock::now();
    ::timerfd_settime(fd, 0, &spec, nullptr);
    const auto end = start + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        uint64_t expirations = 0;
        if (::read(fd, &expirations, sizeof expirations) != sizeof expirations) break;
        const auto now = Clock::now();
        for (uint64_t i = 0; i < expirations; ++i) at.push_back(now);
    }
    ::close(fd);
    return at;
}

template <bool Ticker>
void BM_Periodic(benchmark::State& state)
{
    const DWORD interval = static_cast<DWORD>(state.range(0));
    const double seconds = interval >= 100 ? Seconds() / 6.0 : Seconds();
    Stats s;
    for (auto _ : state) {
        Clock::time_point start;
        const auto at = Ticker ? RunTicker(interval, seconds, start) : RunTimerfd(interval, seconds, start);
        s = Summarise(at, start, interval);
    }
    state.counters["ticks"] = s.ticks;
    state.counters["jitter_p99_ms"] = s.jitterP99;
    state.counters["drift_ms"] = s.driftMs;
}
BENCHMARK_TEMPLATE(BM_Periodic, true)->Name("BM_Ticker")->Arg(100)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_TEMPLATE(BM_Periodic, false)->Name("BM_Timerfd")->Arg(100)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
