// A server flooding the client with small server calls, as fast as loopback takes
// them, while the main thread drains the queue: frames per second through the
// bounded receive queue, next to the same queue without bounds (one run, both).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchStart.h"
#include "radedoziraze/SSClient.h"
#include "scriptserver/ScriptServer.h"

namespace {

constexpr int kFramesPerBatch = 512;
constexpr int kFramesPerIteration = 10000;

class FloodedClient : public CSSClient {
public:
    FloodedClient() { m_version = SSVERSIONINFO(1, 5, 50); }
    ~FloodedClient() override { Disconnect(); }
    bool ProcessOtherPacket(SSMACHINEID, CSSPacket&, DWORD) override
    {
        ++processed;
        return true;
    }
    bool OnSocketError(DWORD, SOCKTYPE) override { return false; }
    bool OnSendError(DWORD) override { return false; }
    std::uint64_t processed = 0;
};

// One send of many frames: a server call 9999 with one int, serials counting up.
std::vector<BYTE> Batch()
{
    std::vector<BYTE> bytes;
    for (int i = 0; i < kFramesPerBatch; ++i) {
        BYTE frame[4 + 12];
        kwframe::WriteHeader(frame, kwframe::kData, 12);
        const DWORD body[3] = {9999, static_cast<DWORD>(i + 1), 7};
        std::memcpy(frame + 4, body, sizeof body);
        bytes.insert(bytes.end(), frame, frame + sizeof frame);
    }
    return bytes;
}

// maxMessages 0: the client's own bounds; SIZE_MAX: no bounds.
void Flood(benchmark::State& state, size_t maxMessages)
{
    scriptserver::ScriptServer server;
    if (!server.Start()) {
        state.SkipWithError("no server");
        return;
    }
    std::atomic<bool> stop{false};
    const std::vector<BYTE> batch = Batch();
    server.SetScript([&](scriptserver::Connection& c) {
        while (!stop.load())
            if (!c.SendRaw(batch.data(), batch.size())) return;
    });
    FloodedClient client;
    if (maxMessages == std::numeric_limits<size_t>::max())
        client.SetRecvQueueLimits(maxMessages, std::numeric_limits<size_t>::max());
    else if (maxMessages) client.SetRecvQueueLimits(maxMessages, 0);
    if (client.ConnectToServer("127.0.0.1", server.Port()) != SS_OK) {
        state.SkipWithError("no connection");
        return;
    }
    int mostQueued = 0;
    for (auto _ : state) {
        const std::uint64_t target = client.processed + kFramesPerIteration;
        while (client.processed < target) {
            client.WaitForQueuedMessage(10);
            mostQueued = std::max(mostQueued, client.GetRecvQueueAmount());
            client.ProcessQueuedMessages();
        }
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerIteration, benchmark::Counter::kIsRate);
    state.counters["most_queued"] = mostQueued;
    stop.store(true);
    client.Disconnect();
}

void BM_FloodBoundedQueue(benchmark::State& state) { Flood(state, 0); }
void BM_FloodUnboundedQueue(benchmark::State& state) { Flood(state, std::numeric_limits<size_t>::max()); }
// A bound the flood really reaches: the receive thread waits for room each time.
void BM_FloodQueueBoundOf64(benchmark::State& state) { Flood(state, 64); }

} // namespace

// Few iterations: without bounds the queue grows as long as the flood outpaces the
// main thread.
BENCHMARK(BM_FloodBoundedQueue)->UseRealTime()->Iterations(benchsupport::SmokeOr(20, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodUnboundedQueue)
    ->UseRealTime()
    ->Iterations(benchsupport::SmokeOr(20, 1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodQueueBoundOf64)
    ->UseRealTime()
    ->Iterations(benchsupport::SmokeOr(20, 1))
    ->Unit(benchmark::kMillisecond);
