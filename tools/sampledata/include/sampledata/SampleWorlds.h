// The outdoor worlds' ground (worlds 0 and 1) and the world textures the preload
// reads: terrain tiles, alpha masks, grass sprites and the snow texture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

bool WriteWorldSample(const std::filesystem::path& folder, std::string* error);

// The sample ground, for tests: height byte, base tile and overlay of vertex (c, r)
// of world 0.
struct SampleGround {
    std::vector<unsigned char> height, rotation, base, overlay, alpha;
    std::vector<unsigned char> light[4];
};
SampleGround MakeSampleGround(int world);
inline constexpr int kSampleWaterHeight = 6;

// Whether cell (c, r) of world 0's ground (x / 32, -y / 32) has a water tile as its base
// tile, as the client judges water: the water map and the stand-in server's water cells
// both come from it.
bool IsSampleWater(int c, int r);
// The stand-in server's "water" lines that give the place world 0's water cells.
std::string SampleWaterLines(const std::string& place);

} // namespace sampledata
