// The flocks' looping sounds: short 16-bit mono PCM waves under the names the
// program's sound-name table gives them.
#pragma once

#include <filesystem>
#include <string>

#include "SampleSounds.h"

namespace sampledata {

bool WriteCreatureSoundSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
