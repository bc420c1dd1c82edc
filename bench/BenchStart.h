// The one start of every benchmark executable (BenchStart.cpp, linked by rhm_add_bench):
// its main installs fresh recording fakes of the process-wide seams that the
// executable's libraries ask for (tests/support/FreshSeams.h) for the whole run, then
// calls RunBenchmarks. That is RunRegistered (BenchRun.cpp) unless the executable
// brings its own (rhm_add_bench's OWN_RUN: the Mesa reference runs of MesaChild.h).
// An executable that defines main itself does not link.
//
// RHM_BENCH_SMOKE=1 (the test command's run): every benchmark once, as a smoke and not
// a measurement: one iteration each, and the small sizes that Smoke chooses.
#pragma once

#include <cstdint>

namespace benchsupport {

int RunBenchmarks(int argc, char** argv);

// Google Benchmark's own run of the registered benchmarks, with the flags in argv.
int RunRegistered(int argc, char** argv);

// Whether this is the test command's smoke run.
bool Smoke();

// `measured` for a measurement, `smoke` in the smoke run: an iteration count, a size.
inline int64_t SmokeOr(int64_t measured, int64_t smoke) { return Smoke() ? smoke : measured; }

} // namespace benchsupport
