// The game loop's own cost per pass with an empty scene: a core and host that do
// nothing, so what is measured is the loop's bookkeeping.
#include <benchmark/benchmark.h>

#include "app/GameWindow.h"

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
    void Stop() override {}
    bool WaitForTick(DWORD) override { return true; }
    DWORD pending = 0;
};

class IdleHost : public IGameHost {
public:
    DWORD Now() override { return ++now; }
    bool PeekMessage(WindowMessage&) override { return false; }
    LRESULT DispatchMessage(const WindowMessage&) override { return 0; }
    void DrawFrame() override {}
    void UpdateGameFrame() override {}
    bool HasBridgeCommand() override { return false; }
    bool ExecuteBridgeCommands() override { return true; }
    void ShowSystemNotice(const char*) override {}
    void SwitchDisplay() override {}
    void ShowMessage(const char*) override {}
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
