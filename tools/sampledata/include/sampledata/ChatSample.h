#pragma once
// The chat's part of the sample installation: the chat bar's, the pickers' and the
// history box's pictures under "Interface\", and the chat's language strings. The chat
// icons themselves and their label format are the main window's part.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> ChatSampleStrings();
// The names of the chat's pictures (without folder and extension).
std::vector<std::string> ChatSamplePictureNames();
bool WriteChatSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
