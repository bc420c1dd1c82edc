// Writing the sample installation's plain files under their installation names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

using Bytes = std::vector<std::uint8_t>;

// Writes the bytes (folders made); false with a reason when it cannot.
bool WriteBytes(const std::filesystem::path& path, const void* data, size_t size, std::string* error);
// An installation name ("World_Tile\tile00.jpg") with forward slashes.
std::string Slashed(const std::string& name);

} // namespace sampledata
