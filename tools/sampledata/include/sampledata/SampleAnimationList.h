// The avatars' animation list and the shadow images beside it.
#pragma once

#include <filesystem>
#include <string>

namespace sampledata {

// "Data/animation.lst": a record for every action 0 to 78 of both bodies; and
// "Material/shadow0..3.gif".
bool WriteAnimationListSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
