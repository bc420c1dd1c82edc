// The start of every fuzz target (FuzzTarget.h).
#include <cstddef>
#include <cstdint>

#include "FreshSeams.h"
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fakes of one input go before the next one's come: what they recorded does
    // not pile up over a run, and no input sees what another left in them. The last
    // input's stay until the process ends, for the targets' own objects that outlive
    // the inputs and still reach a seam as they go at exit.
    static bool installed = false;
    if (installed) rhmtest::RemoveFreshSeams();
    rhmtest::InstallFreshSeams();
    installed = true;
    return FuzzOneInput(data, size);
}
