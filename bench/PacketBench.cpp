// Packet throughput: typed values (ints, floats, texts) per second, written and
// read (through the operators and through a cursor), and bulk copies, each beside a
// plain std::vector append or read or a memcpy of the same bytes so the overhead is
// visible.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "radedoziraze/SSPacket.h"

namespace {

constexpr int kValues = 8192; // 8192 ints fill half a packet
constexpr int kTexts = 2048;  // 2048 texts of 12 bytes and their lengths: 28 KiB
const char* const kText = "player-12345";

// The plain references: append a value's bytes to a vector, read them back with a
// bounds check, as a hand-written encoder would.
template <typename T>
void Append(std::vector<BYTE>& v, const T& value)
{
    // The object's bytes go in as they lie in memory, in the machine's own byte order, so T has to
    // be a type that can be copied bytewise.
    const BYTE* b = reinterpret_cast<const BYTE*>(&value);
    v.insert(v.end(), b, b + sizeof value);
}

template <typename T>
bool Take(const std::vector<BYTE>& v, size_t& pos, T& value)
{
    // Subtracting keeps the check free of overflow as long as pos is no larger than the size,
    // which holds because pos moves only after a check. On failure neither value nor pos changes.
    if (v.size() - pos < sizeof value) return false;
    std::memcpy(&value, v.data() + pos, sizeof value);
    pos += sizeof value;
    return true;
}

template <typename T>
void PacketWrite(benchmark::State& state)
{
    for (auto _ : state) {
        // A new packet each pass, so making it and filling it from empty are both in the measured
        // time.
        CSSPacket p(CSSPacket::modeStore);
        for (int i = 0; i < kValues; ++i) p << static_cast<T>(i);
        benchmark::DoNotOptimize(p.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

template <typename T>
void VectorWrite(benchmark::State& state)
{
    for (auto _ : state) {
        // No reserve: the vector's regrowth from empty is part of what is timed.
        std::vector<BYTE> v;
        for (int i = 0; i < kValues; ++i) Append(v, static_cast<T>(i));
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// Each value read is handed on at once, as a decoder hands it to its record: summed
// up instead, the reference loop turns into a vectorised sum that measures the
// additions rather than the reading.
template <typename T>
void PacketRead(benchmark::State& state)
{
    CSSPacket src(CSSPacket::modeStore);
    for (int i = 0; i < kValues; ++i) src << static_cast<T>(i);
    CSSPacket in(CSSPacket::modeLoad);
    in.Assign(src.GetBuffer(), src.GetSize());
    for (auto _ : state) {
        // The pass before left the read point behind the last value; without this the next pass
        // would not start at the first one again.
        in.Rewind();
        T v = 0;
        for (int i = 0; i < kValues; ++i) {
            in >> v;
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

template <typename T>
void VectorRead(benchmark::State& state)
{
    std::vector<BYTE> src;
    for (int i = 0; i < kValues; ++i) Append(src, static_cast<T>(i));
    for (auto _ : state) {
        size_t pos = 0;
        T v = 0;
        for (int i = 0; i < kValues; ++i) {
            // The source holds exactly kValues values, so the break is not taken; the check stays
            // in as part of the reference's cost per value.
            if (!Take(src, pos, v)) break;
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// The same runs through a cursor, which keeps the point in a register for the run.
template <typename T>
void CursorWrite(benchmark::State& state)
{
    for (auto _ : state) {
        CSSPacket p(CSSPacket::modeStore);
        {
            // The inner block ends the cursor before GetBuffer is called: while it lives, the
            // cursor and not the packet keeps the current point.
            CSSPacket::Cursor c(p);
            for (int i = 0; i < kValues; ++i) c << static_cast<T>(i);
        }
        benchmark::DoNotOptimize(p.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

template <typename T>
void CursorRead(benchmark::State& state)
{
    CSSPacket src(CSSPacket::modeStore);
    for (int i = 0; i < kValues; ++i) src << static_cast<T>(i);
    CSSPacket in(CSSPacket::modeLoad);
    in.Assign(src.GetBuffer(), src.GetSize());
    for (auto _ : state) {
        in.Rewind();
        // Made after Rewind, so that it starts from the first value, and gone at the end of the
        // pass, before the packet is rewound again.
        CSSPacket::Cursor c(in);
        T v = 0;
        for (int i = 0; i < kValues; ++i) {
            c >> v;
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// Named wrappers, because BENCHMARK reports a function under the name it is given; each picks the
// value type for one of the templates above.
void BM_PacketWriteFloats(benchmark::State& state) { PacketWrite<float>(state); }
void BM_CursorWriteFloats(benchmark::State& state) { CursorWrite<float>(state); }
void BM_CursorReadFloats(benchmark::State& state) { CursorRead<float>(state); }
void BM_CursorWriteInts(benchmark::State& state) { CursorWrite<int>(state); }
void BM_CursorReadInts(benchmark::State& state) { CursorRead<int>(state); }
void BM_VectorAppendFloats(benchmark::State& state) { VectorWrite<float>(state); }
void BM_PacketReadFloats(benchmark::State& state) { PacketRead<float>(state); }
void BM_VectorReadFloats(benchmark::State& state) { VectorRead<float>(state); }
void BM_VectorReadInts(benchmark::State& state) { VectorRead<int>(state); }

void BM_PacketWriteTexts(benchmark::State& state)
{
    for (auto _ : state) {
        CSSPacket p(CSSPacket::modeStore);
        for (int i = 0; i < kTexts; ++i) p << kText;
        benchmark::DoNotOptimize(p.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_VectorAppendTexts(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<BYTE> v;
        for (int i = 0; i < kTexts; ++i) {
            const size_t n = std::strlen(kText);
            // Two bytes of length, then the 12 characters without their terminator: 14 bytes a
            // text, 28,672 for all 2048.
            Append(v, static_cast<WORD>(n));
            v.insert(v.end(), kText, kText + n);
        }
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_PacketReadTexts(benchmark::State& state)
{
    CSSPacket src(CSSPacket::modeStore);
    for (int i = 0; i < kTexts; ++i) src << kText;
    CSSPacket in(CSSPacket::modeLoad);
    in.Assign(src.GetBuffer(), src.GetSize());
    for (auto _ : state) {
        in.Rewind();
        size_t total = 0;
        CString text;
        for (int i = 0; i < kTexts; ++i) {
            in >> text;
            total += text.GetLength();
        }
        // Every text read adds its length to this sum, so handing the sum on once per pass gives
        // each read a result that is used.
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_VectorReadTexts(benchmark::State& state)
{
    std::vector<BYTE> src;
    for (int i = 0; i < kTexts; ++i) {
        const size_t n = std::strlen(kText);
        Append(src, static_cast<WORD>(n));
        src.insert(src.end(), kText, kText + n);
    }
    for (auto _ : state) {
        size_t pos = 0, total = 0;
        std::string text;
        for (int i = 0; i < kTexts; ++i) {
            WORD n = 0;
            // Take moves pos past the length, then the rest is checked against n before the
            // characters are read. The order matters: n holds a length only once Take has
            // succeeded.
            if (!Take(src, pos, n) || src.size() - pos < n) break;
            text.assign(reinterpret_cast<const char*>(src.data() + pos), n);
            pos += n;
            total += text.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_PacketWriteInts(benchmark::State& state) { PacketWrite<int>(state); }

void BM_VectorAppendInts(benchmark::State& state) { VectorWrite<int>(state); }

void BM_PacketReadInts(benchmark::State& state) { PacketRead<int>(state); }

void BM_PacketBulkWriteRead(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<BYTE> data(static_cast<size_t>(n), 0x5A), out(static_cast<size_t>(n));
    for (auto _ : state) {
        CSSPacket p(CSSPacket::modeStore);
        p.Write(data.data(), static_cast<unsigned>(n));
        // Back to the start and into load mode, so that the read covers the n bytes just written.
        p.SetPoint(0);
        p.SetMode(CSSPacket::modeLoad);
        p.Read(out.data(), static_cast<unsigned>(n));
        benchmark::DoNotOptimize(out.data());
    }
    // Each byte counts twice, once written and once read: n = 1024 gives 2048 bytes a pass.
    state.SetBytesProcessed(state.iterations() * n * 2);
}

void BM_MemcpyBulk(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<BYTE> data(n, 0x5A), mid, out(n);
    for (auto _ : state) {
        // mid outlives the pass and keeps its capacity, so only the first assign allocates, while
        // the packet benchmark makes a new packet each time.
        mid.assign(data.begin(), data.end());
        std::memcpy(out.data(), mid.data(), n);
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat memory as read here, so the copy into out has to be carried
        // out.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n) * 2);
}

} // namespace

// Benchmarks run in the order they are registered, so the variants of one operation stand next to
// each other in the report.
BENCHMARK(BM_PacketWriteInts);
BENCHMARK(BM_CursorWriteInts);
BENCHMARK(BM_VectorAppendInts);
BENCHMARK(BM_PacketReadInts);
BENCHMARK(BM_CursorReadInts);
BENCHMARK(BM_VectorReadInts);
BENCHMARK(BM_PacketWriteFloats);
BENCHMARK(BM_CursorWriteFloats);
BENCHMARK(BM_VectorAppendFloats);
BENCHMARK(BM_PacketReadFloats);
BENCHMARK(BM_CursorReadFloats);
BENCHMARK(BM_VectorReadFloats);
BENCHMARK(BM_PacketWriteTexts);
BENCHMARK(BM_VectorAppendTexts);
BENCHMARK(BM_PacketReadTexts);
BENCHMARK(BM_VectorReadTexts);
// The argument is the byte count that range(0) returns. 8192 ints of 4 bytes are half a packet, so
// 65536 bytes are a whole one.
BENCHMARK(BM_PacketBulkWriteRead)->Arg(1024)->Arg(65536);
BENCHMARK(BM_MemcpyBulk)->Arg(1024)->Arg(65536);
