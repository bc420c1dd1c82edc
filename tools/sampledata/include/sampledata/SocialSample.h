// The sample's share for the social dialogs: the profile, party, skill, location, jail
// and character-editor pictures, their language strings, the block-report page
// setting, and the stand-in server's staff accounts of ranks 1 to 5 with profiles.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> SocialSampleStrings();
std::vector<std::string> SocialSamplePictureNames();
bool WriteSocialSample(const std::filesystem::path& folder, std::string* error);
// The installation's block-report page.
inline constexpr const char* kSampleReportPage = "http://127.0.0.1/report";
// Server configuration lines: staff accounts "staff1" .. "staff5" (password "staff")
// of ranks 1 to 5 in Town Square, and the profiles of "player" and "anna".
std::string SocialServerConfig();

} // namespace sampledata
