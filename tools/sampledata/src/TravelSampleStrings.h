#pragma once
// The sample language strings of the travel box, the building entrance box and their
// messages.
#include <span>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> TravelSampleStrings();

} // namespace sampledata
