#include "SampleAnimationList.h"

#include <cstdio>
#include <vector>

#include "SampleFiles.h"
#include "SampleTextures.h"

namespace sampledata {

namespace {

// The pack slots an action plays: standing, walking, running, sitting, jumping, lying
// and swimming their own animations, every other action the slot of its number.
std::vector<int> AnimationsOf(int action, int slots)
{
    switch (action) {
    case 0:
    case 5: return {0};
    case 1:
    case 2:
    case 6:
    case 7: return {3, 4};
    case 3:
    case 8: return {5, 6};
    case 4:
    case 9: return {7};
    case 10: return {9, 10};
    case 11: return {11};
    case 13: return {12};
    default: return {action % slots};
    }
}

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
            // Walking backwards plays the walk in reverse.
            file.push_back(static_cast<std::uint8_t>(action == 2 ? -10 : 10));
            const std::vector<int> ids = AnimationsOf(action, kSlots);
            file.push_back(static_cast<std::uint8_t>(ids.size()));
            for (int id : ids) Put16(file, id);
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
