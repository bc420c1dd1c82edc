// The flocks' looping sounds: short 16-bit mono PCM waves under the names the
// program's sound-name table gives them.
#pragma once

#include <filesystem>
#include <string>

#include "SampleFiles.h"

namespace sampledata {

// A RIFF wave of 16-bit mono samples at the rate.
Bytes WaveFile(const std::vector<std::int16_t>& samples, std::uint32_t rate);
bool WriteCreatureSoundSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
