#include "SampleAnimationList.h"

#include <cstdio>

#include "SampleFiles.h"
#include "SampleTextures.h"

namespace sampledata {

namespace {

} // namespace

bool WriteAnimationListSample(const std::filesystem::path& folder, std::string* error)
{
    constexpr int kSlots = 68;
    Bytes file;
    Put16(file, 0); // header word, unused by the reader
    for (int body = 0; body < 2; ++body) {
        for (int action = 0; action <= 78; ++action) {
            file.push_back(53); // a 16-bit token: the action
            Put16(file, action);
            file.push_back(static_cast<std::uint8_t>(body));
            file.push_back(10); // speed: forwards
            // Walking (1) and running (2) play two animations, the rest one.
            const int count = (action == 1 || action == 2) ? 2 : 1;
            file.push_back(static_cast<std::uint8_t>(count));
            for (int i = 0; i < count; ++i) Put16(file, (action + i) % kSlots);
        }
    }
    file.push_back(0xFF); // end of the list
    if (!WriteBytes(folder / "Data" / "animation.lst", file, error)) return false;

    // Shadows from dark and wide to light and small.
    const std::uint32_t colours[4] = {0x202020, 0x404040, 0x606060, 0x808080};
    for (int i = 0; i < 4; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "Material/shadow%d.gif", i);
        if (!WriteTexture(folder, name, Disc(64 >> i, colours[i]), error)) return false;
    }
    return true;
}

} // namespace sampledata
