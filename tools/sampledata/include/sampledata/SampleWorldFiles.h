// The world list and the files a world is read from: world 0's object file, its two
// scenery files and its lighting keys, and room 10001's object file. The entries name
// templates of the sample item files.
#pragma once

#include <filesystem>
#include <string>

namespace sampledata {

bool WriteWorldFilesSample(const std::filesystem::path& folder, std::string* error);

// What the sample files hold, for tests.
struct SampleWorldListEntry {
    const char* name;
    int id, width, height;
};
inline constexpr SampleWorldListEntry kSampleWorldList[] = {{"Riverside", 0, 256, 256},
                                                            {"Hillside", 1, 256, 256},
                                                            {"Cottage", 10001, 16, 16},
                                                            {"Studio", 10002, 16, 16},
                                                            {"Shop", 10003, 16, 16}};
// The arcade's shops: rooms of their own look, whose door opens the arcade's page.
inline constexpr int kSampleShopWorld = 10003;
// The arcade's first shop: a taxi to the arcade enters it.
inline constexpr const char* kSampleArcadeFirstShop = "1010120001";
// The arcade's third shop does hair: its goods are the sample's hair styles.
inline constexpr const char* kSampleArcadeHairShop = "1010120003";
// The flocks world 0's object file places east of the start place, beyond the start
// view: template name, place, size, radius, speed and draw scale.
struct SampleFlock {
    const char* name;
    float x, y, z;
    int size;
    float radius, speed, scale;
};
inline constexpr SampleFlock kSampleFlocks[] = {
    {"butterflies", 4750, -3700, 110, 6, 60, 60, 2},
    {"locusts", 4800, -3800, 55, 5, 50, 40, 2},
    {"crabs", 4720, -3860, 58, 4, 40, 20, 2},
    {"fireflies", 4850, -3720, 115, 6, 70, 50, 0.5f},
};
// World 0's bus stop, on Town Square's plaza: the travel map marks where the user is
// at its place.
inline constexpr float kTownSquareBusStop[2] = {4160, -4160};
// World 0's second bus stop, at the Pier: on the bank a little north of where the bus
// and the taxi arrive, clear of the fishing merchant and of the lake.
inline constexpr float kPierBusStop[3] = {3040, -5240, 70};
// World 0's gate of Harbour Flats, on the plaza before the tall house's front (its
// north side), turned to the house: its destination is the flats' building code, so
// whoever leaves a room of the flats stands 100 units on from it (4415, -3752), facing
// the house, seen from the plaza over the gate, a low one, a signpost. Used, it opens
// the map.
inline constexpr float kHarbourFlatsGate[3] = {4364, -3838, 1.0397f};
inline constexpr float kHarbourFlatsGateScale = 0.35f;
inline constexpr const char* kHarbourFlatsBuilding = "1010110";
// World 0's lighting key k, word w (0..11); the spare float is k / 12.
int SampleLightWord(int k, int w);

} // namespace sampledata
