// End to end in one process, from the stand-in server's room to the frame: the
// server's furniture lines for the player's room, its stage sending them to a client
// replication manager, the stage events placing them in the sample room 10001
// through the program's world side, and the frames of the room as the server's change
// hook moves and turns one furniture and destroys the other, against reviewed
// references.
#include <gtest/gtest.h>

#include "RecordingLocalCharacterActions.h"
#include "ReplicaTestSupport.h"
#include "SampleItemNames.h"
#include "SampleRoom.h"
#include "SampleWorldFrame.h"
#include "ShellStage.h"
#include "StageClients.h"
#include "StateTestSupport.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "objects/FlowerItems.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/RenderViewObjectView.h"
#include "replica/Furniture.h"
#include "replica/Hooks.h"
#include "scene/StageEvents.h"
#include "scene/World.h"
#include "ui/GameViewScene.h"
#include "world/GraphicObject.h"

namespace {

using gameserver::ServerCall;

constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kPlayer = static_cast<SSMACHINEID>(0x1001);

std::string Golden(const char* name) { return std::string(RHM_STAGE_GOLDEN_DIR) + "/" + name; }

gameserver::Options ServerOptions()
{
    return statetest::OptionsFromLines("account player secret\n" + sampledata::SampleRoomServerConfig());
}

class RoomStageFrame : public wtest::SampleWorldFrameTest {
protected:
    void SetUp() override
    {
        SampleWorldFrameTest::SetUp();
        g_loadedWorld = world.get();
        in_stage_client::SetReplicaHooks(&events);
        client.Start(static_cast<DWORD>(kPlayer), static_cast<DWORD>(kServer));
    }
    void TearDown() override
    {
        in_stage_client::SetReplicaHooks(nullptr);
        g_loadedWorld = nullptr;
        SampleWorldFrameTest::TearDown();
    }
    void Deliver(const ServerCall& call) { stagetest::Deliver(client, call, kServer); }
    // The scene objects the world holds for replicated items, by name.
    std::vector<std::string> Placed() const
    {
        std::vector<std::string> names;
        for (CYBaseObject* c = world->firstChild; c; c = c->nextSibling)
            if (c->eoInstanceId != 0) names.emplace_back(c->name);
        return names;
    }

    statetest::TempFolder folder;
    gameserver::GameState state{folder / "state.db", ServerOptions()};
    gameserver::Stage server{state,
                             [this](SSMACHINEID to, const ServerCall& call) {
                                 if (to == kPlayer) Deliver(call);
                             },
                             kServer};
    CWorldStageScene scene;
    stagetest::QuietInterface ui{"player"};
    CStageEvents events{scene, ui};
    stagetest::EventsStage client{events};
};

TEST_F(RoomStageFrame, TheRoomsFurnitureComesMovesAndGoes)
{
    const std::string sofa = sampledata::SampleItemName("sofa"), lamp = sampledata::SampleItemName("stand_lamp");
    EXPECT_EQ(FindItemIdByName(sofa.c_str()), static_cast<LONG>(sampledata::kSampleSofaTemplate));
    EXPECT_EQ(FindItemIdByName(lamp.c_str()), static_cast<LONG>(sampledata::kSampleLampTemplate));
    At(7, 0);
    world->entryPortalId = 0;
    world->ChangeWorld(sampledata::kSampleRoomWorld, 0);
    ASSERT_EQ(world->WorldNumber(), sampledata::kSampleRoomWorld);

    server.Join(kPlayer, "player", sampledata::kSampleRoomCode);
    const std::vector<EOOBJECTID> furniture = server.FurnitureIn(sampledata::kSampleRoomCode);
    ASSERT_EQ(furniture.size(), 2u);
    EXPECT_EQ(Placed(), (std::vector<std::string>{sofa, lamp}));
    Camera({30, -60, 250}, {250, -230, 30});
    PresentFrame();
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), Golden("room_furnished.png")));

    // The sofa is carried towards the window and turned; the lamp goes.
    gameserver::FurnitureChange move;
    move.position = C3DVector{200, -290, 0};
    move.az = 0.0f;
    ASSERT_TRUE(server.ChangeFurniture(sampledata::kSampleRoomCode, furniture[0], move));
    PresentFrame();
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), Golden("room_furniture_moved.png")));

    gameserver::FurnitureChange gone;
    gone.destroy = true;
    ASSERT_TRUE(server.ChangeFurniture(sampledata::kSampleRoomCode, furniture[1], gone));
    EXPECT_EQ(Placed(), (std::vector<std::string>{sofa}));
    PresentFrame();
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), Golden("room_furniture_gone.png")));
}

// Another finish for each of the sofa's parts, as the owner's interior box sends it,
// shows on the sofa in every client: its frame and its cushions take other textures.
TEST_F(RoomStageFrame, AnotherFinishShowsOnTheSofa)
{
    At(7, 0);
    world->entryPortalId = 0;
    world->ChangeWorld(sampledata::kSampleRoomWorld, 0);
    server.Join(kPlayer, "player", sampledata::kSampleRoomCode);
    const std::vector<EOOBJECTID> furniture = server.FurnitureIn(sampledata::kSampleRoomCode);
    ASSERT_FALSE(furniture.empty());
    auto* sofa = dynamic_cast<CYFurnitureItemObject*>(scene.FindBound(static_cast<DWORD>(furniture[0])));
    ASSERT_NE(sofa, nullptr);
    ASSERT_EQ(std::string(sofa->name.c_str()), sampledata::SampleItemName("sofa"));
    Camera({30, -60, 250}, {250, -230, 30});
    PresentFrame();
    const rhmtest::RgbImage before = Primary();
    const struct {
        const char* part;
        std::vector<WORD> appearance;
    } finishes[] = {{"the frame", {2, 0}}, {"the cushions", {2, 1}}};
    rhmtest::RgbImage last = before;
    for (const auto& f : finishes) {
        SCOPED_TRACE(f.part);
        gameserver::FurnitureChange change;
        change.appearance = f.appearance;
        ASSERT_TRUE(server.ChangeFurniture(sampledata::kSampleRoomCode, furniture[0], change));
        EXPECT_EQ(sofa->currentSets, (std::vector<LONG>{f.appearance[0], f.appearance[1]}));
        InvalidateBackground();
        PresentFrame();
        const rhmtest::RgbImage now = Primary();
        int changed = 0;
        for (std::size_t i = 0; i < now.rgb.size(); ++i) changed += now.rgb[i] != last.rgb[i];
        EXPECT_GT(changed, 300) << "bytes of the frame that changed";
        last = now;
    }
}

// The sofa carried across the room: while dragged its graphic is hidden from the room
// and the main window's scene draws it where the pointer points, over the frame.
TEST_F(RoomStageFrame, ADraggedSofaIsDrawnWhereThePointerPoints)
{
    At(7, 0);
    world->entryPortalId = 0;
    world->ChangeWorld(sampledata::kSampleRoomWorld, 0);
    server.Join(kPlayer, "player", sampledata::kSampleRoomCode);
    CYBaseObject* sofa = nullptr;
    for (CYBaseObject* c = world->firstChild; c; c = c->nextSibling)
        if (c->eoInstanceId != 0 && std::string(c->name.c_str()) == sampledata::SampleItemName("sofa")) sofa = c;
    ASSERT_NE(sofa, nullptr);
    ASSERT_NE(sofa->graphic, nullptr);
    Camera({30, -60, 250}, {250, -230, 30});
    sofa->graphic->visible = 0; // as a drag from the world begins
    InvalidateBackground();
    PresentFrame();
    RenderViewObjectView view(*rv);
    RecordingLocalCharacterActions nobody;
    CGameViewScene preview(
        nobody, [](CYBaseObject*, int) { return false; }, &view);
    const float point[3] = {200, -290, 0};
    preview.DrawPreviewAt(sofa, point);
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), Golden("room_drag_preview.png")));
    sofa->graphic->visible = 1;
}

} // namespace

namespace {

// A wall set switched by the server shows the received variant (and sends nothing
// back); a furniture moved out of a room's scope leaves the room.
TEST_F(RoomStageFrame, ASwitchedWallSetShowsItsVariantAndAMovedOutFurnitureLeaves)
{
    world->entryPortalId = 0;
    world->ChangeWorld(sampledata::kSampleRoomWorld, 0);
    gameserver::Options more;
    std::string error;
    const std::string line = "furniture " + std::string(sampledata::kSampleRoomCode) + " " +
                             std::to_string(FindItemIdByName(sampledata::SampleItemName("wall_set").c_str())) +
                             " at=260,-300,0 owner=player";
    ASSERT_TRUE(gameserver::ReadConfigLine(line, more, error)) << error;
    statetest::TempFolder other;
    gameserver::GameState withWall(other / "state.db", [&] {
        gameserver::Options o = ServerOptions();
        o.furniture.push_back(more.furniture.at(0));
        return o;
    }());
    gameserver::Stage wallServer(
        withWall,
        [this](SSMACHINEID to, const ServerCall& call) {
            if (to == kPlayer) Deliver(call);
        },
        kServer);
    wallServer.Join(kPlayer, "player", sampledata::kSampleRoomCode);
    const std::vector<EOOBJECTID> ids = wallServer.FurnitureIn(sampledata::kSampleRoomCode);
    ASSERT_EQ(ids.size(), 3u);
    auto* wall = dynamic_cast<CYWallSetFurnitureItemObject*>(scene.FindBound(static_cast<DWORD>(ids[2])));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->currentVariant, 0);
    gameserver::FurnitureChange change;
    change.type2 = 1;
    client.sent.clear();
    ASSERT_TRUE(wallServer.ChangeFurniture(sampledata::kSampleRoomCode, ids[2], change));
    EXPECT_EQ(wall->currentVariant, 1);
    EXPECT_TRUE(client.sent.empty());

    gameserver::FurnitureChange out;
    out.moveOut = true;
    ASSERT_TRUE(wallServer.ChangeFurniture(sampledata::kSampleRoomCode, ids[0], out));
    EXPECT_EQ(Placed(), (std::vector<std::string>{sampledata::SampleItemName("stand_lamp"),
                                                  sampledata::SampleItemName("wall_set")}));
}

// A vase's flower stands at its stem height above the vase, so a moved vase takes it
// along at that height; what the vase holds that is no flower item moves at its height.
TEST_F(RoomStageFrame, AFlowerMovesWithItsVaseAtItsStemHeight)
{
    const CYItemObject* vaseTemplate = FindItemTemplate(FindItemIdByName(sampledata::SampleItemName("vase").c_str()));
    const CYItemObject* flowerTemplate =
        FindItemTemplate(FindItemIdByName(sampledata::SampleItemName("flower1").c_str()));
    ASSERT_NE(vaseTemplate, nullptr);
    ASSERT_NE(flowerTemplate, nullptr);
    auto* vase = dynamic_cast<CYVaseItemObject*>(CloneItemObject(*vaseTemplate));
    auto* flower = dynamic_cast<CYFlowerItemObject*>(CloneItemObject(*flowerTemplate));
    ASSERT_NE(vase, nullptr);
    ASSERT_NE(flower, nullptr);
    vase->PutFlower(flower);
    ASSERT_EQ(vase->firstChild, flower);
    EXPECT_GT(flower->stemHeight, 0.0f);
    EXPECT_FLOAT_EQ(scene.FlowerHeight(vase->firstChild), flower->stemHeight);
    EXPECT_FLOAT_EQ(scene.FlowerHeight(vase), 0.0f);
    EXPECT_FLOAT_EQ(scene.FlowerHeight(nullptr), 0.0f);
    delete vase; // and its flower
}

} // namespace
