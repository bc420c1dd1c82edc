// The sample's share for the inventory and its item windows.
#pragma once

#include <span>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> InventorySampleStrings();

} // namespace sampledata
