// A user's own furniture in its room on the stand-in server: moved by the owner's
// hand and seen moving, taken back into the owner's inventory (the room sees it go,
// the owner's private data carries it, the next log-on too) and set down again;
// nobody else's furniture moves.
#include <gtest/gtest.h>

#include <algorithm>

#include "ReplicaTestSupport.h"
#include "RoomItemState.h"
#include "StateTestSupport.h"
#include "VaseState.h"
#include "gameserver/Stage.h"
#include "replica/Furniture.h"
#include "replica/Players.h"

namespace {

using namespace replica_test;
using gameserver::GameState;
using gameserver::ServerCall;
using in_stage_client::Furniture;
using in_stage_client::PlayerPrivData;
using statetest::TempFolder;

constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kOwner = static_cast<SSMACHINEID>(0x1001);
constexpr const char* kRoom = "1010110001";

gameserver::Options Config()
{
    gameserver::Options o;
    std::string error;
    for (const char* line :
         {"account player pw", "account anna pw", "furniture 1010110001 0xC0001 at=-40,20,0 owner=player",
          "furniture 1010110001 0xC0002 at=30,-30,0 owner=anna", "furniture 1010110002 0xC0003 at=0,0,0 owner=player",
          "furniture 1010110002 0x1B0001 at=5,5,0 owner=player flowers=2,3",
          // The two rooms' floors; the second room's furniture was set down off it.
          "environment 1010110001 floor=-100,-100,200,200", "environment 1010110003 floor=-100,-100,200,200",
          "furniture 1010110003 0xC0004 at=-475,-200,0 owner=player"})
        EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << line << ": " << error;
    return o;
}

class OwnFurniture : public ::testing::Test {
protected:
    OwnFurniture()
        : state(folder / "state.db", Config()),
          stage(
              state,
              [this](SSMACHINEID, const ServerCall& call) {
                  viewer.Recv(Bytes(call.args.begin() + 4, call.args.end()), 0x77);
              },
              kServer)
    {
        viewer.Start(static_cast<DWORD>(kOwner), 0x77);
        stage.Join(kOwner, "player", kRoom);
        ids = stage.FurnitureIn(kRoom);
    }
    // The owner's private data (the second object made for its connection).
    PlayerPrivData* Priv() { return viewer.Object<PlayerPrivData>(0x10001); }
    bool Carries(EOOBJECTID id)
    {
        const auto& inv = Priv()->m_inventory.value;
        return std::find(inv.begin(), inv.end(), id) != inv.end();
    }

    TempFolder folder;
    GameState state;
    TestStage viewer;
    gameserver::Stage stage;
    std::vector<EOOBJECTID> ids;
};

TEST_F(OwnFurniture, OnlyTheOwnerMovesItAndTheRoomSeesTheMove)
{
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(stage.MoveOwnFurniture(kOwner, ids[0], C3DVector{100, 50, 0}, 1.5f));
    const Furniture* mine = viewer.Object<Furniture>(ObjectIdValue(ids[0]));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->m_position.value.x, 100.0f);
    EXPECT_EQ(mine->m_az.value, 1.5f);
    EXPECT_EQ(gameserver::FurnitureIn(state, kRoom).at(0).y, 50.0f);

    const struct {
        const char* what;
        SSMACHINEID who;
        EOOBJECTID id;
    } refused[] = {
        {"another user's furniture", kOwner, ids[1]},
        {"the owner's furniture in another room", kOwner, MakeObjectId(ObjectIdValue(ids[1]) + 1)},
        {"a connection in no place", static_cast<SSMACHINEID>(0x2002), ids[0]},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(stage.MoveOwnFurniture(c.who, c.id, C3DVector{1, 1, 1}, 0)) << c.what;
        EXPECT_FALSE(stage.TakeFurnitureIntoInventory(c.who, c.id)) << c.what;
    }
    EXPECT_EQ(gameserver::FurnitureIn(state, kRoom).at(1).x, 30.0f);
}

TEST_F(OwnFurniture, TakenBackItIsCarriedAndStaysSoAtTheNextLogOn)
{
    ASSERT_EQ(ids.size(), 2u);
    ASSERT_NE(Priv(), nullptr);
    viewer.notices.clear();
    ASSERT_TRUE(stage.TakeFurnitureIntoInventory(kOwner, ids[0]));
    ASSERT_FALSE(viewer.notices.empty());
    EXPECT_EQ(viewer.notices.at(0).rfind("movedOut", 0), 0u) << viewer.notices.at(0);
    const Furniture* carried = viewer.Object<Furniture>(ObjectIdValue(ids[0]));
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->m_existIn.value, in_stage_client::EXISTIN_OWNER);
    EXPECT_EQ(carried->m_type.value, 0xC0001u);
    EXPECT_TRUE(Carries(ids[0]));
    EXPECT_EQ(stage.FurnitureIn(kRoom), (std::vector<EOOBJECTID>{ids[1]}));
    EXPECT_FALSE(stage.TakeFurnitureIntoInventory(kOwner, ids[0])); // nothing to take twice

    const auto held = gameserver::CarriedFurnitureOf(state, "player");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].type, 0xC0001u);
    EXPECT_TRUE(gameserver::CarriedFurnitureOf(state, "anna").empty());

    stage.Leave(kOwner);
    stage.Join(kOwner, "player", kRoom);
    // The second log-on's private data: two objects further on.
    const PlayerPrivData* again = viewer.Object<PlayerPrivData>(0x10003);
    ASSERT_NE(again, nullptr);
    const auto& inv = again->m_inventory.value;
    EXPECT_NE(std::find(inv.begin(), inv.end(), ids[0]), inv.end());
}

TEST_F(OwnFurniture, TakenBackItIsSetDownAgainAndStaysInTheRoom)
{
    ASSERT_EQ(ids.size(), 2u);
    ASSERT_TRUE(stage.TakeFurnitureIntoInventory(kOwner, ids[0]));
    // Somebody with no place, and a setting-down in another room, are refused; the
    // furniture stays carried.
    EXPECT_FALSE(stage.MoveOwnFurniture(static_cast<SSMACHINEID>(0x2002), ids[0], C3DVector{1, 1, 0}, 0));
    EXPECT_TRUE(Carries(ids[0]));

    viewer.notices.clear();
    ASSERT_TRUE(stage.MoveOwnFurniture(kOwner, ids[0], C3DVector{70, 80, 0}, 0.5f));
    ASSERT_FALSE(viewer.notices.empty());
    EXPECT_EQ(viewer.notices.at(0).rfind("movedOut", 0), 0u) << viewer.notices.at(0); // out of the bag first
    const Furniture* standing = viewer.Object<Furniture>(ObjectIdValue(ids[0]));
    ASSERT_NE(standing, nullptr);
    EXPECT_NE(standing->m_existIn.value, in_stage_client::EXISTIN_OWNER);
    EXPECT_EQ(standing->m_position.value.y, 80.0f);
    EXPECT_EQ(standing->m_az.value, 0.5f);
    EXPECT_EQ(standing->m_type.value, 0xC0001u);
    EXPECT_FALSE(Carries(ids[0]));
    EXPECT_EQ(stage.FurnitureIn(kRoom).size(), 2u);
    EXPECT_TRUE(gameserver::CarriedFurnitureOf(state, "player").empty());
    const auto stored = gameserver::FurnitureIn(state, kRoom);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at(0).x, 70.0f);
    EXPECT_EQ(stored.at(0).az, 0.5f);

    // Standing again, it moves as before, and the next log-on finds it in the room.
    EXPECT_TRUE(stage.MoveOwnFurniture(kOwner, ids[0], C3DVector{60, 80, 0}, 0.5f));
    stage.Leave(kOwner);
    stage.Join(kOwner, "player", kRoom);
    const PlayerPrivData* again = viewer.Object<PlayerPrivData>(0x10003);
    ASSERT_NE(again, nullptr);
    const auto& inv = again->m_inventory.value;
    EXPECT_EQ(std::find(inv.begin(), inv.end(), ids[0]), inv.end());
    EXPECT_EQ(stage.FurnitureIn(kRoom), ids);
    EXPECT_EQ(gameserver::FurnitureIn(state, kRoom).at(0).x, 60.0f);
}

// Nothing is set down where its owner could not reach it again: a move or a setting-
// down off the room's floor is refused, the floor's edge holds, and a furniture kept
// off the floor comes back to the nearest point of it when its room is loaded.
TEST_F(OwnFurniture, NothingStandsOffTheRoomsFloor)
{
    ASSERT_EQ(ids.size(), 2u);
    for (const C3DVector& off : {C3DVector{-475, 20, 0}, C3DVector{100, 250, 0}, C3DVector{201, -101, 0}})
        EXPECT_FALSE(stage.MoveOwnFurniture(kOwner, ids[0], off, 0)) << off.x << "," << off.y;
    EXPECT_EQ(gameserver::FurnitureIn(state, kRoom).at(0).x, -40.0f);
    EXPECT_TRUE(stage.MoveOwnFurniture(kOwner, ids[0], C3DVector{200, -100, 0}, 0));
    EXPECT_EQ(gameserver::FurnitureIn(state, kRoom).at(0).x, 200.0f);

    ASSERT_TRUE(stage.TakeFurnitureIntoInventory(kOwner, ids[0]));
    EXPECT_FALSE(stage.MoveOwnFurniture(kOwner, ids[0], C3DVector{-475, 20, 0}, 0));
    EXPECT_TRUE(Carries(ids[0]));

    ASSERT_EQ(stage.FurnitureIn("1010110003").size(), 1u);
    const auto kept = gameserver::FurnitureIn(state, "1010110003");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].x, -100.0f);
    EXPECT_EQ(kept[0].y, -100.0f);
}

TEST(VaseLines, TheFlowersOfAVaseAreAKindAndACount)
{
    const struct {
        const char* option;
        bool ok;
    } cases[] = {
        {"flowers=0,1", true},  {"flowers=6,99", true},   {"flowers=7,1", false}, {"flowers=-1,1", false},
        {"flowers=2,0", false}, {"flowers=2,100", false}, {"flowers=2", false},   {"flowers=2,3,4", false},
    };
    for (const auto& c : cases) {
        gameserver::Options o;
        std::string error;
        EXPECT_EQ(gameserver::ReadConfigLine(std::string("furniture 1 0x1B0001 ") + c.option, o, error), c.ok)
            << c.option;
    }
}

TEST_F(OwnFurniture, AVaseOfTheConfigurationArrivesWithItsFlowers)
{
    stage.Leave(kOwner);
    stage.Join(kOwner, "player", "1010110002");
    const std::vector<EOOBJECTID> there = stage.FurnitureIn("1010110002");
    ASSERT_EQ(there.size(), 2u);
    const Furniture* plain = viewer.Object<Furniture>(ObjectIdValue(there[0]));
    const Furniture* vase = viewer.Object<Furniture>(ObjectIdValue(there[1]));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(vase, nullptr);
    EXPECT_EQ(plain->m_noofFlowersInVase.value, 0);
    EXPECT_EQ(vase->m_flowerTypeInVase.value, 2);
    EXPECT_EQ(vase->m_noofFlowersInVase.value, 3);
}

} // namespace
