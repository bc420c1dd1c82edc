// The sample's share for the hobby dialogs: the fishing panel's and the fishing log's
// pictures and their language strings.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> HobbySampleStrings();
// The names of the pictures written (without their extensions).
std::vector<std::string> HobbySamplePictureNames();
bool WriteHobbySkins(const std::filesystem::path& folder, std::string* error);
// The instruments' notes, sounds 99 to 242: four runs of 36 semitones from C3, the
// piano's two (plucked) then the organ's two (held), as short 16-bit mono waves.
std::string NoteSoundName(int id);
bool WriteHobbySounds(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
