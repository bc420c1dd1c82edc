#pragma once
// The chat's part of the sample installation: the chat bar's, the pickers' and the
// history box's pictures under "Interface\", and the chat's language strings.
#include <filesystem>
#include <span>
#include <string>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> ChatSampleStrings();
bool WriteChatSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
