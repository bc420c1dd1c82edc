// The tree shape table "Data\tree_info.yb" and the fishing ripple pictures under
// "Interface\".
#pragma once

#include <filesystem>
#include <string>

namespace sampledata {

// The table written from its layout: every record at the defaults except tree 1 in
// season 2 (summer), whose rows differ so a season blend shows.
std::string TreeInfoBytes();
bool WriteTreeInfoSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
