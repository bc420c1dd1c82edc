// The start of every benchmark executable (BenchStart.h).
#include "BenchStart.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FreshSeams.h"

bool benchsupport::Smoke()
{
    const char* smoke = std::getenv("RHM_BENCH_SMOKE");
    return smoke != nullptr && std::strcmp(smoke, "1") == 0;
}

int benchsupport::RunRegistered(int argc, char** argv)
{
    // The smoke's one iteration: a minimum time of nothing ends each benchmark after
    // its first (a benchmark with an iteration count of its own asks Smoke for it).
    std::vector<char*> args(argv, argv + argc);
    std::string once = "--benchmark_min_time=0";
    if (Smoke()) args.push_back(once.data());
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

int main(int argc, char** argv)
{
    // Installed until the process ends: the benchmarks' own objects that live in
    // statics still reach a seam as they go at exit.
    rhmtest::InstallFreshSeams();
    return benchsupport::RunBenchmarks(argc, argv);
}
