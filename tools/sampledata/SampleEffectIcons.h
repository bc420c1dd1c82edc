// The effect pictures items draw: glows, sparkles, balloon marks and the table of
// skill effects, under "Interface\".
#pragma once

#include <filesystem>
#include <string>

namespace sampledata {

bool WriteEffectIconSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
