// One run, side by side: tarvofl, Mesa's single-threaded llvmpipe in this process, and
// Mesa's softpipe in a child process (Mesa picks its driver once per process).
#include <string>

#include "BenchStart.h"
#include "MesaChild.h"

namespace rbench {
void RegisterOurs();
void RegisterMesa(const std::string& driver);
} // namespace rbench

int benchsupport::RunBenchmarks(int argc, char** argv)
{
    return benchsupport::RunWithMesaReference(argc, argv, &rbench::RegisterOurs, &rbench::RegisterMesa);
}
