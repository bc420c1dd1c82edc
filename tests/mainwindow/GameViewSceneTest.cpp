// The running game's view scene: what the main window's pointer finds in the world
// and what it does to what it found.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingFishingHost.h"
#include "RecordingLocalCharacterActions.h"
#include "RecordingObjectView.h"
#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "objects/Character.h"
#include "objects/FishingItems.h"
#include "objects/FishingSequence.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "ui/GameViewScene.h"
#include "world/GraphicObject.h"
#include "world/World.h"

namespace {

// The server's answer to a placement, recorded.
class PlacingHost : public IWorldHost {
public:
    bool PlaceObject(DWORD id, const Vec3& p, float angle, DWORD& result) override
    {
        placed.push_back(std::to_string(id) + " at " + std::to_string(static_cast<int>(p.x)) + " az " +
                         std::to_string(static_cast<int>(angle * 100)));
        result = answer;
        return reachable;
    }
    std::vector<std::string> placed;
    DWORD answer = 0;
    bool reachable = true;
};

class GameViewSceneTest : public ::testing::Test {
protected:
    GameViewSceneTest()
    {
        view.visibleFromX = -1e9f;
        world = std::make_unique<CYWorld>(&host);
        // Two pieces of furniture in a row along x, the nearer one (smaller hit
        // fraction) at x 100.
        near = Place(new CYChairFurnitureItemObject("Chair", -1, 0), 100, 0.3f);
        far = Place(new CYFurnitureItemObject("Table", -1, 0), 300, 0.6f);
        static_cast<CYItemObject*>(near)->id = 0xC0001;
        scene = std::make_unique<CGameViewScene>(&view, [this](int x, int, Vec3& p, Vec3& q) {
            // A ray from above the point x (screen x is world x) down through the ground.
            p = {static_cast<float>(x), 0, 100};
            q = {static_cast<float>(x), 0, -100};
            return true;
        });
        scene->SetLocalActions(&walker);
        scene->SetUseCheck([](CYBaseObject* o, int mode) { return mode == 2 && o->IsKindOf(CLASS_CHAIR); });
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

    PlacingHost host;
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
    ASSERT_EQ(host.placed.size(), 1u);
    EXPECT_EQ(host.placed[0].rfind("100 at 100 az ", 0), 0u);
    host.answer = 5; // refused
    EXPECT_FALSE(scene->PlaceObject(near));
    host.answer = 0;
    host.reachable = false;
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
