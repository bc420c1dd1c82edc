// Reader/writer locks: the cost of an uncontended read or write lock, and a
// read-heavy load (one write in 16) over several threads: the read/pre-write/write
// mutex, its write-lock-only variant and the fast reader/writer mutex, each beside
// std::shared_mutex in the same run.
#include <benchmark/benchmark.h>

#include <mutex>
#include <shared_mutex>
#include <type_traits>

#include "radedoziraze/RPWLockVariants.h"
#include "radedoziraze/RPWMutex.h"
#include "radedoziraze/RPWSyncChecker.h"

namespace {

// A plain int, guarded by whichever lock is being measured. Reading or incrementing it keeps the
// locked section from being empty.
int g_shared = 0;

// Left undefined on purpose of selection: a lock type that matches no specialisation below fails
// to compile.
template <class Lock>
struct Adapter;

template <>
struct Adapter<std::shared_mutex> {
    static void Read(std::shared_mutex& m)
    {
        std::shared_lock l(m);
        benchmark::DoNotOptimize(g_shared);
    }
    static void Write(std::shared_mutex& m)
    {
        std::unique_lock l(m);
        ++g_shared;
    }
};

template <>
struct Adapter<CFastRWMutex> {
    static void Read(CFastRWMutex& m)
    {
        CReadLock l(&m);
        benchmark::DoNotOptimize(g_shared);
    }
    static void Write(CFastRWMutex& m)
    {
        CWriteLock l(&m);
        ++g_shared;
    }
};

// Any implementation of the read/pre-write/write interface.
template <class Lock>
requires std::is_base_of_v<IRPWMutex, Lock>
struct Adapter<Lock> {
    static void Read(Lock& m)
    {
        // There is no guard object here, so each lock call needs its matching unlock by hand;
        // nothing between the two can throw or return early.
        m.ReadLock(INFINITE);
        benchmark::DoNotOptimize(g_shared);
        m.ReadUnlock();
    }
    static void Write(Lock& m)
    {
        m.WriteLock(INFINITE);
        ++g_shared;
        m.WriteUnlock();
    }
};

template <class Lock>
void BM_UncontendedRead(benchmark::State& state)
{
    // Static, so the lock is built once per lock type and its construction stays out of the timed
    // loop, even when the library calls the function again with more iterations.
    static Lock m;
    for (auto _ : state) Adapter<Lock>::Read(m);
}

template <class Lock>
void BM_UncontendedWrite(benchmark::State& state)
{
    static Lock m;
    for (auto _ : state) Adapter<Lock>::Write(m);
}

template <class Lock>
void BM_ReadHeavy(benchmark::State& state)
{
    // This function runs on all four threads at once. Being static makes them share one lock; a
    // plain local would give each thread its own and remove the contention.
    static Lock m;
    int i = 0;
    for (auto _ : state) {
        // The counter is per thread, so each thread writes on its 16th, 32nd, 48th pass and reads
        // on the other fifteen of every sixteen.
        if ((++i & 15) == 0) Adapter<Lock>::Write(m);
        else Adapter<Lock>::Read(m);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_TEMPLATE(BM_UncontendedRead, CRPWMutex);
BENCHMARK_TEMPLATE(BM_UncontendedRead, CWriteLockOnlyRPWMutex);
BENCHMARK_TEMPLATE(BM_UncontendedRead, CFastRWMutex);
BENCHMARK_TEMPLATE(BM_UncontendedRead, std::shared_mutex);
BENCHMARK_TEMPLATE(BM_UncontendedWrite, CRPWMutex);
BENCHMARK_TEMPLATE(BM_UncontendedWrite, CWriteLockOnlyRPWMutex);
BENCHMARK_TEMPLATE(BM_UncontendedWrite, CFastRWMutex);
BENCHMARK_TEMPLATE(BM_UncontendedWrite, std::shared_mutex);
// Wall time is used so that time a thread spends blocked on the lock counts, which CPU time would
// leave out.
BENCHMARK_TEMPLATE(BM_ReadHeavy, CRPWMutex)->Threads(4)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ReadHeavy, CWriteLockOnlyRPWMutex)->Threads(4)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ReadHeavy, CFastRWMutex)->Threads(4)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ReadHeavy, std::shared_mutex)->Threads(4)->UseRealTime();
