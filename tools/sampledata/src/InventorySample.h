// The sample's share for the inventory and its item windows.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> InventorySampleStrings();
// The inventory's and the union and repair boxes' pictures.
bool WriteInventorySkins(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
