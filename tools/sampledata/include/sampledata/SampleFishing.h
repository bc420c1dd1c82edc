// The stand-in server's lines for fishing in the sample: Town Square answers a cast
// with the sample carp, and an angler (log-on "angler", password "angler") owns the
// sample rod. The lake shore nearest
// the plaza lies some 430 units north-west of where the start warp puts the avatar.
#pragma once

#include <string>

namespace sampledata {

// The item templates of the sample item files: the rod (kind 44) and the carp (kind
// 43), the first of each.
inline constexpr unsigned kSampleRodTemplate = 44u << 16;
inline constexpr unsigned kSampleCarpTemplate = 43u << 16;

std::string SampleFishingServerConfig();

} // namespace sampledata
