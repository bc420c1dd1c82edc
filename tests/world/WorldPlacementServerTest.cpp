// Putting an object down and taking it back, from the scene object through the
// client's connection to the stand-in server, which keeps id, position and azimuth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreState.h"
#include "InstalledSeam.h"
#include "NetCoreSupport.h"
#include "WorldState.h"
#include "WorldTestSupport.h"
#include "core/WorldCalls.h"
#include "gameserver/Stage.h"
#include "scene/Block.h"
#include "scene/FrameHooks.h"
#include "scene/World.h"

using namespace nettest;

namespace {

// The scene's server calls go over the logged-on client.
class ConnectedHost : public RecordingWorldHost {
public:
    explicit ConnectedHost(CRHMClient& c) : client(c) {}
    CString UserName() override { return CString("alice"); }
    bool GetPlayerPrivilege(const CString& user, DWORD& result, bool& anywhere) override
    {
        return rhmnet::CallGetPlayerPrivilege(client, user, result, anywhere);
    }
    bool PlaceObject(DWORD id, const Vec3& p, float angle, DWORD& result) override
    {
        return rhmnet::CallPlaceObject(client, id, p, angle, result);
    }
    bool MoveItemIntoInventory(DWORD id, const CString& user, DWORD& result) override
    {
        return rhmnet::CallMoveItemIntoInventory(client, id, user, result);
    }
    CRHMClient& client;
};

class WorldPlacementServer : public ClientFixture {};

TEST_F(WorldPlacementServer, PlaceAndTakeBackAreKeptByTheServer)
{
    gameserver::Options options = ServerOptions();
    std::string error;
    ASSERT_TRUE(gameserver::ReadConfigLine("item alice Furniture 786663", options, error)) << error;
    gameserver::GameServer& server = AddServer(options);
    ASSERT_TRUE(LogOn(server));
    const std::int64_t row = gameserver::ItemsOf(server.State(), "alice").at(0).id;

    worldtest::TemplateTable templates;
    auto* lamp = templates.Add(new CYStandFurnitureItemObject("Lamp", -1, 0), 3);
    ConnectedHost host(*client);
    CGameFrameHooks sceneHooks{[] {}, [] { return false; }};
    const rhmtest::InstalledSeam<ISceneHooks> installed(&SetSceneHooks, &sceneHooks);
    CYWorld world(host);
    world.ChangeWorld(0, 0);
    EXPECT_EQ(g_canPlaceOutdoors, 0); // alice may not put things down outside

    CYItemObject* object = CloneItemById(lamp->id);
    object->eoInstanceId = gameserver::kItemObjectIdBase + static_cast<DWORD>(row);
    object->azimuth = 0.75f;
    notices.notices.clear();
    EXPECT_TRUE(world.PlaceObjectAt({4100, -4050, 80}, object, 2.0f));
    EXPECT_TRUE(notices.notices.empty());
    auto placed = gameserver::PlacementOf(server.State(), row);
    ASSERT_TRUE(placed.has_value());
    EXPECT_DOUBLE_EQ(placed->x, 4100);
    EXPECT_DOUBLE_EQ(placed->y, -4050);
    EXPECT_DOUBLE_EQ(placed->azimuth, 0.75); // the heading it had before the placement

    EXPECT_TRUE(world.TakeBackObject(object));
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_FALSE(gameserver::PlacementOf(server.State(), row).has_value());

    // An object the server does not know of: refused, said so, and not shown in the
    // world, where the server has nothing.
    object->flags &= ~0x4u;
    object->eoInstanceId = 77;
    EXPECT_FALSE(world.PlaceObjectAt({1, 2, 3}, object, 0));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "Some Problem in Place Object\r\n");
    EXPECT_EQ(object->parent, nullptr);
    EXPECT_EQ(world.FindDescendant(object), nullptr);
    delete object;
    world.ChangeWorld(-1, 0);
    ReleaseAllBlocks();
}

} // namespace
