/*
 * Writes the pictures as plain discs: a fixed list of named icons, then a grid of skill effects
 * whose names and colours both come from two indices. The first failed write ends the run with
 * false, and files already written stay.
 */
#include "SampleEffectIcons.h"

#include <cstdio>

#include "SampleTextures.h"

namespace sampledata {

bool WriteEffectIconSample(const std::filesystem::path& folder, std::string* error)
{
    struct Icon {
        const char* name; // with its extension
        std::uint32_t colour;
    };
    // The glows are bright discs; the sparkles and balloon marks discs of their own colours.
    const Icon icons[] = {
        {"light.jpg", 0xFFF0C0},   {"light02.jpg", 0xFFE0A0}, {"light01.jpg", 0xF0F0FF}, {"light03.jpg", 0xC0E0FF},
        {"xmass02.gif", 0x40C040}, {"xmass01.gif", 0xE04040}, {"xmass03.gif", 0xF0F0F0}, {"an01.jpg", 0xF0A0C0},
        {"pany1.gif", 0xF0D040},   {"pany2.gif", 0x40D0F0},   {"pany3.gif", 0xF040D0},   {"pany4.gif", 0x80F080},
    };
    for (const Icon& i : icons)
        if (!WriteTexture(folder, std::string("Interface/") + i.name, Disc(32, i.colour), error)) return false;
    for (int a = 0; a < 11; ++a)
        for (int b = 0; b < 7; ++b) {
            char name[48];
            std::snprintf(name, sizeof name, "Interface/skilleffect_%d_%d.gif", a, b);
            // Red grows with a and green with b, so no two pictures of the grid share a colour:
            // 0x5050C0 at 0, 0 up to 0xF0E0C0 at 10, 6. Neither sum passes 255, so no channel
            // spills into the next.
            const std::uint32_t colour = (static_cast<std::uint32_t>(80 + 16 * a) << 16) | (static_cast<std::uint32_t>(80 + 24 * b) << 8) | 0xC0;
            if (!WriteTexture(folder, name, Disc(16, colour), error)) return false;
        }
    return true;
}

} // namespace sampledata
