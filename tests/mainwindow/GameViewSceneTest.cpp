// The running game's view scene: what the main window's pointer finds in the world
// and what it does to what it found.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingFishingHost.h"
#include "RecordingLocalCharacterActions.h"
#include "RecordingObjectView.h"
#include "RecordingWorldHost.h"
#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "objects/Character.h"
#include "objects/FishingItems.h"
#include "objects/FishingSequence.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "scene/World.h"
#include "ui/GameViewScene.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"

namespace {

class GameViewSceneTest : public ::testing::Test {
protected:
    GameViewSceneTest()
    {
        view.visibleFromX = -1e9f;
        world = std::make_unique<CYWorld>(host);
        // Two pieces of furniture in a row along x, the nearer one (smaller hit
        // fraction) at x 100.
        near = Place(new CYChairFurnitureItemObject("Chair", -1, 0), 100, 0.3f);
        far = Place(new CYFurnitureItemObject("Table", -1, 0), 300, 0.6f);
        static_cast<CYItemObject*>(near)->id = 0xC0001;
        scene = std::make_unique<CGameViewScene>(
            walker, [](CYBaseObject* o, int mode) { return mode == 2 && o->IsKindOf(CLASS_CHAIR); }, &view,
            [](int x, int, Vec3& p, Vec3& q) {
                // A ray from above the point x (screen x is world x) down through the ground.
                p = {static_cast<float>(x), 0, 100};
                q = {static_cast<float>(x), 0, -100};
                return true;
            });
    }
    ~GameViewSceneTest() override
    {
        world.reset();
        GetGameContext()->roomStaff.clear();
        g_logonRecord = LOGONRECORD{};
    }
    CYBaseObject* Place(CYItemObject* o, float x, float fraction)
    {
        world->AttachChild(Shape(o, x, fraction));
        return o;
    }
    static CYBaseObject* Shape(CYBaseObject* o, float x, float fraction)
    {
        auto* node = new CYNode("node");
        node->boundsMax.x = fraction;
        node->transform.position = {x, 0, 0};
        o->SetGraphic(node);
        o->worldBox = {{x - 10, -10, 0}, {x + 10, 10, 40}};
        o->eoInstanceId = static_cast<DWORD>(x);
        return o;
    }

    RecordingWorldHost host;
    RecordingObjectView view;
    std::unique_ptr<CYWorld> world;
    CYBaseObject* near = nullptr;
    CYBaseObject* far = nullptr;
    RecordingLocalCharacterActions walker;
    std::unique_ptr<CGameViewScene> scene;
};

TEST_F(GameViewSceneTest, PicksTheNearestObjectOrTheGround)
{
    struct Case {
        int x;
        CYBaseObject* object;
        int kind;
        bool usable;
    };
    const Case cases[] = {{100, near, CLASS_CHAIR, true}, {300, far, CLASS_FURNITURE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const IViewScene::Hit hit = scene->Pick(c.x, 0, 2);
        EXPECT_EQ(hit.object, c.object);
        EXPECT_EQ(hit.kind, c.kind);
        EXPECT_EQ(hit.usable, c.usable);
        EXPECT_FALSE(hit.otherPlayer);
    }
    // Nothing there: the point is where the ray meets the ground.
    const IViewScene::Hit ground = scene->Pick(500, 0, 2);
    EXPECT_EQ(ground.object, nullptr);
    EXPECT_FLOAT_EQ(ground.point[0], 500);
    EXPECT_FLOAT_EQ(ground.point[2], 0);
    EXPECT_FALSE(scene->Pick(100, 0, 4).usable);
}

TEST_F(GameViewSceneTest, SelectionTurningAndPlacing)
{
    scene->Select(near);
    EXPECT_TRUE(near->flags & 0x1);
    scene->Deselect(near);
    EXPECT_FALSE(near->flags & 0x1);
    EXPECT_TRUE(scene->CanTurn(near));
    near->flags |= 0x2; // someone sits on it
    EXPECT_FALSE(scene->CanTurn(near));
    near->flags &= ~0x2u;
    const float before = near->azimuth;
    scene->RotateLeft(near);
    EXPECT_NE(near->azimuth, before);
    EXPECT_TRUE(scene->PlaceObject(near));
    const std::vector<std::string> placed = host.With("server PlaceObject");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].rfind("server PlaceObject 100 (100,", 0), 0u) << placed[0];
    host.serverResult = 5; // refused
    EXPECT_FALSE(scene->PlaceObject(near));
    host.serverResult = 0;
    host.transportUp = false;
    EXPECT_FALSE(scene->PlaceObject(near));
    EXPECT_EQ(scene->ItemId(near), 0xC0001);
}

TEST_F(GameViewSceneTest, RoomMastersAndTheOwnersFurniture)
{
    std::snprintf(g_logonRecord.userId, sizeof g_logonRecord.userId, "%s", "owner");
    EXPECT_FALSE(scene->RoomMaster());
    EXPECT_FALSE(scene->OpensInterior(near));
    GetGameContext()->roomStaff.emplace_back(CString("OWNER"), 1);
    static_cast<CYItemObject*>(near)->SetDisplayName("owner");
    EXPECT_TRUE(scene->RoomMaster());
    EXPECT_TRUE(scene->OpensInterior(near));
    const IViewScene::ItemCursor c = scene->CursorOf(near);
    EXPECT_TRUE(c.roomMaster);
    EXPECT_FALSE(c.merchantGoods);
}

TEST_F(GameViewSceneTest, TheLocalCharacterWalksAndIsMeasured)
{
    const float point[3] = {42, 0, 0};
    scene->WalkTo(point, true);
    scene->GoThenAct(near, point, false);
    scene->ResetIdleTimer();
    EXPECT_EQ(walker.log, (std::vector<std::string>{"run 42", "go Chair", "idle"}));
    EXPECT_GT(scene->DistanceToLocal(near), 1e8f); // no character: far from everything
    walker.self = far;
    EXPECT_FLOAT_EQ(scene->DistanceToLocal(near), 200);
}

// What the selection box, the turning handles and the hover display ask of the
// objects, answered from the scene's own objects and drawn through its view.
TEST_F(GameViewSceneTest, AnswersAboutObjectsAndDrawsThroughItsView)
{
    EXPECT_TRUE(scene->IsKind(near, CLASS_CHAIR));
    EXPECT_TRUE(scene->IsKind(near, CLASS_FURNITURE));
    EXPECT_FALSE(scene->IsKind(far, CLASS_CHAIR));
    EXPECT_FALSE(scene->IsKind(nullptr, CLASS_FURNITURE));
    EXPECT_FALSE(scene->IsLocalPlayer(near));
    EXPECT_EQ(scene->NameOf(far), "Table");
    EXPECT_EQ(scene->NameOf(nullptr), "");
    EXPECT_TRUE(scene->HasGraphic(near));
    CYFurnitureItemObject bare("Bare", -1, 0);
    EXPECT_FALSE(scene->HasGraphic(&bare));

    // The world box: the local box moved by the graphic's root (the recording view
    // moves it by the graphic's smallest x); none without a graphic.
    near->localBox = {{-10, -10, 0}, {10, 10, 40}};
    near->graphic->boundsMin.x = 100;
    OrientedBox box;
    ASSERT_TRUE(scene->WorldBox(near, box));
    EXPECT_FLOAT_EQ(box.origin.x, 90);
    EXPECT_FALSE(scene->WorldBox(&bare, box));

    // A label highlight goes on and off; a right turn goes the other way of a left one.
    scene->ToggleLabel(far);
    EXPECT_TRUE(far->flags & 0x1000);
    scene->ToggleLabel(far);
    EXPECT_FALSE(far->flags & 0x1000);
    const float before = near->azimuth;
    scene->RotateRight(near);
    EXPECT_LT(near->azimuth, before);
    scene->RotateLeft(near);
    scene->RotateLeft(near);
    EXPECT_GT(near->azimuth, before);

    // The pointer's ray (straight down at screen x) stretched: it meets the box under
    // it only.
    EXPECT_TRUE(scene->RayMeetsBox(100, 0, box));
    EXPECT_FALSE(scene->RayMeetsBox(300, 0, box));

    // Without a render context nothing hides a corner: those on screen are given.
    int corners[8][2] = {};
    EXPECT_EQ(scene->VisibleCorners(box, corners), 0);
    view.onScreen = true;
    view.screenX = 7;
    view.screenY = 9;
    ASSERT_EQ(scene->VisibleCorners(box, corners), 8);
    EXPECT_EQ(corners[7][0], 7);
    EXPECT_EQ(corners[7][1], 9);

    scene->DrawGridBox(box, 10, 0xFFFFFFFF);
    EXPECT_EQ(view.calls.back(), "grid 10 4294967295");

    backgroundInvalid = 0;
    EXPECT_FALSE(scene->BackgroundPending());
    scene->InvalidateBackground();
    EXPECT_TRUE(scene->BackgroundPending());
    backgroundInvalid = 0;
}

// Other players come from the user's own character's side, not the world: they are
// picked as other players, and letting go of one releases the character's hover.
TEST_F(GameViewSceneTest, OtherPlayersArePickedAndReleased)
{
    CYCharacter other(0, "other");
    Shape(&other, 700, 0);
    other.localBox = {{-10, -10, 0}, {10, 10, 40}};
    other.graphic->boundsMin.x = 700; // the view's translation of its graphic
    walker.others = {&other};
    const IViewScene::Hit hit = scene->Pick(700, 0, 2);
    EXPECT_EQ(hit.object, &other);
    EXPECT_TRUE(hit.otherPlayer);
    scene->Select(&other);
    scene->Deselect(&other);
    EXPECT_EQ(walker.log, (std::vector<std::string>{"release other"}));
}

} // namespace

// The debug display's fishing lines come from the rod in the user's hand once it
// holds a caught fish, and the fish box's chosen bait.
TEST_F(GameViewSceneTest, FishLinesFromTheRodInHand)
{
    RecordingFishingHost box;
    box.selectedBait = 4;
    SetFishingHost(&box);
    IViewScene::FishLines lines;
    EXPECT_FALSE(scene->FishState(lines)); // no rod
    CYFishRodItemObject rod("Rod", -1, -1, nullptr);
    walker.rod = &rod;
    EXPECT_FALSE(scene->FishState(lines)); // nothing caught yet
    rod.castPoint = {10, 20, 3};
    rod.lineLength = 55;
    rod.biteTimer = 1.5f;
    rod.catchLength = 31.5f;
    rod.catchStrength = 6;
    auto* fish = new CYFishItemObject("Carp", 0, nullptr, -1);
    rod.AttachChild(fish);
    rod.hookedFish = fish;
    ASSERT_TRUE(scene->FishState(lines));
    EXPECT_EQ((std::vector<float>{lines.a[0], lines.a[1], lines.a[2], lines.b[0], lines.b[1], lines.c}),
              (std::vector<float>{10, 20, 3, 55, 1.5f, 31.5f}));
    EXPECT_EQ(lines.fishName, "Carp");
    EXPECT_EQ(lines.d, 6);
    EXPECT_EQ(lines.boxNumber, 4);
    SetFishingHost(nullptr);
    walker.rod = nullptr;
}
