// The sample world's benchmarks, with the whole frame's triangles also replayed
// through Mesa (llvmpipe on one thread here, softpipe in a child) where OSMesa is there.
#include <string>

#include "BenchStart.h"
#include "MesaChild.h"

void RegisterSampleWorldBenchmarks();
#ifdef RHM_WITH_OSMESA
void RegisterSampleWorldMesa(const std::string& driver);
#endif

int benchsupport::RunBenchmarks(int argc, char** argv)
{
#ifdef RHM_WITH_OSMESA
    return benchsupport::RunWithMesaReference(argc, argv, &RegisterSampleWorldBenchmarks, &RegisterSampleWorldMesa);
#else
    RegisterSampleWorldBenchmarks();
    return benchsupport::RunRegistered(argc, argv);
#endif
}
