// Fishing on the stand-in server: what a cast answers in each place, and a kept fish
// that becomes an inventory item replicated to its owner.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "FishingState.h"
#include "PlayerState.h"
#include "ReplicaTestSupport.h"
#include "StateTestSupport.h"
#include "gameserver/Stage.h"

namespace {

using namespace replica_test;
using gameserver::GameState;
using gameserver::ServerCall;
using statetest::TempFolder;

// The viewer is given the same number as the literal 0x77 in Start and Recv, so the three places
// have to change together.
constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kA = static_cast<SSMACHINEID>(0x1001);

// The options are built by the configuration reader itself, so these tests also depend on its
// syntax. The first place sets each field of its answer, the second just a result, and the third
// adds water cells: the row comes first, then the runs of columns.
gameserver::Options Config()
{
    gameserver::Options o;
    std::string error;
    for (const char* line : {
             "account a pw",
             "fishing 1010100001 result=0 size=1 fish=3 length=42.5 strength=2 cast=6 bite=3 kind=18 extra=7",
             "fishing 1010100002 result=10",
             "fishing 1010100003 result=0 fish=4",
             "water 1010100003 7 2-4 9-9",
             "water 1010100003 8 3-3",
         })
        EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
    return o;
}

// One Options takes each of the lines in turn, so the empty lists at the end show that a refused
// line leaves no half-read entry behind. Among the water lines, row 256 and column 256 are too
// large, 3 is a run without an end, and 4-3 runs backwards.
TEST(FishingConfig, BadLinesAreRefused)
{
    gameserver::Options o;
    std::string error;
    for (const char* line : {"fishing", "fishing 1 size=x", "fishing 1 fish=70000", "fishing 1 colour=2",
                             "fishing 1 length=inf", "water 1 7", "water 1 256 1-2", "water 1 7 3", "water 1 7 4-3",
                             "water 1 7 1-256", "water 1 7 1-2 x-3", "water 1 -1 1-2"})
        EXPECT_FALSE(gameserver::ReadConfigLine(line, o, error)) << line;
    EXPECT_TRUE(o.fishing.empty());
    EXPECT_TRUE(o.water.empty());
}

// The server's calls go straight into a client's replication manager, with no network between. The
// order of the members matters: the folder must exist before the state opens its file in it, and
// the stage is built on the state.
class Fishing : public ::testing::Test {
protected:
    Fishing()
        : state(folder / "state.db", Config()),
          stage(
              state, [this](SSMACHINEID, const ServerCall& call) { Deliver(call); }, kServer)
    {
        // Started before a test joins anyone, so that the objects sent on joining find a running
        // client.
        viewer.Start(static_cast<DWORD>(kA), 0x77);
    }
    // The arguments of a call are a 4-byte length followed by that many bytes of message. The
    // length has to match exactly before the message is handed on without it.
    void Deliver(const ServerCall& call)
    {
        ASSERT_GE(call.args.size(), 4u);
        DWORD length = 0;
        std::memcpy(&length, call.args.data(), 4);
        ASSERT_EQ(call.args.size(), 4u + length);
        ASSERT_TRUE(viewer.Recv(Bytes(call.args.begin() + 4, call.args.end()), 0x77));
    }
    TempFolder folder;
    GameState state;
    gameserver::Stage stage;
    TestStage viewer;
};

TEST_F(Fishing, EachPlaceAnswersItsCastAndOthersAreLand)
{
    const gameserver::FishingAnswer a = gameserver::FishingAnswerIn(state, "1010100001");
    EXPECT_EQ(a.result, 0u);
    EXPECT_EQ(a.sizeClass, 1);
    EXPECT_EQ(a.fish, 3);
    EXPECT_FLOAT_EQ(a.length, 42.5f);
    EXPECT_EQ(a.strength, 2);
    EXPECT_EQ(a.castTime, 6);
    EXPECT_EQ(a.biteTime, 3);
    EXPECT_EQ(a.kind, 18);
    EXPECT_EQ(a.extra, 7);
    EXPECT_EQ(gameserver::FishingAnswerIn(state, "1010100002").result, 10u);
    // This place has no fishing line, and the answer is still a filled record, with result 8,
    // rather than an error.
    EXPECT_EQ(gameserver::FishingAnswerIn(state, "0000000009").result, 8u);
}

TEST_F(Fishing, APlaceWithWaterCellsBitesOnlyOnThem)
{
    // The columns belong to their own row: column 4 is water in row 7, whose run is 2-4, but land
    // in row 8, whose run is 3-3. Row 9 has no water line at all.
    const struct {
        LONG column, row;
        bool water;
    } casts[] = {
        {2, 7, true},   {4, 7, true},    {9, 7, true},  {3, 8, true}, // inside a run, at both of its ends
        {1, 7, false},  {5, 7, false},   {8, 7, false}, {4, 8, false}, {3, 9, false}, // beside the runs: land
        {-1, 7, false}, {256, 7, false},                                              // off the terrain
    };
    for (const auto& c : casts)
        EXPECT_EQ(gameserver::IsWaterIn(state, "1010100003", c.column, c.row), c.water) << c.column << "," << c.row;
    // A place without water cells is water wherever its fishing line holds.
    EXPECT_TRUE(gameserver::IsWaterIn(state, "1010100001", 128, 128));
}

TEST_F(Fishing, AKeptFishJoinsTheInventoryByReplication)
{
    stage.Join(kA, "a", "1010100001");
    const auto cast = stage.Cast(kA);
    ASSERT_TRUE(cast.has_value());
    // This is the client's copy of the object. It holds the id of a second object with the private
    // data, and that one holds the list of inventory ids, so the test has to follow both steps.
    auto* own = viewer.Object<PlayerCast>(ObjectIdValue(cast->id));
    ASSERT_NE(own, nullptr);
    CEOClientObject* found = nullptr;
    ASSERT_EQ(viewer.GetObjectA(own->GetPrivData(), &found), EO_SUCCESS);
    auto* priv = dynamic_cast<PlayerPrivData*>(found);
    ASSERT_NE(priv, nullptr);
    EXPECT_EQ(EOOBJECTIDS(priv->GetInventory()).GetCount(), 0);

    // Keeping the fish stores a row and returns its number. Showing it to the player is the
    // separate call to AddInventoryItem below, which takes that number.
    const std::int64_t row = gameserver::KeepCaughtFish(state, "a", 3, 42.5f, 50);
    ASSERT_GT(row, 0);
    const auto kept = gameserver::CaughtFishOf(state, row);
    ASSERT_TRUE(kept.has_value());
    // The fish number 3 stands in the low digits of the item type: 0x2B0000 + 3.
    EXPECT_EQ(kept->type, 0x2B0003u);
    EXPECT_EQ(kept->ratio, 50);
    ASSERT_TRUE(stage.AddInventoryItem(kA, row));

    // The list is read again from the same private data object, which replication has changed in
    // place since it was seen empty.
    const EOOBJECTIDS inventory(priv->GetInventory());
    ASSERT_EQ(inventory.GetCount(), 1);
    CEOClientObject* item = nullptr;
    ASSERT_EQ(viewer.GetObjectA(inventory[0], &item), EO_SUCCESS);
    auto* fish = dynamic_cast<Fish*>(item);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->m_type.value, 0x2B0003u);
    EXPECT_FLOAT_EQ(fish->m_length.value, 42.5f);
    EXPECT_EQ(fish->m_fishingRandomRatio.value, 50);
    EXPECT_FLOAT_EQ(fish->m_durability.value, gameserver::kCaughtFishDurability);
    EXPECT_EQ(fish->GetOwnerUser().str(), "a");
    // Another account's row, or none, is not added.
    EXPECT_FALSE(stage.AddInventoryItem(kA, row + 100));
    // The fish is there again after a new join.
    stage.Leave(kA);
    // Read from the stored state after the player has left the stage, so the fish does not depend
    // on the live object. The count of one also shows that the refused row added nothing.
    EXPECT_EQ(gameserver::CarriedItemsOf(state, "a").size(), 1u);
}

} // namespace
