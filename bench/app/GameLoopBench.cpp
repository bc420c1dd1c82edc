// The game loop's own cost per pass with an empty scene: a core and host that do
// nothing, so what is measured is the loop's bookkeeping.
#include <benchmark/benchmark.h>

#include "NullGameHost.h"

namespace {

class IdleCore : public IGameCore {
public:
    DWORD PendingTicks() override { return pending; }
    void ConsumeTicks(DWORD n) override { pending -= n; }
    void SetTicksThisPass(DWORD) override {}
    void ProcessQueuedMessages() override {}
    void UpdateFrame() override {}
    bool IsRunning() override { return true; }
    LONG ConnectionState() override { return 1; }
    bool ServerStoppedMidMessage() override { return false; }
    void Stop() override {}
    bool WaitForTick(DWORD) override { return true; }
    DWORD pending = 0;
};

class IdleHost : public NullGameHost {
public:
    DWORD Now() override { return ++now; }
    DWORD now = 0;
};

void BM_GamePassNoTicks(benchmark::State& state)
{
    IdleCore core;
    IdleHost host;
    g_gameWindow = GameWindowState{};
    for (auto _ : state) benchmark::DoNotOptimize(RunGamePass(core, host));
}

void BM_GamePassOneTick(benchmark::State& state)
{
    IdleCore core;
    IdleHost host;
    g_gameWindow = GameWindowState{};
    for (auto _ : state) {
        core.pending = 1;
        benchmark::DoNotOptimize(RunGamePass(core, host));
    }
}

} // namespace

BENCHMARK(BM_GamePassNoTicks);
BENCHMARK(BM_GamePassOneTick);
