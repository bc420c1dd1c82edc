// The size table of the icons the client makes while it starts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

// The interface pictures ("movebox_head.jpg") of the icons the client makes while it
// starts, in the order it makes them, one entry per icon.
std::vector<std::string> StartupIconFiles();
// Writes "Interface\icon.yb" from the sizes of those pictures, which must be written
// already; false with a reason when one is missing.
bool WriteIconTable(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
