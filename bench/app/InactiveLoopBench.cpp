// The inactive game loop over 10 s on the client core's real 100 ms ticker: it must
// block on the ticker between passes, so its CPU time stays a tiny part of the wall
// time (the CPU column against the real-time column).
#include <benchmark/benchmark.h>

#include "BenchStart.h"
#include "NullGameHost.h"
#include "core/Ticker.h"
#include "platform/Clock.h"

namespace {

class TickerCore : public IGameCore {
public:
    explicit TickerCore(rhmnet::ITicker& ticker) : m_ticker(ticker) {}
    DWORD PendingTicks() override { return m_ticker.Pending(); }
    void ConsumeTicks(DWORD n) override { m_ticker.Take(n); }
    void SetTicksThisPass(DWORD) override {}
    void ProcessQueuedMessages() override {}
    void UpdateFrame() override {}
    bool IsRunning() override { return true; }
    LONG ConnectionState() override { return 1; }
    bool ServerStoppedMidMessage() override { return false; }
    void Stop() override {}
    bool WaitForTick(DWORD ms) override { return m_ticker.Wait(ms); }

private:
    rhmnet::ITicker& m_ticker;
};

class QuietHost : public NullGameHost {
public:
    DWORD Now() override { return timeGetTime(); }
    void DrawFrame() override { ++frames; }
    int frames = 0;
};

void BM_InactiveLoop(benchmark::State& state)
{
    const DWORD seconds = static_cast<DWORD>(state.range(0));
    for (auto _ : state) {
        rhmnet::CClientTicker ticker;
        ticker.Start(100, -1);
        TickerCore core(ticker);
        QuietHost host;
        g_gameWindow = GameWindowState{};
        g_gameWindow.gameActive = false;
        const DWORD start = timeGetTime();
        int passes = 0;
        while (static_cast<DWORD>(timeGetTime() - start) < seconds * 1000) {
            RunGamePass(core, host);
            ++passes;
        }
        ticker.Stop();
        state.counters["passes"] = passes;
        state.counters["frames"] = host.frames;
    }
}

} // namespace

BENCHMARK(BM_InactiveLoop)
    ->Arg(benchsupport::SmokeOr(10, 1))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
