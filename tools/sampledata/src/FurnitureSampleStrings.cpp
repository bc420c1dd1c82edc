/*
 * Serves a fixed table of ids and texts as a span over a function-local static array, which
 * outlives the call.
 */
#include "FurnitureSampleStrings.h"

namespace sampledata {

std::span<const SampleString> FurnitureSampleStrings()
{
    static const SampleString kStrings[] = {
        {323, "Night Lantern"},
        {680, "Nothing is known about this place yet."},
        {681, "This door is closed."},
        {682, "Please wait for the server's answer."},
        {683, "The present held %d gold!"},
    };
    return kStrings;
}

} // namespace sampledata
