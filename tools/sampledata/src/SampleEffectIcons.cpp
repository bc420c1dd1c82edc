#include "SampleEffectIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SampleTextures.h"

namespace sampledata {
namespace {

// A glow: the colour at the centre fading to black at the rim and black outside it.
// Glows are added onto the picture, so black adds nothing and no key colour is needed;
// a key colour beside a bright disc does not survive JPEG's lossy coding (the rim's
// texels come out near the key but not on it and would be added as a purple ring).
RgbImage Glow(int size, std::uint32_t colour)
{
    RgbImage image{size, size, ImageBytes(static_cast<size_t>(size) * size * 3, 0)};
    const double c = (size - 1) / 2.0, r = size / 2.0 - 0.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double t = std::clamp(1.0 - std::hypot(x - c, y - c) / r, 0.0, 1.0);
            const double k = std::sqrt(t); // a broad bright core with a soft edge
            std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * size + x) * 3];
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<std::uint8_t>(std::lround(((colour >> (16 - 8 * i)) & 0xFF) * k));
        }
    return image;
}

} // namespace

RgbImage ParticlePuff(const std::string& name, int size)
{
    struct Tint {
        const char* word;
        std::uint32_t colour;
    };
    // By what the emitter is: water blue, light warm, dust sandy; smoke and the rest grey-white.
    const Tint tints[] = {{"bubble", 0x90C8F0}, {"fountain", 0x90C8F0}, {"glow", 0xFFE8A0}, {"haze", 0xFFE8A0},
                          {"dust", 0xC8B090},   {"chimney", 0xA0A0A8},  {"snow", 0xF8F8FF}};
    std::uint32_t colour = 0xE0E0E8;
    for (const Tint& t : tints)
        if (name.find(t.word) != std::string::npos) colour = t.colour;
    RgbImage image{size, size, ImageBytes(static_cast<size_t>(size) * size * 3, 0)};
    const double c = (size - 1) / 2.0, r = size / 2.0 - 0.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c) / r;
            std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * size + x) * 3];
            if (d > 1.0) {
                p[0] = 0xFF, p[1] = 0x00, p[2] = 0xFF; // the key colour, which a GIF's palette keeps exact
                continue;
            }
            const double k = 1.0 - 0.45 * d * d; // bright in the middle, softer to the rim
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<std::uint8_t>(std::lround(((colour >> (16 - 8 * i)) & 0xFF) * k));
        }
    return image;
}

bool WriteEffectIconSample(const std::filesystem::path& folder, std::string* error)
{
    struct Icon {
        const char* name; // with its extension
        std::uint32_t colour;
    };
    // The JPEG glows and the decoration twinkle are added onto the picture: glows on
    // black. The lamps and balloon marks are drawn keyed: discs on the key colour, which
    // a GIF's palette keeps exact.
    const Icon glows[] = {{"light.jpg", 0xFFF0C0},
                          {"light02.jpg", 0xFFE0A0},
                          {"light01.jpg", 0xF0F0FF},
                          {"light03.jpg", 0xC0E0FF},
                          {"an01.jpg", 0xF0A0C0}};
    const Icon discs[] = {
        {"xmass02.gif", 0x40C040}, {"xmass01.gif", 0xE04040}, {"xmass03.gif", 0xF0F0F0}, {"pany1.gif", 0xF0D040},
        {"pany2.gif", 0x40D0F0},   {"pany3.gif", 0xF040D0},   {"pany4.gif", 0x80F080},
    };
    for (const Icon& i : glows)
        if (!WriteTexture(folder, std::string("Interface/") + i.name, Glow(32, i.colour), error)) return false;
    for (const Icon& i : discs)
        if (!WriteTexture(folder, std::string("Interface/") + i.name, Disc(32, i.colour), error)) return false;
    for (int a = 0; a < 11; ++a)
        for (int b = 0; b < 7; ++b) {
            char name[48];
            std::snprintf(name, sizeof name, "Interface/skilleffect_%d_%d.gif", a, b);
            const std::uint32_t colour =
                (static_cast<std::uint32_t>(80 + 16 * a) << 16) | (static_cast<std::uint32_t>(80 + 24 * b) << 8) | 0xC0;
            if (!WriteTexture(folder, name, Disc(16, colour), error)) return false;
        }
    return true;
}

} // namespace sampledata
