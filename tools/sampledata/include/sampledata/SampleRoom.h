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

// The light of every sample room, as the environment line's words: rooms have no time
// of day, so their own light is all a player sees by. Level 3 of the five (208 of 255;
// level 0 is 100), which the owner can still raise, and the tint sliders at their
// middle (each colour byte 128), where 0 would darken every channel by the most.
inline constexpr const char* kSampleRoomLight = " kind=3 colour=0x808080";

std::string SampleRoomServerConfig();

} // namespace sampledata
