#pragma once
// The sample language strings of furniture that acts: the furniture kept out of the
// night, portals and present boxes.
#include <span>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> FurnitureSampleStrings();

} // namespace sampledata
