// The running game's view scene: what the main window's pointer finds in the world
// and what it does to what it found.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingObjectView.h"
#include "RecordingWorldHost.h"
#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "objects/FishingItems.h"
#include "objects/FishingSequence.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "ui/GameViewScene.h"
#include "world/GraphicObject.h"
#include "world/World.h"

namespace {

class Walker : public ILocalCharacterActions {
public:
    CYBaseObject* Character() override { return self; }
    void WalkTo(const Vec3& p, bool run) override { log.push_back((run ? "run " : "walk ") + std::to_string(static_cast<int>(p.x))); }
    void WalkToAvatar(CYBaseObject& a, bool) override { log.push_back(std::string("to ") + a.name.c_str()); }
    void GoThenAct(CYBaseObject& o, const Vec3&, bool) override { log.push_back(std::string("go ") + o.name.c_str()); }
    bool HoldingFishRod() override { return false; }
    void ResetIdleTimer() override { log.push_back("idle"); }
    const CYFishRodItemObject* HeldRod() override { return rod; }
    CYBaseObject* self = nullptr;
    const CYFishRodItemObject* rod = nullptr;
    std::vector<std::string> log;
};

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
        auto* node = new CYNode("node");
        node->boundsMax.x = fraction;
        node->transform.position = {x, 0, 0};
        o->SetGraphic(node);
        o->worldBox = {{x - 10, -10, 0}, {x + 10, 10, 40}};
        o->eoInstanceId = static_cast<DWORD>(x);
        world->AttachChild(o);
        return o;
    }

    RecordingWorldHost host;
    RecordingObjectView view;
    std::unique_ptr<CYWorld> world;
    CYBaseObject* near = nullptr;
    CYBaseObject* far = nullptr;
    Walker walker;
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

} // namespace

// The debug display's fishing lines come from the rod in the user's hand once it
// holds a caught fish, and the fish box's chosen bait.
TEST_F(GameViewSceneTest, FishLinesFromTheRodInHand)
{
    class Box : public IFishingHost {
    public:
        LONG SelectedBait() const override { return 4; }
    } box;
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
