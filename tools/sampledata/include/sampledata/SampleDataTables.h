// The data side's tables for the sample installation: an item database of a few
// records, the room prices, and world 0's present and water maps.
#pragma once

#include <filesystem>
#include <string>

namespace sampledata {

bool WriteDataTablesSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
