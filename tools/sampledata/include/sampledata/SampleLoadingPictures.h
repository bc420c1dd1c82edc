// The loading pictures (the intro with its bar, the building, outside and rotating
// move pictures), the animated clock cursor and the strings of the front window and
// the moves.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "SampleFiles.h"
#include "SampleStrings.h"

namespace sampledata {

// "Data\clock.ani": a RIFF "ACON" of four 32 x 32 clock faces, a quarter second each.
Bytes EncodeClockCursor();
bool WriteLoadingPictures(const std::filesystem::path& folder, std::string* error);
std::span<const SampleString> LoadingSampleStrings();

} // namespace sampledata
