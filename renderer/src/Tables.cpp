// Fog and shade, dither, blend and saturation tables behind the span fillers.
#include "Internal.h"
#include "Signature.h"

#include <algorithm>

namespace tarvofl::detail {

std::uint8_t g_fogShadeTable[1 << 20];
unsigned g_fogShadeGeneration = 0;
std::uint8_t g_ditherTable[16][256];
std::uint8_t g_blendTable[32 * 32 * 32];
std::uint16_t g_remap[65536];
std::uint16_t g_inverseRemap[65536];
bool g_remapIdentity = false;

namespace {

// Ordered-dither patterns: row f has 2f ones spread over the 4 x 4 cell.
constexpr const char* kDitherBits[8] = {
    "0000000000000000", "0100000000010000", "0101000001010000", "0101100000011010",
    "0101101001011010", "0101101101011101", "0101111101011111", "0111111111011111",
};

} // namespace

void BuildBlendTable()
{
    for (int t = 0; t < 32; ++t) {
        for (int a = 0; a < 32; ++a) {
            for (int b = 0; b < 32; ++b) {
                g_blendTable[t * 1024 + a * 32 + b] = static_cast<std::uint8_t>((a * (31 - t) + b * t) / 31);
            }
        }
    }
}

void BuildFogTables()
{
    // The tables depend on the fog colour alone, and callers set the colour every frame:
    // a megabyte rebuilt for nothing each time.
    static int builtFor[3] = {-1, -1, -1};
    if (std::equal(builtFor, builtFor + 3, g_s.fogColourBytes)) {
        return;
    }
    std::copy(g_s.fogColourBytes, g_s.fogColourBytes + 3, builtFor);
    ++g_fogShadeGeneration;
    for (int level = 0; level < 32; ++level) {
        for (int i = 0; i < 128; ++i) {
            for (int j = 0; j < 64; ++j) {
                const int base = level * 32768 + i * 256 + j * 4;
                const int lit = (i * j) / 32;
                for (int k = 0; k < 3; ++k) {
                    const int value = (level * g_s.fogColourBytes[k] + (31 - level) * lit) / 31;
                    g_fogShadeTable[base + k] = static_cast<std::uint8_t>(std::min(255, std::max(0, value)));
                }
                g_fogShadeTable[base + 3] = 0;
            }
        }
    }
    for (int p = 0; p < 16; ++p) {
        for (int v = 0; v < 256; ++v) {
            const int bit = kDitherBits[v & 7][p] == '1' ? 1 : 0;
            g_ditherTable[p][v] = static_cast<std::uint8_t>(std::min((v >> 3) + bit, 31));
        }
    }
}

} // namespace tarvofl::detail

using namespace tarvofl::detail;

void flSetSaturation(int effect, int a, int b, int c, int d)
{
    // The shifts come from the worlds' lighting files and may be any word; beyond this
    // every channel is clamped anyway, and within it the sums below fit an int.
    constexpr int kShiftLimit = 4096;
    a = std::clamp(a, -kShiftLimit, kShiftLimit);
    b = std::clamp(b, -kShiftLimit, kShiftLimit);
    c = std::clamp(c, -kShiftLimit, kShiftLimit);
    d = std::clamp(d, -kShiftLimit, kShiftLimit);
    PixelSourcesChanged();
    for (int e = 0; e < 65536; ++e) {
        int blue = e & 31;
        int green = (e >> greenShift) & 31;
        int red = (e >> redShift) & 31;
        const int l = (blue + 3 * green + red) / 5;
        switch (effect) {
        case 0: {
            const int A = l * a / 31;
            const int B = l * b / 31;
            const int C = l * c / 31;
            red += A - B - C;
            green += B - A - C;
            blue += C - A - B;
            const int grey = d * ((5 * red + 6 * green + 4 * blue) / 15);
            red = std::clamp((grey + (31 - d) * red) / 31, 0, 31);
            green = std::clamp((grey + (31 - d) * green) / 31, 0, 31);
            blue = std::clamp((grey + (31 - d) * blue) / 31, 0, 31);
            break;
        }
        case 1:
            red = (red + l) / 2;
            green = (green + l) / 2;
            blue = (blue + l) / 2;
            break;
        case 2:
            red = (red + 2 * l) / 4;
            green = (green + 2 * l) / 4;
            blue = (blue + 2 * l) / 4;
            break;
        case 3:
            red = l;
            green = l;
            blue = std::max(l - 2, 0);
            break;
        case 4:
            // Every value is mapped, strong reds included: the table is always complete.
            red = std::min(red + l, 31);
            green = std::min(green + l, 31);
            blue = std::clamp(blue + l - 2, 0, 31);
            break;
        default: break;
        }
        const auto mapped = static_cast<std::uint16_t>(blue + (green << greenShift) + (red << redShift));
        g_remap[e] = mapped;
        g_inverseRemap[mapped] = static_cast<std::uint16_t>(e);
    }
    bool identity = true;
    for (int r5 = 0; r5 < 32 && identity; ++r5) {
        for (int g5 = 0; g5 < 32; ++g5) {
            for (int b5 = 0; b5 < 32; ++b5) {
                const std::uint16_t packed = Pack5(r5, g5, b5);
                identity = identity && g_remap[packed] == packed;
            }
        }
    }
    g_remapIdentity = identity;
}
