// The sample world's benchmarks, with the whole frame's triangles also replayed
// through Mesa (llvmpipe on one thread here, softpipe in a child) where OSMesa is there.
#include <benchmark/benchmark.h>

#include <string>

#include "MesaChild.h"

void RegisterSampleWorldBenchmarks();
#ifdef RHM_WITH_OSMESA
void RegisterSampleWorldMesa(const std::string& driver);
#endif

int main(int argc, char** argv)
{
#ifdef RHM_WITH_OSMESA
    return benchsupport::RunWithMesaReference(argc, argv, &RegisterSampleWorldBenchmarks, &RegisterSampleWorldMesa);
#else
    RegisterSampleWorldBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
#endif
}
