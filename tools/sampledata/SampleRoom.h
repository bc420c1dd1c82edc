// The stand-in server's lines that furnish the sample: the worlds its places show
// (the town square world 0, the player's room the room world 10001), two furniture
// standing in the player's room and a second player there.
#pragma once

#include <string>

namespace sampledata {

// The player's room, its world and the furniture's item templates.
inline constexpr const char* kSampleRoomCode = "1010110001";
inline constexpr int kSampleRoomWorld = 10001;
inline constexpr unsigned kSampleSofaTemplate = 0xC0000;
inline constexpr unsigned kSampleLampTemplate = 0xC0003;

std::string SampleRoomServerConfig();

} // namespace sampledata
