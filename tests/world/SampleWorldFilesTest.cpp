// The sample installation's world list and world files, read by the client's readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "RecordingWorldFileSink.h"
#include "SampleItems.h"
#include "SampleTownSquare.h"
#include "SampleTravel.h"
#include "SampleWorldFiles.h"
#include "SampleWorlds.h"
#include "TempInstall.h"
#include "app/PortalList.h"
#include "world/WorldFiles.h"

namespace {

// Every sample template answers kind << 16 | 1.
class SampleSink : public RecordingWorldFileSink {
public:
    LONG FindItemIdByName(const char* name) override
    {
        for (const sampledata::SampleItem& item : sampledata::SampleItems())
            if (item.name == name) return (item.kind << 16) | 1;
        return 0;
    }
};

class SampleWorldFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(sampledata::WriteWorldFilesSample(install.Root(), &error)) << error;
    }
    TempInstall install;
    RecordingNotices notices;
    SampleSink sink;
};

TEST_F(SampleWorldFilesTest, WorldListNamesTheOutdoorWorldsAndRooms)
{
    WorldList list;
    ASSERT_TRUE(LoadWorldList(list));
    const int count = static_cast<int>(std::size(sampledata::kSampleWorldList));
    ASSERT_EQ(list.worldCount, count);
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(list.worldNames[i], sampledata::kSampleWorldList[i].name);
        EXPECT_EQ(list.worldIds[i], sampledata::kSampleWorldList[i].id);
        EXPECT_EQ(list.worldWidths[i], sampledata::kSampleWorldList[i].width);
        EXPECT_EQ(list.worldHeights[i], sampledata::kSampleWorldList[i].height);
    }
    EXPECT_EQ(list.FindWorldIndex(10002), 3);
    EXPECT_EQ(list.FindWorldIndex(sampledata::kSampleShopWorld), 4);
}

TEST_F(SampleWorldFilesTest, WorldZeroObjectsAndScenery)
{
    ASSERT_EQ(ReadWorldObjects("World_Common\\world0.yb", 0, 1, sink), WorldFileStatus::kRead);
    // The bus stops of Town Square and the Pier, Harbour Flats' gate (whose destination
    // is the flats' building: a room's exit leads out before it), the stand lamp and the
    // emitter; not the tower nor the kind-0 entry; then the flocks with their five keys.
    ASSERT_EQ(sink.objects.size(), 5u + std::size(sampledata::kSampleFlocks));
    EXPECT_EQ(sink.objects[0].id >> 16, 20);
    EXPECT_EQ(sink.objects[1].id >> 16, 20);
    EXPECT_FLOAT_EQ(sink.objects[1].entry.x, sampledata::kPierBusStop[0]);
    EXPECT_EQ(sink.objects[2].id >> 16, 20);
    EXPECT_FLOAT_EQ(sink.objects[2].entry.x, sampledata::kHarbourFlatsGate[0]);
    EXPECT_NE(std::find(sink.objects[2].entry.properties.begin(), sink.objects[2].entry.properties.end(),
                        std::pair<std::string, std::string>{"DBCode", "1010110"}),
              sink.objects[2].entry.properties.end());
    EXPECT_EQ(sink.objects[3].id >> 16, 14);
    ASSERT_EQ(sink.objects[3].entry.properties.size(), 1u);
    EXPECT_EQ(sink.objects[3].entry.properties[0].first, "LightOn");
    EXPECT_EQ(sink.objects[4].id >> 16, 48);
    for (size_t i = 0; i < std::size(sampledata::kSampleFlocks); ++i) {
        const auto& [id, entry] = sink.objects[5 + i];
        EXPECT_EQ(id >> 16, 55) << i;
        EXPECT_FLOAT_EQ(entry.x, sampledata::kSampleFlocks[i].x) << i;
        std::vector<std::string> keys;
        for (const auto& [key, value] : entry.properties) keys.push_back(key);
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"iFlockSize", "flFlockRadius", "flFlockSpeed", "flJumpSpeed", "flScale"}));
    }

    ASSERT_EQ(ReadWorldScenery("World0\\world_static_m.yb", sink), WorldFileStatus::kRead);
    ASSERT_EQ(ReadWorldScenery("World0\\world_static_b.yb", sink), WorldFileStatus::kRead);
    // The sitting corner, then Town Square's houses and lamps (first file) and its
    // trees (second file), each with its one key.
    const std::vector<sampledata::TownPiece> houses = sampledata::TownSquareHouses(),
                                             lamps = sampledata::TownSquareLamps(),
                                             trees = sampledata::TownSquareTrees();
    ASSERT_EQ(sink.scenery.size(), 4u + houses.size() + lamps.size() + trees.size());
    EXPECT_FLOAT_EQ(sink.scenery[0].entry.scale[0], 1);
    EXPECT_FLOAT_EQ(sink.scenery[1].entry.scale[2], 1.5f); // the rug
    const auto& firstHouse = sink.scenery[2];
    EXPECT_EQ(firstHouse.id >> 16, 28);
    EXPECT_FLOAT_EQ(firstHouse.entry.x, houses[0].x);
    ASSERT_EQ(firstHouse.entry.properties.size(), 1u);
    EXPECT_EQ(firstHouse.entry.properties[0], (std::pair<std::string, std::string>{"ZMeshIndex", "100"}));
    const auto& firstTree = sink.scenery[4 + houses.size() + lamps.size()];
    EXPECT_EQ(firstTree.id >> 16, 27);
    ASSERT_EQ(firstTree.entry.properties.size(), 1u);
    EXPECT_EQ(firstTree.entry.properties[0].first, "TreeAge");
    EXPECT_TRUE(sink.models.empty());

    // Rooms take only the portal.
    sink.objects.clear();
    ASSERT_EQ(ReadWorldObjects("World_Common\\world10001.yb", 10001, 1, sink), WorldFileStatus::kRead);
    ASSERT_EQ(sink.objects.size(), 1u);
    EXPECT_EQ(sink.objects[0].id >> 16, 20);
    EXPECT_TRUE(notices.notices.empty());
}

// Whoever goes by bus or taxi to an outdoor place of Harbour Town's map gets back
// without the taxi's points: a bus stop of world 0 stands within a short walk of every
// arrival spot of the map's page, on the ground above the water line.
TEST_F(SampleWorldFilesTest, EveryArrivalOfTheTownHasABusStopInReach)
{
    std::filesystem::create_directories(install.Root() / "Interface");
    std::ofstream(install.Root() / "Interface" / "portal_list.yb", std::ios::binary) << sampledata::TravelPortalList();
    PortalList list;
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, false));
    ASSERT_EQ(ReadWorldObjects("World_Common\\world0.yb", 0, 1, sink), WorldFileStatus::kRead);
    const sampledata::SampleGround ground = sampledata::MakeSampleGround(0);
    std::vector<std::pair<float, float>> stops;
    for (const auto& [id, entry] : sink.objects)
        if (id >> 16 == 20) {
            stops.emplace_back(entry.x, entry.y);
            const int cell = static_cast<int>(entry.x) / 32 + 256 * (static_cast<int>(-entry.y) / 32);
            EXPECT_GT(ground.height[static_cast<size_t>(cell)], sampledata::kSampleWaterHeight)
                << "a stop in the water at " << entry.x << ", " << entry.y;
        }
    constexpr float kShortWalk = 500;
    int arrivals = 0;
    for (const auto& p : list) {
        // Town pages of Harbour Town with an outdoor arrival (neither a building nor closed).
        if (PortalKeyField(p->key, 0) != "t0" || p->position[0] < 0 || p->buttonDisabled || p->moveDisabled) continue;
        ++arrivals;
        SCOPED_TRACE(p->title);
        float nearest = 1e9f;
        for (const auto& [x, y] : stops)
            nearest = std::min(nearest, std::hypot(x - p->position[0], y - p->position[1]));
        EXPECT_LE(nearest, kShortWalk) << "no bus stop within a short walk of " << p->position[0] << ", "
                                       << p->position[1];
    }
    EXPECT_EQ(arrivals, 2); // Town Square and the Pier
}

TEST_F(SampleWorldFilesTest, WorldZeroHasItsOwnLightingAndWorldOneTheBuiltIn)
{
    LightKeys keys{};
    ASSERT_EQ(ReadLightKeys(0, keys), 12);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(keys[k].fogStart, sampledata::SampleLightWord(k, 0));
        EXPECT_NE(std::memcmp(&keys[k], &kBuiltinLightKeys[k], sizeof(LightKey)), 0) << k;
    }
    EXPECT_EQ(keys[0].night & 0xFF, 1);
    EXPECT_EQ(keys[6].night & 0xFF, 0);
    EXPECT_EQ(ReadLightKeys(1, keys), 0);
    EXPECT_EQ(keys[6].fogStart, 1500);
}

} // namespace
