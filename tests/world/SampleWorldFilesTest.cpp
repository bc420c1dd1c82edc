// The sample installation's world list and world files, read by the client's readers.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "RecordingWorldFileSink.h"
#include "SampleItems.h"
#include "SampleTownSquare.h"
#include "SampleWorldFiles.h"
#include "TempInstall.h"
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
    // The portal, the stand lamp and the emitter; not the tower nor the kind-0 entry;
    // then the flocks with their five keys.
    ASSERT_EQ(sink.objects.size(), 3u + std::size(sampledata::kSampleFlocks));
    EXPECT_EQ(sink.objects[0].id >> 16, 20);
    EXPECT_EQ(sink.objects[1].id >> 16, 14);
    ASSERT_EQ(sink.objects[1].entry.properties.size(), 1u);
    EXPECT_EQ(sink.objects[1].entry.properties[0].first, "LightOn");
    EXPECT_EQ(sink.objects[2].id >> 16, 48);
    for (size_t i = 0; i < std::size(sampledata::kSampleFlocks); ++i) {
        const auto& [id, entry] = sink.objects[3 + i];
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
