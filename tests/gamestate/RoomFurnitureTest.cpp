// A room's furniture and resident on the stand-in server: the configuration lines,
// what a newcomer is sent, and the change hook that moves, turns, switches,
// re-dresses, moves out and destroys a furniture, kept in the game state. The
// client is played by a real replication manager.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "FurnitureState.h"
#include "ReplicaTestSupport.h"
#include "StateTestSupport.h"
#include "gameserver/Stage.h"
#include "replica/Furniture.h"

namespace {

using namespace replica_test;
using gameserver::GameState;
using gameserver::ServerCall;
using in_stage_client::Furniture;
using statetest::TempFolder;

constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kA = static_cast<SSMACHINEID>(0x1001);
constexpr SSMACHINEID kOwnClient = static_cast<SSMACHINEID>(0x1002); // the resident's user's own
constexpr const char* kRoom = "1010110001";

const char* const kLines[] = {
    "account player pw",
    "account anna pw",
    "appearance anna nick=Anna at=30,40,0 az=1",
    "furniture 1010110001 0xE0000 at=-40,20,0 az=0.5 owner=player appearance=0 type2=1",
    "furniture 1010110001 0xC0000 at=30,-30,0 owner=player appearance=1,2 link=http://example.org durability=80",
    "resident anna 1010110001",
};

gameserver::Options Config()
{
    gameserver::Options o;
    std::string error;
    for (const char* line : kLines) EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << line << ": " << error;
    return o;
}

TEST(RoomFurnitureLines, ReadOrRefused)
{
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"furniture 1010110001 123", true},
        {"furniture 1010110001 0xC0000 at=1,2,3 az=1.5 owner=x appearance=1,65535 type2=2 link=a durability=1 exist=0",
         true},
        {"furniture 1010110001", false},                    // no type
        {"furniture 1010110001 sofa", false},               // the type is a number
        {"furniture 1010110001 1 at=1,2", false},           // three coordinates
        {"furniture 1010110001 1 appearance=65536", false}, // a texture set is a word
        {"furniture 1010110001 1 az=nan", false},
        {"furniture 1010110001 1 colour=3", false}, // an unknown option
        {"resident anna 1010110001", true},
        {"resident anna", false},
    };
    for (const auto& c : cases) {
        gameserver::Options o;
        std::string error;
        EXPECT_EQ(gameserver::ReadConfigLine(c.line, o, error), c.ok) << c.line;
    }
    gameserver::Options o;
    std::string error;
    ASSERT_TRUE(gameserver::ReadConfigLine(cases[1].line, o, error));
    const gameserver::FurnitureSeed& f = o.furniture.at(0);
    EXPECT_EQ(f.type, 0xC0000u);
    EXPECT_EQ(f.z, 3.0f);
    EXPECT_EQ(f.appearance, (std::vector<WORD>{1, 65535}));
    EXPECT_EQ(f.type2, 2u);
    EXPECT_EQ(f.existIn, 0u);
    EXPECT_EQ(f.link, "a");
}

class RoomFurniture : public ::testing::Test {
protected:
    RoomFurniture()
        : state(folder / "state.db", Config()),
          stage(
              state, [this](SSMACHINEID to, const ServerCall& call) { Deliver(to, call); }, kServer)
    {
        viewer.Start(static_cast<DWORD>(kA), 0x77);
    }

    void Deliver(SSMACHINEID to, const ServerCall& call)
    {
        if (to == kOwnClient) return; // the resident's own user, looked at elsewhere
        ASSERT_EQ(to, kA) << "nothing goes to the resident";
        ASSERT_GE(call.args.size(), 4u);
        ASSERT_TRUE(viewer.Recv(Bytes(call.args.begin() + 4, call.args.end()), 0x77));
    }
    Furniture* Seen(EOOBJECTID id) { return viewer.Object<Furniture>(ObjectIdValue(id)); }

    TempFolder folder;
    GameState state;
    gameserver::Stage stage;
    TestStage viewer;
};

TEST_F(RoomFurniture, ANewcomerSeesTheFurnitureAndTheResident)
{
    stage.Join(kA, "player", kRoom);
    const std::vector<EOOBJECTID> ids = stage.FurnitureIn(kRoom);
    ASSERT_EQ(ids.size(), 2u);
    Furniture* lamp = Seen(ids[0]);
    Furniture* sofa = Seen(ids[1]);
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(sofa, nullptr);
    EXPECT_EQ(lamp->GetClassDescriptor()->GetClassId(), 1003);
    EXPECT_EQ(lamp->GetSubject(), kServer);
    EXPECT_EQ(lamp->m_existIn.value, in_stage_client::EXISTIN_WORLD);
    EXPECT_EQ(lamp->m_type.value, 0xE0000u);
    EXPECT_EQ(lamp->m_type2.value, 1u);
    EXPECT_EQ(lamp->m_position.value.x, -40.0f);
    EXPECT_FLOAT_EQ(lamp->m_az.value, 0.5f);
    EXPECT_EQ(lamp->GetOwnerUser().str(), "player");
    EXPECT_EQ(sofa->GetTextureSet(), (std::vector<WORD>{1, 2}));
    EXPECT_EQ(sofa->GetURLLink().str(), "http://example.org");
    EXPECT_EQ(sofa->m_durability.value, 80.0f);

    // The resident's avatar, and the newcomer's own cast.
    int casts = 0;
    bool anna = false;
    for (DWORD id = 0x10000; id < 0x10010; ++id)
        if (auto* c = viewer.Object<PlayerCast>(id)) {
            ++casts;
            if (c->GetNickName().str() != "Anna") continue;
            anna = true;
            EXPECT_EQ(c->Position().GetPosition().x, 30.0f);
        }
    EXPECT_EQ(casts, 2);
    EXPECT_TRUE(anna);
    // Another place has none of it.
    EXPECT_TRUE(stage.FurnitureIn("1010110002").empty());
}

// The resident's user logs on and stands elsewhere: the resident steps out of the room
// (the newcomer's view loses it) and is not there for anyone who comes in later.
TEST_F(RoomFurniture, TheResidentStepsOutWhileItsUserIsOnStage)
{
    const auto annas = [&] {
        int n = 0;
        for (DWORD id = 0x10000; id < 0x10020; ++id)
            if (auto* c = viewer.Object<PlayerCast>(id); c && c->GetNickName().str() == "Anna") ++n;
        return n;
    };
    stage.Join(kA, "player", kRoom);
    ASSERT_EQ(annas(), 1);
    stage.Join(kOwnClient, "anna", "1010100001");
    EXPECT_EQ(annas(), 0);
    EXPECT_EQ(stage.PeopleIn(kRoom), (std::vector<SSMACHINEID>{kA}));
    // Back in after a journey: still only the player there.
    stage.Join(kA, "player", kRoom);
    EXPECT_EQ(stage.PeopleIn(kRoom), (std::vector<SSMACHINEID>{kA}));
    // A journey of the user's (out of one place, not yet in the next) keeps it out.
    stage.Leave(kOwnClient);
    EXPECT_EQ(annas(), 0);
    stage.Join(kOwnClient, "anna", "1010100001");
    // Its user logs off: the resident comes back into the room, seen by who is there.
    stage.LogOff(kOwnClient, "anna");
    EXPECT_EQ(annas(), 1);
    EXPECT_EQ(stage.PeopleIn(kRoom).size(), 2u);
    EXPECT_TRUE(stage.PeopleIn("1010100001").empty());
    // Another user's log-off brings no second one.
    stage.LogOff(static_cast<SSMACHINEID>(0x1003), "somebody");
    EXPECT_EQ(stage.PeopleIn(kRoom).size(), 2u);
}

// A room first entered while its resident's user is on stage elsewhere has no resident.
TEST_F(RoomFurniture, ARoomEnteredWhileTheResidentsUserIsOnStageHasNone)
{
    stage.Join(kOwnClient, "anna", "1010100001");
    stage.Join(kA, "player", kRoom);
    EXPECT_EQ(stage.PeopleIn(kRoom), (std::vector<SSMACHINEID>{kA}));
}

TEST_F(RoomFurniture, TheChangeHookIsSeenAndKept)
{
    stage.Join(kA, "player", kRoom);
    const std::vector<EOOBJECTID> ids = stage.FurnitureIn(kRoom);
    ASSERT_EQ(ids.size(), 2u);
    gameserver::FurnitureChange change;
    change.position = C3DVector{-10, 25, 0};
    change.az = 2.0f;
    change.type2 = 0;
    change.appearance = std::vector<WORD>{3};
    ASSERT_TRUE(stage.ChangeFurniture(kRoom, ids[0], change));
    Furniture* lamp = Seen(ids[0]);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->m_position.value.y, 25.0f);
    EXPECT_EQ(lamp->m_az.value, 2.0f);
    EXPECT_EQ(lamp->m_type2.value, 0u);
    EXPECT_EQ(lamp->GetTextureSet(), (std::vector<WORD>{3}));
    const auto stored = gameserver::FurnitureIn(state, kRoom);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].x, -10.0f);
    EXPECT_EQ(stored[0].az, 2.0f);
    EXPECT_EQ(stored[0].appearance, (std::vector<WORD>{3}));

    gameserver::FurnitureChange out;
    out.moveOut = true;
    viewer.notices.clear();
    ASSERT_TRUE(stage.ChangeFurniture(kRoom, ids[0], out));
    gameserver::FurnitureChange gone;
    gone.destroy = true;
    ASSERT_TRUE(stage.ChangeFurniture(kRoom, ids[1], gone));
    EXPECT_EQ(viewer.notices.size(), 2u);
    EXPECT_EQ(viewer.notices.at(0).rfind("movedOut", 0), 0u) << viewer.notices.at(0);
    EXPECT_EQ(viewer.notices.at(1).rfind("destroyed", 0), 0u) << viewer.notices.at(1);
    EXPECT_EQ(Seen(ids[0]), nullptr);
    EXPECT_EQ(Seen(ids[1]), nullptr);
    EXPECT_TRUE(stage.FurnitureIn(kRoom).empty());
    EXPECT_TRUE(gameserver::FurnitureIn(state, kRoom).empty());
    // Nothing to change any more.
    EXPECT_FALSE(stage.ChangeFurniture(kRoom, ids[1], change));
}

TEST(RoomFurnitureState, ARestartKeepsChangesAndAddsNothingTwice)
{
    TempFolder folder;
    {
        GameState state(folder / "state.db", Config());
        auto f = gameserver::FurnitureIn(state, kRoom);
        ASSERT_EQ(f.size(), 2u);
        f[1].x = 99;
        ASSERT_TRUE(gameserver::StoreFurniture(state, f[1]));
        EXPECT_EQ(gameserver::ResidentsOf(state, kRoom), (std::vector<std::string>{"anna"}));
    }
    GameState again(folder / "state.db", Config());
    const auto f = gameserver::FurnitureIn(again, kRoom);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[1].x, 99.0f);
    EXPECT_EQ(gameserver::ResidentsOf(again, kRoom).size(), 1u);
}

} // namespace
