#pragma once
// The hand phone's and the official board's part of the sample installation: the
// board's pictures under "Interface\" and their language strings.
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> HandPhoneSampleStrings();
// The beginner tip's pages as their pictures show them, set 0's five then set 1's four:
// title and text.
std::vector<std::pair<std::string, std::string>> BeginnerTipPageTexts();
// The names of the pictures (without folder and extension).
std::vector<std::string> HandPhoneSamplePictureNames();
bool WriteHandPhoneSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
