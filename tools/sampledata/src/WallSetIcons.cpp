#include "WallSetIcons.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "SampleTextures.h"

namespace sampledata {

namespace {

constexpr int kSize = 32;
constexpr std::uint32_t kMortar = 0xD8D0C0, kBrick = 0xA0482C, kPanel = 0x8C6A3C, kPanelEdge = 0x5A4020,
                        kSky = 0x6FA8DC;

// A 32 x 32 picture whose pixel colours the function gives (0xRRGGBB).
RgbImage Draw(const std::function<std::uint32_t(int x, int y)>& colour)
{
    RgbImage image;
    image.width = image.height = kSize;
    image.pixels.reserve(kSize * kSize * 3);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const std::uint32_t c = colour(x, y);
            image.pixels.push_back(static_cast<std::uint8_t>(c >> 16));
            image.pixels.push_back(static_cast<std::uint8_t>(c >> 8));
            image.pixels.push_back(static_cast<std::uint8_t>(c));
        }
    return image;
}

// Bricks 8 x 4 with a line of mortar, every other row shifted by half a brick.
std::uint32_t Bricks(int x, int y)
{
    const int row = y / 4;
    const int shifted = x + (row % 2) * 4;
    return y % 4 == 3 || shifted % 8 == 7 ? kMortar : kBrick;
}

// Four upright panels with dark edges and a rail across the middle.
std::uint32_t Panels(int x, int y)
{
    return x % 8 == 0 || x % 8 == 7 || y == 0 || y == kSize - 1 || y == 15 || y == 16 ? kPanelEdge : kPanel;
}

// Bricks with a round-topped opening: sky through it.
std::uint32_t Arch(int x, int y)
{
    const int dx = x - 16, dy = y - 14;
    const bool opening = (y >= 14 && x >= 8 && x < 24) || (y < 14 && dx * dx + dy * dy < 64);
    return opening ? kSky : Bricks(x, y);
}

struct Icon {
    const char* name; // the variant item's icon, without ".gif"
    std::uint32_t (*colour)(int, int);
};
constexpr Icon kIcons[] = {{"wall", &Bricks}, {"wall_panel", &Panels}, {"wall_arch", &Arch}};

} // namespace

bool IsWallSetIcon(const std::string& installName)
{
    return std::any_of(std::begin(kIcons), std::end(kIcons),
                       [&](const Icon& i) { return installName == std::string("Interface\\") + i.name + ".gif"; });
}

bool WriteWallSetIcons(const std::filesystem::path& folder, std::string* error)
{
    for (const Icon& i : kIcons)
        if (!WriteTexture(folder, std::string("Interface/") + i.name + ".gif", Draw(i.colour), error)) return false;
    return true;
}

} // namespace sampledata
