// Two clients in the sample studio on the stand-in server's stage, in one process: a
// visitor (A) with its own furniture objects switches the twin lamp on, turns the
// wall set to its arched variant and lies down on the bed; the owner (B), whose
// stage events put the studio's furniture into the rendered world, sees all three
// after the relay and takes the bed's other place, which A then sees. B's frame, with
// every furniture of the studio and its portals in place, is compared with a reviewed
// reference.
#include <gtest/gtest.h>

#include <memory>

#include "CharacterFixture.h"
#include "ReplicaTestSupport.h"
#include "SampleActingFurniture.h"
#include "SampleRoom.h"
#include "SampleWorldFrame.h"
#include "ShellStage.h"
#include "StageClients.h"
#include "StateTestSupport.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "replica/Furniture.h"
#include "replica/Hooks.h"
#include "scene/StageEvents.h"
#include "scene/World.h"

namespace {

using gameserver::ServerCall;

constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kA = static_cast<SSMACHINEID>(0x1001);
constexpr SSMACHINEID kB = static_cast<SSMACHINEID>(0x1002);

gameserver::Options StudioOptions()
{
    return statetest::OptionsFromLines("account player secret\naccount visitor pw\n" +
                                       sampledata::SampleRoomServerConfig());
}

class StudioTwoClients : public wtest::SampleWorldFrameTest {
protected:
    void SetUp() override
    {
        SampleWorldFrameTest::SetUp();
        g_loadedWorld = world.get();
        a.Start(static_cast<DWORD>(kA), static_cast<DWORD>(kServer));
        b.Start(static_cast<DWORD>(kB), static_cast<DWORD>(kServer));
    }
    void TearDown() override
    {
        for (auto& o : own) o.reset();
        SetObjectReplicas(nullptr);
        in_stage_client::SetReplicaHooks(nullptr);
        g_loadedWorld = nullptr;
        SampleWorldFrameTest::TearDown();
    }
    // The client whose objects act now (one process holds both).
    void AsA()
    {
        SetObjectReplicas(&a);
        in_stage_client::SetReplicaHooks(&aEvents);
    }
    void AsB()
    {
        SetObjectReplicas(&b);
        in_stage_client::SetReplicaHooks(&bEvents);
    }
    void Deliver(SSMACHINEID to, const ServerCall& call)
    {
        if (to == kA) {
            AsA();
            stagetest::Deliver(a, call, kServer);
        } else if (to == kB) {
            AsB();
            stagetest::Deliver(b, call, kServer);
        }
    }
    // A client's frame: its changes go to the server.
    void Send(replica_test::TestStage& c, SSMACHINEID id)
    {
        if (&c == &a) AsA();
        else AsB();
        stagetest::SendFrame(c, server, id);
    }
    // B's world object of a studio furniture.
    template <class T>
    T* InWorld(EOOBJECTID id) const
    {
        for (CYBaseObject* c = world->firstChild; c; c = c->nextSibling)
            if (c->eoInstanceId == ObjectIdValue(id)) return dynamic_cast<T*>(c);
        return nullptr;
    }
    // A's own copy of a template, bound to the furniture's replicated object.
    template <class T>
    T* Own(unsigned templateId, EOOBJECTID id)
    {
        AsA();
        own.emplace_back(CloneItemById(static_cast<LONG>(templateId)));
        auto* object = dynamic_cast<T*>(own.back().get());
        if (!object) return nullptr;
        aScene.objects[ObjectIdValue(id)] = object;
        object->SetEOInstanceID(ObjectIdValue(id));
        return object;
    }

    statetest::TempFolder folder;
    gameserver::GameState state{folder / "state.db", StudioOptions()};
    gameserver::Stage server{state, [this](SSMACHINEID to, const ServerCall& call) { Deliver(to, call); }, kServer};
    stagetest::OwnScene aScene{sampledata::kSampleStudioWorld};
    stagetest::QuietInterface ui{"player"};
    CStageEvents aEvents{aScene, ui};
    replica_test::TestStage a;
    CWorldStageScene bScene;
    CStageEvents bEvents{bScene, ui};
    stagetest::EventsStage b{bEvents};
    std::vector<std::unique_ptr<CYItemObject>> own;
};

} // namespace

TEST_F(StudioTwoClients, ALampAWallSetAndASharedBedLookTheSameToBoth)
{
    chartest::ActionTableScope actions;
    actions.FillAll();
    At(21, 0); // at night, so that the lamp's glow shows
    world->entryPortalId = 0;
    world->ChangeWorld(sampledata::kSampleStudioWorld, 0);
    AsB();
    server.Join(kB, "player", sampledata::kSampleStudioCode);
    AsA();
    server.Join(kA, "visitor", sampledata::kSampleStudioCode);
    const std::vector<EOOBJECTID> ids = server.FurnitureIn(sampledata::kSampleStudioCode);
    ASSERT_EQ(ids.size(), 17u);
    const EOOBJECTID wallId = ids[0], bedId = ids[10], lampId = ids[12];

    auto* lampB = InWorld<CYStandFurnitureItemObject>(lampId);
    auto* wallB = InWorld<CYWallSetFurnitureItemObject>(wallId);
    auto* bedB = InWorld<CYBedFurnitureItemObject>(bedId);
    ASSERT_NE(lampB, nullptr);
    ASSERT_NE(wallB, nullptr);
    ASSERT_NE(bedB, nullptr);
    EXPECT_EQ(lampB->lit, 0);
    EXPECT_EQ(wallB->currentVariant, 0);

    auto* lampA = Own<CYStandFurnitureItemObject>(sampledata::kSampleTwinLampTemplate, lampId);
    auto* wallA = Own<CYWallSetFurnitureItemObject>(sampledata::kSampleWallSet3Template, wallId);
    auto* bedA = Own<CYBedFurnitureItemObject>(0xC0004, bedId);
    ASSERT_NE(lampA, nullptr);
    ASSERT_NE(wallA, nullptr);
    ASSERT_NE(bedA, nullptr);

    // The visitor switches the lamp on, turns the wall to its arched variant and lies
    // down in place 0.
    auto visitor = chartest::MakeCharacter();
    visitor->name = "visitor";
    AsA();
    lampA->Use(0, 0, 0, 0);
    wallA->SetCurrentTypeForNetwork(2, 0);
    ASSERT_TRUE(bedA->LieDown(visitor.get()));
    EXPECT_EQ(visitor->bedPlace, 0);
    Send(a, kA);
    EXPECT_EQ(server.DroppedUpdates(), 0);

    // The owner sees all three and takes the other place.
    EXPECT_EQ(lampB->lit, 1);
    EXPECT_EQ(wallB->currentVariant, 2);
    auto owner = chartest::MakeCharacter();
    owner->name = "player";
    AsB();
    ASSERT_TRUE(bedB->LieDown(owner.get()));
    EXPECT_EQ(owner->bedPlace, 1);
    Send(b, kB);
    AsA();
    bedA->RefreshPlaces();
    EXPECT_EQ(bedA->placeTaken, (std::vector<BYTE>{1, 1}));
    AsB();
    bedB->RefreshPlaces();
    EXPECT_EQ(bedB->placeTaken, (std::vector<BYTE>{1, 1}));

    // From inside the portals' row, over the front row: the bed in the middle, the lit
    // lamp beside it and the wall set behind, at their real sizes.
    Camera({240, -430, 520}, {290, -200, 0});
    PresentFrame();
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), std::string(RHM_STAGE_GOLDEN_DIR) + "/studio_two_clients.png"));
    visitor->LeaveFurniture();
    owner->LeaveFurniture();
}
