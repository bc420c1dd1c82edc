// The run of a benchmark executable without a run of its own (BenchStart.h).
#include "BenchStart.h"

int benchsupport::RunBenchmarks(int argc, char** argv) { return RunRegistered(argc, argv); }
