#pragma once
// The world scene's language strings in the sample installation.
#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> WorldSampleStrings();

} // namespace sampledata
