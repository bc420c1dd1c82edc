#pragma once
// The sample installation's part for the avatars in a place: the greeters' and the
// arrival notice's language strings and the pointer picture of the scene.
#include <filesystem>
#include <string>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> AvatarSampleStrings();
bool WriteAvatarSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
