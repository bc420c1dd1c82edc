// Counts every allocation of the benchmark program, so a benchmark can report its
// allocations per frame. Include from exactly one file of a benchmark executable: it
// replaces the global operators new and delete.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> g_allocations{0};

// The replacements pair malloc with free themselves; GCC's new/free pairing check
// cannot see that across inlined library calls.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Draws one frame first (tables made, buffers grown), then one a round, and reports
// the rounds' allocations per frame.
template <class Frame>
void DrawCountingAllocations(benchmark::State& state, Frame&& frame)
{
    frame();
    const long long before = g_allocations.load();
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
