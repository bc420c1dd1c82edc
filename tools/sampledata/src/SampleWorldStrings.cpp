#include "SampleWorldStrings.h"

namespace sampledata {

std::span<const SampleString> WorldSampleStrings()
{
    // The names of the first four outdoor worlds.
    static const SampleString kStrings[] = {
        {325, "Riverside"},
        {326, "Hillside"},
        {327, "Lakeshore"},
        {328, "Old Quarry"},
    };
    return kStrings;
}

} // namespace sampledata
