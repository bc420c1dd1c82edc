// The estate and room dialogs' sample installation data: their skins (estate box,
// interior dialogs, room profile and environment boxes) and language strings.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "SampleStrings.h"

namespace sampledata {

bool WriteEstateSkins(const std::filesystem::path& folder, std::string* error);
// The names of the pictures it writes.
std::vector<std::string> EstateSamplePictureNames();
std::span<const SampleString> EstateSampleStrings();
// The stand-in server's re-dressing prices of the sample furniture: the sofa's two
// parts' textures and the three-way wall set's variants, as the item files price them.
std::string EstateServerConfig();

} // namespace sampledata
