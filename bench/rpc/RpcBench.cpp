// Encoding and decoding every call of the table, and a burst of queued server calls
// pumped on the main thread, each beside a baseline of plain copies over the same
// bytes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "BenchStart.h"
#include "radedoziraze/SSClient.h"
#include "rpc/RpcSamples.h"
#include "rpc/ServerMirror.h"
#include "rpc/Stub.h"
#include "scriptserver/ScriptServer.h"

namespace {

using namespace rhmrpc;

// One call's sample arguments, ready to encode, and their encoded bytes.
struct CallSample {
    // Must be given an args pointer of the tuple type it was instantiated for, as the cast inside
    // is unchecked. MakeCallSample sets both members together, which keeps them matched.
    void (*roundTrip)(const void* args, CSSPacket& scratch) = nullptr;
    // Made from a shared_ptr to the real tuple, so the right destructor still runs although the
    // type is erased here. Copies of a sample share one tuple.
    std::shared_ptr<void> args;
    std::vector<BYTE> bytes;
};

// One scratch packet serves every sample, so what the previous call left in it has to go before
// the next one is written.
void StartStore(CSSPacket& p)
{
    p.Reset();
    p.SetMode(CSSPacket::modeStore);
}

// Rewinds instead of resetting, because the bytes just stored are the ones to be read back.
void StartLoad(CSSPacket& p)
{
    p.Rewind();
    p.SetMode(CSSPacket::modeLoad);
}

// The copy lets the bytes outlive the packet they were encoded in.
std::vector<BYTE> BytesOf(const CSSPacket& p) { return std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize()); }

// The per-row templates take the argument tuple, not the call: calls with the same
// argument types share one instantiation, and the work that does not depend on the
// types lives in the plain functions above.
template <typename Tuple>
void RoundTrip(const void* args, CSSPacket& scratch)
{
    StartStore(scratch);
    WriteTuple(scratch, *static_cast<const Tuple*>(args));
    StartLoad(scratch);
    Tuple back;
    ReadTuple(scratch, back);
    benchmark::DoNotOptimize(back);
}

// The call's id seeds the generator, so a call gets the same arguments in each run and calls
// sharing a tuple type still get their own seed. The encoded bytes serve the baseline and the byte
// counts; RoundTrip encodes again from args.
template <typename Tuple>
CallSample MakeCallSample(DWORD id)
{
    SampleRng rng(id);
    auto args = std::make_shared<Tuple>();
    MakeSample(*args, rng);
    CSSPacket p(CSSPacket::modeStore);
    WriteTuple(p, *args);
    return CallSample{&RoundTrip<Tuple>, std::move(args), BytesOf(p)};
}

// Expands to one sample per call type, in the order of the list. The argument only carries the
// types, so callers pass an empty object.
template <typename... D>
std::vector<CallSample> MakeSamples(TypeList<D...>)
{
    return {MakeCallSample<typename D::Args::Tuple>(D::kId)...};
}

// Built on first use and shared by both benchmarks, so they work on identical calls. Callers fetch
// it before their timed loop, which keeps the encoding of samples out of the measurement.
const std::vector<CallSample>& AllSamples()
{
    static const std::vector<CallSample> samples = [] {
        auto client = MakeSamples(AllClientCalls{});
        auto server = MakeSamples(AllServerCalls{});
        client.insert(client.end(), server.begin(), server.end());
        return client;
    }();
    return samples;
}

// Every call's arguments encoded and decoded through the table's codecs.
void BM_EncodeDecodeEveryCall(benchmark::State& state)
{
    const auto& samples = AllSamples();
    CSSPacket scratch(CSSPacket::modeStore);
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const CallSample& s : samples) {
            s.roundTrip(s.args.get(), scratch);
            // Counted once per round trip, although the bytes are both written and read. The
            // baseline counts the same way, so the two rates compare directly.
            bytes += static_cast<int64_t>(s.bytes.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_EncodeDecodeEveryCall);

// Baseline: the same bytes copied into a buffer and read back as 32-bit words.
void BM_BaselineMemcpyAndParse(benchmark::State& state)
{
    const auto& samples = AllSamples();
    // Every sample has to fit in here, since the copy below goes by the sample's size alone.
    std::vector<BYTE> scratch(65536);
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const CallSample& s : samples) {
            std::memcpy(scratch.data(), s.bytes.data(), s.bytes.size());
            DWORD sum = 0;
            // Reads whole words only: a sample of 10 bytes gives the words at 0 and 4, and bytes 8
            // and 9 are copied but not summed. Adding to i, not subtracting from the size, keeps
            // samples under 4 bytes from wrapping around.
            for (size_t i = 0; i + 4 <= s.bytes.size(); i += 4) {
                DWORD w;
                std::memcpy(&w, scratch.data() + i, 4);
                sum += w;
            }
            benchmark::DoNotOptimize(sum);
            bytes += static_cast<int64_t>(s.bytes.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_BaselineMemcpyAndParse);

// ---- a burst of queued server calls ------------------------------------------------

constexpr int kBurst = 10000;

class BenchClient : public CSSClient {
public:
    BenchClient() { m_version = SSVERSIONINFO(1, 5, 50); }
    // Disconnects while the overrides below are still in place; in the base destructor they would
    // no longer be reached. It also covers the early exits of the benchmark.
    ~BenchClient() override { Disconnect(); }
    bool ProcessOtherPacket(SSMACHINEID, CSSPacket&, DWORD) override { return true; }
    bool OnSocketError(DWORD, SOCKTYPE) override { return false; }
    bool OnSendError(DWORD) override { return false; }
};

// Overrides the two calls that a burst contains and counts them, so the benchmark can tell at the
// end whether all of them arrived.
struct CountingStub : CRHMRpcServerToClient_Stub {
    int64_t heard = 0;
    RPCRESULT RecvChatLine(SSMACHINEID, SSMACHINEID, const SSMACHINEID&, const char* text, const DWORD&) override
    {
        // Adds 1 only for a non-empty text, so a chat line that arrives without its text shows up
        // as a lost call.
        heard += text[0] != 0;
        return RPC_OK;
    }
    RPCRESULT InformNotice(SSMACHINEID, SSMACHINEID, const CString&, const DWORD&, const CString&) override
    {
        ++heard;
        return RPC_OK;
    }
};

// The server side of the burst: on each request it sends kBurst server calls.
struct Burst {
    // Filled by the constructor and not changed afterwards, which is why the server script can
    // send them without holding the lock.
    std::vector<std::vector<BYTE>> bodies;
    std::mutex lock;
    std::condition_variable cv;
    // A running total that is never reset. The script compares it with its own count of bursts
    // sent.
    int requested = 0;
    std::atomic<bool> stop{false};

    Burst()
    {
        // Encoding happens once, ahead of the timing. Even positions hold notices and odd ones
        // chat lines, 5000 of each, numbered from 1.
        for (int i = 0; i < kBurst; ++i) {
            CSSPacket body(CSSPacket::modeStore);
            if (i % 2)
                CRHMRpcServerMirror::Encode::RecvChatLine(body, static_cast<DWORD>(i + 1), static_cast<SSMACHINEID>(7),
                                                          CFLString<300>("a line of chat"), 1);
            else CRHMRpcServerMirror::Encode::InformNotice(body, static_cast<DWORD>(i + 1), "system", 1, "notice text");
            bodies.emplace_back(body.GetBuffer(), body.GetBuffer() + body.GetSize());
        }
    }
};

void BM_BurstThroughProcessQueuedMessages(benchmark::State& state)
{
    // Declared before the server because the script captures it by reference and must not outlive
    // it.
    Burst burst;
    scriptserver::ScriptServer server;
    server.SetScript([&](scriptserver::Connection& c) {
        std::unique_lock<std::mutex> l(burst.lock);
        int sent = 0;
        while (!burst.stop) {
            // Comparing totals means a request posted during a send is not lost: with requested at
            // 3 and sent at 2, the wait returns at once.
            burst.cv.wait(l, [&] { return burst.stop || burst.requested > sent; });
            if (burst.stop) break;
            ++sent;
            // Released while sending, so the main thread can post a request or the stop meanwhile.
            l.unlock();
            for (const auto& b : burst.bodies) c.SendFrame(b.data(), b.size());
            l.lock();
        }
    });
    if (!server.Start()) {
        state.SkipWithError("no loopback server");
        return;
    }
    BenchClient client;
    CountingStub stub;
    client.Attach(&stub);
    if (client.ConnectToServer("127.0.0.1", server.Port()) != SS_OK) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        // Sending and receiving stay untimed. The timer resumes only when the whole burst is
        // queued, so the pumping alone is measured.
        state.PauseTiming();
        {
            std::lock_guard<std::mutex> l(burst.lock);
            ++burst.requested;
        }
        burst.cv.notify_all();
        while (client.GetRecvQueueAmount() < kBurst) client.WaitForQueuedMessage(1000);
        state.ResumeTiming();
        client.ProcessQueuedMessages();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    {
        std::lock_guard<std::mutex> l(burst.lock);
        // Set under the lock, so the change can't fall between the script's test of its condition
        // and its going to sleep, where the notification would be missed.
        burst.stop = true;
    }
    burst.cv.notify_all();
    client.Disconnect();
    server.Stop();
    // Each iteration must add exactly kBurst, so 20 iterations have to end at 200,000.
    if (stub.heard != state.iterations() * kBurst) state.SkipWithError("calls lost");
}
// The fixed count stops the framework from raising the iterations until enough timed work has run,
// which would repeat the untimed sending just as often.
BENCHMARK(BM_BurstThroughProcessQueuedMessages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::SmokeOr(20, 1));

// Baseline: the same 10,000 bodies copied out of a queue and their id, serial and
// first value read with plain copies.
void BM_BaselineBurstMemcpyAndParse(benchmark::State& state)
{
    Burst burst;
    std::vector<std::vector<BYTE>> queue;
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled with the timer paused, so copying the bodies into the queue is not counted,
        // while the clear at the end of the iteration is.
        queue = burst.bodies;
        state.ResumeTiming();
        DWORD sum = 0;
        std::vector<BYTE> copy(65536);
        for (const auto& b : queue) {
            std::memcpy(copy.data(), b.data(), b.size());
            DWORD id, serial, value;
            std::memcpy(&id, copy.data(), 4);
            std::memcpy(&serial, copy.data() + 4, 4);
            std::memcpy(&value, copy.data() + 8, 4);
            sum += id + serial + value;
        }
        benchmark::DoNotOptimize(sum);
        queue.clear();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_BaselineBurstMemcpyAndParse)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::SmokeOr(20, 1));

} // namespace
