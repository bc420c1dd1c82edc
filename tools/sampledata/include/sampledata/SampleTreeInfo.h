// The tree shape table "Data\tree_info.yb" and the fishing ripple pictures under
// "Interface\".
#pragma once

#include <filesystem>
#include <string>

namespace sampledata {

// The table written from its layout: the sample's tree kinds (kSampleTreeKinds, by
// tree index) with rows of their own by season, the other indices at the defaults.
std::string TreeInfoBytes();
bool WriteTreeInfoSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
