// The sample's share for trades between users.
#pragma once

#include <span>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> TradeSampleStrings();

} // namespace sampledata
