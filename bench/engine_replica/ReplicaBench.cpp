// The replication runtime's per-tick work: 5000 update messages applied and one
// frame over 5000 objects with 10% changed, beside a plain std::map walk over the
// same ids as the floor. Allocations are counted by replacing the global operator
// new; a frame in which nothing changed must allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <vector>

#include "ReplicaTestClasses.h"

#include "CountingNew.h"

using namespace replica_test;

namespace {
constexpr DWORD kObjects = 5000;

// Builds the bytes of a message that creates one object with 100 as its first value. The order and
// type of each << fix the byte layout, so BYTE{0} and a plain 0 are not interchangeable. The bytes
// are copied out because the packet ends with this function.
std::vector<BYTE> CreateMessage(DWORD id)
{
    CSSPacket p(CSSPacket::modeStore);
    p << BYTE{2} << SSMACHINEID{7} << kPawnClass << BYTE{0};
    p << MakeObjectId(id);
    p << 100 << CString("pawn") << C3DVector() << C3DVector();
    return {p.GetBuffer(), p.GetBuffer() + p.GetSize()};
}

std::vector<BYTE> UpdateMessage(DWORD id, int hp)
{
    CSSPacket p(CSSPacket::modeStore);
    p << BYTE{1} << MakeObjectId(id) << BYTE{0} << hp << BYTE{3};
    return {p.GetBuffer(), p.GetBuffer() + p.GetSize()};
}

// Fills the manager through RecvMessage, the same entry the timed loop uses, and keeps one
// ready-made update per object so that building messages is not timed.
struct World {
    CTestManager manager;
    std::vector<CTestPawn*> pawns;
    std::vector<std::vector<BYTE>> updates;

    World()
    {
        manager.recordSends = false;
        manager.Start();
        const SSMACHINEID sender{7};
        for (DWORD id = 1; id <= kObjects; ++id) {
            // Ids are multiples of three, from 3 to 15000, so they have gaps; BM_PlainMapWalk uses
            // the same keys.
            const std::vector<BYTE> bytes = CreateMessage(id * 3);
            CSSPacket p(CSSPacket::modeLoad);
            p.Assign(bytes.data(), static_cast<int>(bytes.size()));
            manager.RecvMessage(&sender, p, 1);
            CEOClientObject* o = nullptr;
            manager.GetObjectA(MakeObjectId(id * 3), &o);
            // The static_cast checks nothing: it relies on the create message having made a
            // CTestPawn under this id.
            pawns.push_back(static_cast<CTestPawn*>(o));
            // The object with id 30 gets an update carrying hp 10, and the same bytes are replayed
            // in every iteration.
            updates.push_back(UpdateMessage(id * 3, static_cast<int>(id)));
        }
    }
};

void BM_ApplyUpdatesAndFrame(benchmark::State& state)
{
    World w;
    const SSMACHINEID sender{7};
    CSSPacket p(CSSPacket::modeLoad);
    int round = 0;
    for (auto _ : state) {
        for (const auto& bytes : w.updates) {
            p.Assign(bytes.data(), static_cast<int>(bytes.size()));
            w.manager.RecvMessage(&sender, p, 1);
        }
        ++round;
        // Every tenth pawn is 500 of the 5000. The pawn at index 20 has just been updated to 21
        // and is set to 27 in round 1 and 34 in round 2; since round * 7 is never 1, the new value
        // always differs from the one in the update.
        for (size_t i = 0; i < w.pawns.size(); i += 10) w.pawns[i]->SetHp(round * 7 + static_cast<int>(i));
        w.manager.UpdateFrame(100);
    }
    state.counters["sent_per_frame"] =
        benchmark::Counter(static_cast<double>(w.manager.sendCount) / static_cast<double>(round));
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ApplyUpdatesAndFrame)->Unit(benchmark::kMicrosecond);

void BM_UnchangedFrame(benchmark::State& state)
{
    World w;
    w.manager.UpdateFrame(100); // the reused frame packet gets its buffer once
    const long long before = g_allocations.load();
    for (auto _ : state) w.manager.UpdateFrame(100);
    // Read straight after the loop, before the counters below are stored, because storing them
    // allocates too.
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // The total is tested, not the average: one allocation in 10,000 frames would show as only
    // 0.0001 per frame but still fails the run.
    if (allocations != 0) state.SkipWithError("a frame without changes allocated");
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// The floor: the same ids, a std::map walk touching each value once.
void BM_PlainMapWalk(benchmark::State& state)
{
    std::map<DWORD, int*> map;
    std::vector<int> values(kObjects, 1);
    // Key 3 points at values[0] and key 15000 at values[4999]. The vector has its full size
    // beforehand, so the pointers stay valid.
    for (DWORD id = 1; id <= kObjects; ++id) map.emplace(id * 3, &values[id - 1]);
    for (auto _ : state) {
        long long sum = 0;
        for (auto& [id, v] : map) sum += ++*v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainMapWalk)->Unit(benchmark::kMicrosecond);
} // namespace
