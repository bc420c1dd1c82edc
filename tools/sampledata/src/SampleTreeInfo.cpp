#include "SampleTreeInfo.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "SampleFiles.h"
#include "SampleTextures.h"
#include "SampleTrees.h"

namespace sampledata {

namespace {

// 30 trees x 5 seasons, each record five rows of one byte per age 0..29.
constexpr int kTrees = 30, kSeasons = 5, kAges = 30;
// Row 0 is never read; then scale x 128, leaves per point, spread, sprite size x 30.
constexpr unsigned char kDefaults[5] = {0, 128, 3, 20, 30};

// A sample tree kind's row: every kind grows a little with age (scale 1.0 at age 0 to
// 1.23 at 29); leafy kinds carry most leaves in summer and fewest in winter, needle
// trees the same all year; the leaf clumps (64-pixel pictures, 32 cm a side at size 1)
// and their spread suit the crown's size.
unsigned char KindRow(TreeShape shape, int season, int row, int age)
{
    static const unsigned char kLeafy[5] = {3, 4, 4, 3, 2};
    switch (row) {
    case 1: return static_cast<unsigned char>(128 + age);
    case 2: return IsConifer(shape) ? 2 : kLeafy[season];
    case 3:
        switch (shape) {
        case TreeShape::broadleaf: return 45;
        case TreeShape::blossom: return 40;
        case TreeShape::birch:
        case TreeShape::poplar: return 30;
        default: return 25;
        }
    case 4:
        switch (shape) {
        case TreeShape::broadleaf: return 120;
        case TreeShape::blossom: return 110;
        case TreeShape::birch: return 70;
        case TreeShape::poplar: return 65;
        default: return 55;
        }
    default: return 0;
    }
}

// A ring of the colour on the key colour (transparent), two pixels wide.
RgbImage Ring(int size, int radius, std::uint32_t colour)
{
    RgbImage image;
    image.width = image.height = size;
    image.pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 3);
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c);
            const std::uint32_t v = d >= radius - 1 && d <= radius + 1 ? colour : 0xFF00FFu;
            std::uint8_t* p =
                &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 3];
            p[0] = static_cast<std::uint8_t>(v >> 16);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v);
        }
    return image;
}

} // namespace

std::string TreeInfoBytes()
{
    std::string out;
    out.reserve(kTrees * kSeasons * 5 * kAges);
    for (int tree = 0; tree < kTrees; ++tree)
        for (int season = 0; season < kSeasons; ++season)
            for (int row = 0; row < 5; ++row)
                for (int age = 0; age < kAges; ++age)
                    out += static_cast<char>(tree < static_cast<int>(std::size(kSampleTreeKinds))
                                                 ? KindRow(kSampleTreeKinds[tree].shape, season, row, age)
                                                 : kDefaults[row]);
    return out;
}

bool WriteTreeInfoSample(const std::filesystem::path& folder, std::string* error)
{
    if (!WriteBytes(folder / "Data" / "tree_info.yb", TreeInfoBytes(), error)) return false;
    // The ripples round a float: small blue rings, then bigger white ones, each ring a
    // little wider than the last so the five pictures play as a spreading wave.
    for (int i = 0; i < 5; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "Interface/sripple_ani%d.gif", i);
        if (!WriteTexture(folder, name, Ring(32, 6 + 2 * i, 0x80C0FF), error)) return false;
        std::snprintf(name, sizeof name, "Interface/bripple_ani%d.gif", i);
        if (!WriteTexture(folder, name, Ring(32, 8 + 2 * i, 0xF0F8FF), error)) return false;
    }
    return true;
}

} // namespace sampledata
