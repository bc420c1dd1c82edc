// Packet throughput: typed values per second and bulk copies, each beside a plain
// std::vector append or memcpy of the same bytes so the overhead is visible.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "radedoziraze/SSPacket.h"

namespace {

constexpr int kValues = 8192; // 8192 ints fill half a packet

void BM_PacketWriteInts(benchmark::State& state)
{
    for (auto _ : state) {
        CSSPacket p(CSSPacket::modeStore);
        for (int i = 0; i < kValues; ++i) p << i;
        benchmark::DoNotOptimize(p.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_VectorAppendInts(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<BYTE> v;
        for (int i = 0; i < kValues; ++i) {
            const BYTE* b = reinterpret_cast<const BYTE*>(&i);
            v.insert(v.end(), b, b + sizeof i);
        }
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_PacketReadInts(benchmark::State& state)
{
    CSSPacket src(CSSPacket::modeStore);
    for (int i = 0; i < kValues; ++i) src << i;
    CSSPacket in(CSSPacket::modeLoad);
    in.Assign(src.GetBuffer(), src.GetSize());
    for (auto _ : state) {
        in.Rewind();
        int sum = 0, v = 0;
        for (int i = 0; i < kValues; ++i) {
            in >> v;
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_PacketBulkWriteRead(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<BYTE> data(static_cast<size_t>(n), 0x5A), out(static_cast<size_t>(n));
    for (auto _ : state) {
        CSSPacket p(CSSPacket::modeStore);
        p.Write(data.data(), static_cast<unsigned>(n));
        p.SetPoint(0);
        p.SetMode(CSSPacket::modeLoad);
        p.Read(out.data(), static_cast<unsigned>(n));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * n * 2);
}

void BM_MemcpyBulk(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<BYTE> data(n, 0x5A), mid, out(n);
    for (auto _ : state) {
        mid.assign(data.begin(), data.end());
        std::memcpy(out.data(), mid.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n) * 2);
}

} // namespace

BENCHMARK(BM_PacketWriteInts);
BENCHMARK(BM_VectorAppendInts);
BENCHMARK(BM_PacketReadInts);
BENCHMARK(BM_PacketBulkWriteRead)->Arg(1024)->Arg(65536);
BENCHMARK(BM_MemcpyBulk)->Arg(1024)->Arg(65536);
