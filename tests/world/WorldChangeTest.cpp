// Switching worlds and rooms, putting objects down and taking them back through the
// server, placing the avatar after a change, and the ground questions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "RecordingPlaceScene.h"
#include "WorldFixture.h"
#include "objects/PlaceEntry.h"
#include "scene/WorldPlaceScene.h"
#include "world/RenderView.h"
#include "world/Terrain.h"

using namespace worldtest;

namespace {

// Adds a render view and a fixed clock to the shared world fixture. ChangeWorld writes the room
// lighting into g_renderView and takes its light from the time of day, so both must be set before
// a test changes worlds.
class WorldChangeTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        CreateRenderView();
        GetGameContext()->now = COleDateTime(2026, 12, 14, 13, 30, 0);
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        // The render view goes after the base fixture has torn down, so it is still there while
        // that runs.
        DestroyRenderView();
    }
    // Lists the world's direct children in chain order. Grandchildren and objects held by the tree
    // do not show up here.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (CYBaseObject* c = world->firstChild; c; c = c->nextSibling) names.emplace_back(c->name);
        return names;
    }
};

// Fills the world with a plain child, a child that has a child of its own, and a tree object, then
// checks that one ChangeWorld clears them all, makes the host calls in a fixed order and loads the
// new world's block.
TEST_F(WorldChangeTest, OutdoorChangeRunsItsStepsInOrder)
{
    host.mainWindow = true;
    world->AddObject(portal->id, 0, 0, 0, 0, 1, nullptr);
    world->AddObject(stand->id, 0, 0, 0, 0, 2, nullptr)->AttachChild(Clone(scenery));
    Vec3 p{10, -10, 0};
    // Tree objects are not in the child chain, so their removal is checked through
    // root->objectCount and not through Names.
    world->AddToTree(Clone(scenery), p, 0);
    world->startPosition = {100, -200, 7};
    world->startAzimuth = 1.5f;
    // The setup above may have logged calls of its own; the exact list below must hold only those
    // of ChangeWorld.
    host.calls.clear();

    world->ChangeWorld(0, 1234567890);
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "deselect", "notice 4 ''", "close interior", "outdoor",          // the main window
                              "avatar at (100,-200,7)", "walk to (100,-200,7)", "azimuth 1.5", // the start point
                              "camera behind", "merchants", "chat bar", "idle", "hide dialogs",
                              "server GetPlayerPrivilege player"}));
    EXPECT_EQ(world->placeCode, 1234567890);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(world->root->objectCount, 0);
    ASSERT_NE(world->block, nullptr);
    EXPECT_EQ(world->block->blockWidth, 64);
    EXPECT_EQ(world->block->blockHeight, 32);
    EXPECT_EQ(terrainCols, 64);
    EXPECT_EQ(g_renderView->roomLighting, 0);
    // ChangeWorld alone leaves the world not ready. The flag turns 1 only when the view starts, as
    // the entry through the place scene shows further down.
    EXPECT_EQ(world->worldReady, 0);
    EXPECT_EQ(g_worldReady, 0);
    EXPECT_EQ(g_canPlaceOutdoors, 1);
    // Comparing the whole list also proves that nothing else was traced.
    EXPECT_EQ(Traces(), std::vector<std::string>{"나는 월드바깥에 물건을 내려 놓을 수 있다..O,X? 1\n"});
    // The lighting of 13:30 applied at once.
    EXPECT_EQ(world->lastLightStep, 10);
    EXPECT_EQ(world->lastLightHour, 1);
    EXPECT_EQ(world->currentLight.fogStart, 947);

    // Refused, and not answered.
    for (auto [transport, result, line] : {std::tuple{true, 1u, "GetPlayerPrivilege result = 1\n"},
                                           std::tuple{false, 0u, "GetPlayerPrivilege result = 0\n"}}) {
        // Permission needs both a call that gets through and a good result: with the transport
        // down, result 0 still refuses. The first round starts with the permission granted above,
        // so it also shows that a refusal withdraws it.
        host.transportUp = transport;
        host.privilegeResult = result;
        Traces().clear();
        world->ChangeWorld(1, 0);
        EXPECT_EQ(g_canPlaceOutdoors, 0);
        EXPECT_EQ(Traces(), std::vector<std::string>{line});
    }
}

// Worlds that are not outdoors get no fog and no question about placing things, whether they are a
// listed room, no world at all or a room that is not in the list. The last two also log a warning
// and end up without a block.
TEST_F(WorldChangeTest, RoomsAndNoWorldTurnTheFogOffAndAskNothing)
{
    // The room lighting matches the world number divided by 10000 as an unsigned 32-bit value:
    // 10001 gives 1, 20005 gives 2, and -1 becomes 4294967295, which gives 429496.
    const struct {
        LONG world;
        LONG roomLighting;
        bool hasBlock;
        size_t warnings;
    } cases[] = {{10001, 1, true, 0}, {-1, 429496, false, 1}, {20005, 2, false, 1}};
    for (const auto& k : cases) {
        // Every round goes outdoors first, so that there is fog to turn off and a block to
        // replace.
        world->ChangeWorld(0, 0);
        EXPECT_GT(g_fogDensity, 0);
        host.calls.clear();
        Traces().clear();
        Warnings().clear();
        // A marker value: turning the fog off must clear density and colour but leave the start
        // distance as it was.
        g_fogStart = 1500 * 512;
        world->ChangeWorld(k.world, 0);
        EXPECT_EQ(g_renderView->roomLighting, k.roomLighting) << k.world;
        EXPECT_EQ(g_fogDensity, 0);
        EXPECT_EQ(g_fogColour[0] + g_fogColour[1] + g_fogColour[2], 0);
        EXPECT_EQ(g_fogStart, 1500 * 512);
        EXPECT_EQ(world->block != nullptr, k.hasBlock) << k.world;
        EXPECT_EQ(Warnings().size(), k.warnings) << k.world; // "not in the world list"
        EXPECT_TRUE(host.With("server").empty()) << k.world;
        EXPECT_TRUE(Traces().empty());
        EXPECT_EQ(world->worldReady, 0);
    }
    // No entry portal in a room: the avatar goes to the origin.
    EXPECT_EQ(host.With("avatar"), std::vector<std::string>{"avatar at (0,0,0)"});
}

// The entry portal is the one whose destinationCode equals entryPortalId. The avatar is put 100
// units from it along its azimuth and 50 above it: from (40,-60,5) at 0.5 radians that is about
// (127.8,-12.1,55).
TEST_F(WorldChangeTest, ResetCameraAtTheEntryPortal)
{
    world->ChangeWorld(10001, 0);
    auto* other = static_cast<CYPortalItemObject*>(world->AddObject(portal->id, 0, 0, 0, 0, 1, nullptr));
    auto* gate = static_cast<CYPortalItemObject*>(world->AddObject(portal->id, 40, -60, 5, 0.5f, 2, nullptr));
    // The portal with code 3 comes into the world first, so taking simply the first portal found
    // would fail the test.
    other->destinationCode = 3;
    gate->destinationCode = 4;
    world->entryPortalId = 4;

    const struct {
        Vec3 eye, target;
        bool camera;
    } cases[] = {{{1, 2, 3}, {4, 5, 6}, true}, {{1, 2, 0}, {4, 5, 6}, false}, {{1, 2, 3}, {4, 5, 0}, false}};
    // A zero z in either the eye or the target means that the portal has no camera of its own, and
    // the camera call is left out. The avatar is placed the same way in all three cases.
    for (const auto& k : cases) {
        gate->cameraPosition = k.eye;
        gate->cameraTarget = k.target;
        host.calls.clear();
        world->ResetCamera();
        const Vec3 at{40 + 100 * std::cos(0.5f), -60 + 100 * std::sin(0.5f), 55};
        EXPECT_EQ(host.calls[0], "azimuth 0.5");
        EXPECT_EQ(host.calls[1], "avatar at " + RecordingWorldHost::Text(at));
        EXPECT_EQ(host.calls[2], "walk to " + RecordingWorldHost::Text(at));
        EXPECT_EQ(host.With("camera").size(), k.camera ? 1u : 0u);
        EXPECT_EQ(host.calls.back(), "merchants");
    }
    // The account word 1 puts the avatar at the origin after all.
    host.accountWord = 1;
    host.calls.clear();
    world->ResetCamera();
    // Only the last avatar call counts, because an earlier one may already have put it at the
    // portal.
    EXPECT_EQ(host.With("avatar").back(), "avatar at (0,0,0)");
    EXPECT_EQ(backgroundInvalid, 1);
}

// ---- placement --------------------------------------------------------------------------

TEST_F(WorldChangeTest, PlacementReportsToTheServer)
{
    world->ChangeWorld(0, 0);
    auto* lamp = static_cast<CYItemObject*>(Clone(stand));
    lamp->eoInstanceId = 42;
    // Differs from the 2.0 passed to PlaceObject, so the recorded server call shows which of the
    // two angles was sent.
    lamp->azimuth = 0.25f;
    notices.notices.clear();
    host.calls.clear();
    backgroundInvalid = 0;
    TraceQuery q;
    InitTraceResult(q);
    q.hitPoint = {10, -20, 3};
    EXPECT_TRUE(world->PlaceObject(q, lamp, 2.0f));
    EXPECT_EQ(q.hitObject, world.get());
    EXPECT_EQ(lamp->parent, world.get());
    // The azimuth the server hears is the one from before the call.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"server PlaceObject 42 (10,-20,3) 0.25", "sound 55"}));
    EXPECT_STREQ(lamp->displayName, "player");
    // Bit 0x4 marks an object as placed. While it is set, placing the object again does not report
    // it to the server.
    EXPECT_TRUE(lamp->flags & 0x4);
    EXPECT_FLOAT_EQ(lamp->azimuth, 2.0f);
    EXPECT_EQ(backgroundInvalid, 1);
    EXPECT_TRUE(notices.notices.empty());

    // Taken back: the server moves it into the inventory; the object stays the caller's.
    TraceQuery back;
    // Taking back needs only hitObject from the trace; no hit point is filled in.
    InitTraceResult(back);
    back.hitObject = lamp;
    host.calls.clear();
    EXPECT_TRUE(world->TakeBackFurniture(back, true));
    EXPECT_EQ(host.calls, std::vector<std::string>{"server MoveItemIntoInventory 42 player"});
    EXPECT_EQ(lamp->flags & 0x4, 0u);
    // Taking back unlinks the object without deleting it, so the test can place it again and has
    // to delete it at the end.
    EXPECT_EQ(lamp->parent, nullptr);
    EXPECT_EQ(world->firstChild, nullptr);

    // Already placed: nothing is sent again.
    lamp->flags |= 0x4;
    // The bit was set by hand on a detached object, so the server call is skipped while the
    // linking and the sound still happen.
    host.calls.clear();
    world->PlaceObjectAt({1, 2, 3}, lamp, 0);
    EXPECT_EQ(host.calls, std::vector<std::string>{"sound 55"});
    // Without notify nothing is sent, even for an object the server knows.
    host.calls.clear();
    back.hitObject = lamp;
    EXPECT_TRUE(world->TakeBackFurniture(back, false));
    EXPECT_TRUE(host.calls.empty());
    // Only items are taken back.
    back.hitObject = world.get();
    EXPECT_FALSE(world->TakeBackFurniture(back, true));
    delete lamp;
}

// A room from 0 to 512 eastwards and southwards; a sofa-like box 180 long and 80 deep
// whose back reaches further from its origin than its front.
TEST(KeepInsideRoom, MovesTheItemTheLeastSoThatItStandsWithinTheWalls)
{
    const BoxBounds room{{0, -512, 0}, {512, 0, 300}};
    // The reach across the depth is the larger of 30 and 50 and is used on both sides, so the
    // origin stays 50 from a wall whichever way the sofa faces.
    const BoxBounds sofa{{-90, -30, 0}, {90, 50, 80}};
    constexpr float kQuarter = 1.5707964f;
    const struct {
        const char* what;
        BoxBounds box;
        float azimuth;
        Vec3 asked, kept;
    } cases[] = {
        {"inside stays", sofa, 0, {200, -200, 7}, {200, -200, 7}},
        {"through the west window", sofa, 0, {-153, -107, 0}, {90, -107, 0}},
        {"past the north-east corner", sofa, 0, {700, 40, 0}, {422, -50, 0}},
        {"against the south wall", sofa, 0, {300, -500, 0}, {300, -462, 0}},
        {"turned a quarter: its length along the wall", sofa, kQuarter, {-10, -300, 0}, {50, -300, 0}},
        {"turned half: the deeper side either way", sofa, 2 * kQuarter, {300, 0, 0}, {300, -50, 0}},
        {"wider than the room: in its middle", {{-300, -10, 0}, {300, 10, 5}}, 0, {40, -40, 0}, {256, -40, 0}},
    };
    // For the unturned sofa the origin may lie at x 90 to 422 and y -462 to -50. Asked for
    // (700,40), it goes to (422,-50); asked for y = -500, it goes to -512 + 50 = -462. A quarter
    // turn swaps the reaches, so x = -10 becomes 50. A box 600 wide cannot fit into 512 and is
    // centred at 256, while its y stays as asked.
    for (const auto& c : cases) {
        const Vec3 kept = KeepInsideRoom(room, c.box, c.azimuth, c.asked);
        EXPECT_NEAR(kept.x, c.kept.x, 0.01f) << c.what;
        EXPECT_NEAR(kept.y, c.kept.y, 0.01f) << c.what;
        // The height is passed through unchanged, so it is compared exactly; x and y may carry
        // rounding from the turned box.
        EXPECT_EQ(kept.z, c.kept.z) << c.what;
    }
}

TEST_F(WorldChangeTest, PlacingAnObjectStillHeldElsewhereMovesIt)
{
    world->ChangeWorld(0, 0);
    CYBaseObject* holder = world->AddObject(portal->id, 0, 0, 0, 0, 1, nullptr);
    auto* lamp = Clone(stand);
    // Bit 0x8000000 makes the object local only, which keeps the server out of this test.
    lamp->flags |= 0x8000000;
    lamp->AttachTo({holder, {1, 1, 1}});
    EXPECT_TRUE(world->PlaceObjectAt({5, 6, 7}, lamp, 0));
    EXPECT_EQ(holder->firstChild, nullptr);
    EXPECT_EQ(lamp->parent, world.get());
    // Placed twice: still one link in the world's chain.
    EXPECT_TRUE(world->PlaceObjectAt({8, 9, 10}, lamp, 0));
    int links = 0;
    // Counts how often the lamp appears in the chain. The limit of 10 ends the walk if a double
    // link has turned the chain into a ring through the lamp.
    for (CYBaseObject* c = world->firstChild; c && links < 10; c = c->nextSibling) links += c == lamp;
    EXPECT_EQ(links, 1);
}

// The local-only bit silences the sound as well as the server, unlike the placed bit, which stops
// only the server call. Linking, the placed bit and taking back work as usual.
TEST_F(WorldChangeTest, LocalOnlyObjectsSendAndPlayNothing)
{
    world->ChangeWorld(0, 0);
    auto* lamp = Clone(stand);
    lamp->flags |= 0x8000000;
    host.calls.clear();
    EXPECT_TRUE(world->PlaceObjectAt({1, 2, 3}, lamp, 0.5f));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(lamp->flags & 0x4);
    EXPECT_EQ(lamp->parent, world.get());
    EXPECT_TRUE(world->TakeBackObject(lamp));
    EXPECT_TRUE(host.calls.empty());
    delete lamp;
}

// The client shows what the server keeps: a refused placement leaves the item out of
// the world (its caller puts it back into the inventory), a refused move puts the
// furniture back where it stood, a refused take-back leaves it standing.
TEST_F(WorldChangeTest, RefusedPlacementShowsWhatTheServerKeeps)
{
    world->ChangeWorld(0, 0);
    // Two ways to be refused: the server answers with a result other than 0, or the call does not
    // get through, in which case its result of 0 counts for nothing.
    const struct {
        bool transport;
        DWORD result;
    } refusals[] = {{true, 3}, {false, 0}};
    for (const auto& k : refusals) {
        auto* lamp = Clone(stand);
        // The round before left the host refusing, and the first placement has to succeed to give
        // the lamp a place it can return to.
        host.transportUp = true;
        host.serverResult = 0;
        ASSERT_TRUE(world->PlaceObjectAt({1, 2, 3}, lamp, 0.5f));

        host.transportUp = k.transport;
        host.serverResult = k.result;
        notices.notices.clear();
        // Lifted for a move and set down elsewhere: back at (1,2,3), still placed.
        TraceQuery lift;
        InitTraceResult(lift);
        lift.hitObject = lamp;
        // Lifting without notify asks the server nothing, so it succeeds even though the host
        // already refuses.
        ASSERT_TRUE(world->TakeBackFurniture(lift, false));
        // False means that the request failed, not that the object is out of the world: this lamp
        // is linked again at its old place, while the bagged one below ends up without a parent. A
        // caller must look at the parent before it stores or deletes the object.
        EXPECT_FALSE(world->PlaceObjectAt({40, 50, 60}, lamp, 0.5f));
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].text, "Some Problem in Place Object\r\n");
        EXPECT_EQ(lamp->parent, world.get());
        EXPECT_EQ(lamp->entity->origin.x, 1.0f);
        EXPECT_EQ(lamp->entity->origin.z, 3.0f);
        EXPECT_TRUE(lamp->flags & 0x4);

        // Refused take-back: the object stays in the world, still placed.
        notices.notices.clear();
        EXPECT_FALSE(world->TakeBackObject(lamp));
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].text, "Furniture Delete Fail\r\n");
        EXPECT_EQ(lamp->parent, world.get());
        EXPECT_TRUE(lamp->flags & 0x4);

        TraceQuery local;
        InitTraceResult(local);
        local.hitObject = lamp;
        // Detaches the lamp without the server, which would refuse again; only then may the test
        // delete it.
        EXPECT_TRUE(world->TakeBackFurniture(local, false));
        delete lamp;

        // Set down from the inventory and refused: out of the world, not placed.
        auto* bagged = Clone(stand);
        notices.notices.clear();
        EXPECT_FALSE(world->PlaceObjectAt({7, 8, 9}, bagged, 0.5f));
        EXPECT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(bagged->parent, nullptr);
        EXPECT_EQ(bagged->flags & 0x4, 0u);
        // Looks for the object from the world's side, since a cleared parent pointer alone would
        // not show that the world has let go of it.
        EXPECT_EQ(world->FindDescendant(bagged), nullptr);
        delete bagged;
    }
}

// ---- ground -------------------------------------------------------------------------------

TEST_F(WorldChangeTest, GroundQueriesByWorldKind)
{
    // The file has to be there before ChangeWorld loads the maps. Byte 10 stands for height 20,
    // and the ground answer adds 3, giving 23. Outside the grid the terrain answers -1, which
    // becomes 2.
    install.Write("world0/map00.bmp", FlatHeightBitmap(10));
    ResetTerrainMaps();
    world->ChangeWorld(0, 0);
    EXPECT_FLOAT_EQ(world->GetGroundHeight(100, -100), 23);
    EXPECT_FLOAT_EQ(world->GetGroundHeight(-5, 100), 2); // outside the grid
    EXPECT_EQ(world->GetCellValue(100, -100), 1);
    EXPECT_EQ(world->GetCellValue(-5, 100), -1);
    EXPECT_TRUE(world->IsWaterTile(1));
    EXPECT_FALSE(world->IsWaterTile(2));
    EXPECT_TRUE(world->IsMarkedTile(2));
    EXPECT_TRUE(world->IsMarkedTile(240));
    EXPECT_FALSE(world->IsMarkedTile(1));

    world->ChangeWorld(10001, 0);
    EXPECT_FLOAT_EQ(world->GetGroundHeight(100, -100), 10);
    EXPECT_EQ(world->GetCellValue(100, -100), 1);
    // The cell value is 1, which is water outdoors. The same number means nothing of the kind in a
    // room, so the answer depends on the current world as well as on the tile.
    EXPECT_FALSE(world->IsWaterTile(world->GetCellValue(100, -100)));
    EXPECT_FALSE(world->IsMarkedTile(2));

    world->ChangeWorld(-1, 0);
    EXPECT_FLOAT_EQ(world->GetGroundHeight(100, -100), 10); // -1 counts as a room here
    EXPECT_EQ(world->GetCellValue(100, -100), 1);
    EXPECT_TRUE(world->IsWaterTile(1)); // ...but not here
}

// Cells are 32 units wide and rows count towards negative y, so (95.9,-64.1) falls into column 2,
// row 2. The far edge counts as inside: x = 2048 gives column 64, one past the last cell. Half a
// unit before the origin is already outside and is not rounded to 0.
TEST_F(WorldChangeTest, WorldToCell)
{
    // Town (index 0) is 64 x 32 cells; Hill (index 1) 16 x 16.
    const struct {
        LONG world;
        float x, y;
        bool inside;
        LONG column, row;
    } cases[] = {
        {0, 0, 0, true, 0, 0},         {0, 2048, -1024, true, 64, 32}, {0, -0.5f, -10, false, -1, -1},
        {0, 100, 0.5f, false, -1, -1}, {0, 2049, -10, false, -1, -1},  {0, 95.9f, -64.1f, true, 2, 2},
        {1, 512, -512, true, 16, 16},  {1, 513, -10, false, -1, -1},   {-1, 0, 0, false, -1, -1},
        {50, 0, 0, false, -1, -1},     {10001, 0, 0, false, -1, -1},
    };
    for (const auto& k : cases) {
        // Setting the number is enough, since the lookup needs the size of the listed world and
        // not its loaded maps.
        world->worldNumber = k.world;
        // Start values that no case expects, so a failed lookup must really write -1 to both.
        LONG c = 7, r = 7;
        EXPECT_EQ(world->WorldToCell(k.x, k.y, 0, c, r), k.inside) << k.world << " " << k.x;
        EXPECT_EQ(c, k.column) << k.world << " " << k.x;
        EXPECT_EQ(r, k.row) << k.world << " " << k.x;
    }
}

TEST_F(WorldChangeTest, SeasonAndTitle)
{
    world->SetSeason(30);
    EXPECT_EQ(world->season, 30);
    EXPECT_EQ(host.calls.back(), "season 30");
    world->SetTitle("Harbour");
    EXPECT_EQ(world->title, "Harbour");
}

} // namespace

// ---- the place entry through the world's part of the place scene ------------------

namespace {

// Answers the questions the place entry asks, with an environment each test fills in and a fixed
// July date; the rest comes from the recording base class.
class EntryScene : public RecordingSceneRest<WorldPlaceScene> {
public:
    bool GetPortalEnvironment(PortalEnvironment& env) override
    {
        env = environment;
        return true;
    }
    bool GetRoomStaffInfo(std::vector<std::pair<CString, LONG>>&, DWORD&) override { return true; }
    bool GetLocalPlayerAppearance(DWORD& result, CString&, LONG&, LONG&, std::vector<LONG>&) override
    {
        result = 2;
        return true;
    }
    COleDateTime Today() const override { return COleDateTime(2026, 7, 1, 12, 0, 0); }
    PortalEnvironment environment;
};

// Runs the whole entry: EnterOutside takes the place code and start point from its arguments but
// the world number from the scene's environment, changes the world and then starts the view. The
// ten-digit code string ends up as the number 123.
TEST_F(WorldChangeTest, OutdoorEntryThroughThePlaceScene)
{
    EntryScene scene;
    scene.environment.ok = true;
    scene.environment.world = 1;
    scene.environment.weather = 8;
    SetPlaceScene(&scene);
    host.calls.clear();
    EnterOutside("0000000123", 100, -200, 7, 1.5f, 0);
    // The scene is a local of this test, so it is unregistered before it goes out of scope.
    SetPlaceScene(nullptr);

    EXPECT_EQ(world->worldNumber, 1);
    EXPECT_EQ(world->placeCode, 123);
    EXPECT_EQ(world->snowCount, 70);
    EXPECT_EQ(world->season, 10); // July
    EXPECT_EQ(world->title, "Tarvo");
    EXPECT_EQ(world->worldReady, 1); // the view started
    EXPECT_EQ(g_worldReady, 1);
    EXPECT_TRUE(scene.ViewStarted());
    // The avatar stands at the start point, once by the change and once by the view.
    EXPECT_EQ(host.With("avatar at (100,-200,7)").size(), 2u);
    const auto played = host.With("play ");
    ASSERT_EQ(played.size(), 1u);
    // No single track is expected, only one from 0 to 3, and exactly one play call.
    EXPECT_GE(world->musicTrack, 0);
    EXPECT_LE(world->musicTrack, 3);
    EXPECT_EQ(scene.WorldCode(), 123);
}

} // namespace

namespace {

TEST_F(WorldChangeTest, GroundLightByWorldKind)
{
    ResetTerrainMaps();
    world->ChangeWorld(0, 0);
    // Written after the change, because ChangeWorld applies the lighting itself. With the whole
    // layer at one value, interpolation cannot alter it: 51 / 255 = 0.2, and the ground answer
    // adds 0.1. For 250 the sum would be about 1.08, hence the clamp.
    for (BYTE& v : g_terrain.lightLayer) v = 51; // 0.2
    EXPECT_NEAR(world->GetGroundLight(100, -100, 0), 0.3f, 1e-5);
    for (BYTE& v : g_terrain.lightLayer) v = 250;
    EXPECT_FLOAT_EQ(world->GetGroundLight(100, -100, 0), 1.0f); // clamped

    world->ChangeWorld(10001, 0);
    // Rooms ignore the terrain layer, still full of 250, and start from the view's light level:
    // 0.25 + 0.1 = 0.35.
    g_renderView->lightLevel = 0.25f;
    EXPECT_NEAR(world->GetGroundLight(0, 0, 0), 0.35f, 1e-5); // no lamps in the light table
    g_renderView->lightLevel = 1.0f;
}

TEST_F(WorldChangeTest, RecomputedBoundsFollowMovedScenery)
{
    CYItemObject* rock = Clone(scenery);
    Vec3 p{600, -700, 0};
    world->AddToTree(rock, p, 0);
    // The rock's node moves without the tree knowing; recomputing catches up.
    static_cast<CYNode*>(rock->graphic)->SetPosition(650, -700, 0);
    world->RecomputeTreeBounds();
    // The rock reaches 10 units to each side, so its old box began at 590. A minimum of 640 shows
    // that the box was rebuilt; merely widening the old one would have kept 590.
    EXPECT_FLOAT_EQ(world->cells[88].contentMin.x, 640); // the leaf's box is made again
    EXPECT_FLOAT_EQ(world->cells[88].contentMax.x, 660);
    EXPECT_FLOAT_EQ(world->root->contentMax.x, 660);

    // The background is redrawn only for a child that is there.
    world->AddObject(portal->id, 0, 0, 0, 0, 31, nullptr);
    // Cleared after AddObject, so that only InvalidateIfPresent can be what sets it.
    backgroundInvalid = 0;
    world->InvalidateIfPresent(32);
    EXPECT_EQ(backgroundInvalid, 0);
    world->InvalidateIfPresent(31);
    EXPECT_EQ(backgroundInvalid, 1);
}

} // namespace
