// Two clients in one room of the stand-in server, in one process: what one does to a
// lamp, a wall set or a bed reaches the other through the server, whose state keeps
// it; only the owner re-dresses. Each client is a real replication manager with its own furniture objects; the
// stage's change hooks apply what arrives.
#include <gtest/gtest.h>

#include <memory>

#include "../replica/ReplicaTestSupport.h"
#include "CharacterFixture.h"
#include "FurnitureState.h"
#include "RecordingFurnitureHost.h"
#include "StageClients.h"
#include "StateTestSupport.h"
#include "gameserver/Stage.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "scene/StageEvents.h"
#include "world/GraphicObject.h"

using namespace replica_test;

namespace {

constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kA = static_cast<SSMACHINEID>(0x1001);
constexpr SSMACHINEID kB = static_cast<SSMACHINEID>(0x1002);
constexpr const char* kRoom = "1010110001";

gameserver::Options Config()
{
    return statetest::OptionsFromLines("account visitor pw\naccount owner pw\n"
                                       "furniture 1010110001 0xE0000 at=10,0,0 owner=owner\n"
                                       "furniture 1010110001 0x190000 at=20,0,0 owner=owner\n"
                                       "furniture 1010110001 0xF0000 at=30,0,0 owner=owner\n");
}

// One client: its replication manager, its stage hooks and its furniture.
struct Client {
    TestStage replicas;
    stagetest::OwnScene scene{10001};
    stagetest::QuietInterface ui;
    CStageEvents events{scene, ui};
    std::unique_ptr<CYStandFurnitureItemObject> lamp;
    std::unique_ptr<CYWallSetFurnitureItemObject> wall;
    std::unique_ptr<CYBedFurnitureItemObject> bed;
};

struct Shapes {
    CYFurnitureItemObject plain{"plain", -1, 1}, arched{"arched", -1, 1};
    Shapes()
    {
        plain.SetElement(0, "wall", 2, 1);
        arched.SetElement(0, "wall", 2, 1);
        plain.SetGraphic(new CYNode("plain"));
        arched.SetGraphic(new CYNode("arched"));
    }
};

class FurnitureSession : public ::testing::Test {
protected:
    FurnitureSession()
        : state(folder / "state.db", Config()),
          server(
              state, [this](SSMACHINEID to, const gameserver::ServerCall& call) { Deliver(to, call); }, kServer)
    {
        a.replicas.Start(static_cast<DWORD>(kA), 0x77);
        b.replicas.Start(static_cast<DWORD>(kB), 0x77);
        As(a);
        server.Join(kA, "visitor", kRoom);
        As(b);
        server.Join(kB, "owner", kRoom);
        ids = server.FurnitureIn(kRoom);
        for (Client* c : {&a, &b}) {
            As(*c);
            c->lamp = std::make_unique<CYStandFurnitureItemObject>("lamp", -1, 0);
            CYWallSetFurnitureItemObject walls("walls", -1, 0);
            walls.SetVariantCount(2);
            walls.SetVariant(0, &shapes.plain, 0);
            walls.SetVariant(1, &shapes.arched, 10);
            c->wall.reset(static_cast<CYWallSetFurnitureItemObject*>(walls.Clone()));
            CYBedFurnitureItemObject bed("bed", -1, 0);
            bed.ClearPlaces();
            bed.AddPlace(0, -20, 10);
            bed.AddPlace(0, 20, 10);
            c->bed.reset(static_cast<CYBedFurnitureItemObject*>(bed.Clone()));
            c->bed->SetDisplayName("owner");
            CYBaseObject* objects[3] = {c->lamp.get(), c->wall.get(), c->bed.get()};
            for (size_t i = 0; i < 3; ++i) {
                c->scene.objects[ObjectIdValue(ids.at(i))] = objects[i];
                objects[i]->SetEOInstanceID(ObjectIdValue(ids.at(i)));
            }
            Send(*c);
        }
    }
    ~FurnitureSession() override
    {
        SetObjectReplicas(nullptr);
        in_stage_client::SetReplicaHooks(nullptr);
    }

    // The client whose objects act now (one process holds both).
    void As(Client& c)
    {
        SetObjectReplicas(&c.replicas);
        in_stage_client::SetReplicaHooks(&c.events);
    }
    void Deliver(SSMACHINEID to, const gameserver::ServerCall& call)
    {
        Client& c = to == kA ? a : b;
        As(c);
        stagetest::Deliver(c.replicas, call, kServer);
    }
    // The client's frame: its changes go to the server.
    void Send(Client& c)
    {
        As(c);
        stagetest::SendFrame(c.replicas, server, &c == &a ? kA : kB);
    }
    Furniture* Seen(Client& c, size_t i) { return c.replicas.Object<Furniture>(ObjectIdValue(ids.at(i))); }

    statetest::TempFolder folder;
    gameserver::GameState state;
    Client a, b;
    gameserver::Stage server;
    std::vector<EOOBJECTID> ids;
    Shapes shapes;
    furniture_test::RecordingFurnitureHost host;
};

TEST_F(FurnitureSession, ALampAndAWallSetSwitchedByOneAreSeenByTheOther)
{
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(server.DroppedUpdates(), 0);
    As(a);
    a.lamp->Use(0, 0, 0, 0);
    a.wall->SetCurrentTypeForNetwork(1, 0);
    Send(a);
    EXPECT_EQ(server.DroppedUpdates(), 0);
    EXPECT_EQ(b.lamp->lit, 1);
    EXPECT_EQ(b.wall->currentVariant, 1);
    EXPECT_EQ(std::string(b.wall->graphic->name), "arched");
    // B's copies hold what the server sent: nothing goes back.
    b.replicas.sent.clear();
    As(b);
    b.replicas.UpdateFrame(100);
    EXPECT_TRUE(b.replicas.sent.empty());

    // The owner re-dresses its wall; the visitor sees it.
    b.wall->ApplyTextureSet(0, 1);
    b.wall->ChangeNewSetInElement(0, 1);
    Send(b);
    EXPECT_EQ(Seen(a, 1)->GetTextureSet(), (std::vector<WORD>{1}));
    EXPECT_EQ(a.wall->currentSets, (std::vector<LONG>{1}));

    // The visitor's own re-dress is refused and put back on its screen.
    As(a);
    a.wall->ApplyTextureSet(0, 0);
    a.wall->ChangeNewSetInElement(0, 0);
    Send(a);
    EXPECT_EQ(a.wall->currentSets, (std::vector<LONG>{1}));
    EXPECT_EQ(b.wall->currentSets, (std::vector<LONG>{1}));
    const auto stored = gameserver::FurnitureIn(state, kRoom);
    EXPECT_EQ(stored.at(0).type2, 1u);
    EXPECT_EQ(stored.at(1).type2, 1u);
    EXPECT_EQ(stored.at(1).appearance, (std::vector<WORD>{1}));
}

TEST_F(FurnitureSession, VisitorAndOwnerShareTheBed)
{
    chartest::ActionTableScope actions;
    actions.FillAll();
    auto visitor = chartest::MakeCharacter();
    visitor->name = "visitor";
    auto owner = chartest::MakeCharacter();
    owner->name = "owner";

    As(a);
    ASSERT_TRUE(a.bed->LieDown(visitor.get()));
    Send(a);
    EXPECT_EQ(Seen(b, 2)->m_type2.value, 1u);
    As(b);
    ASSERT_TRUE(b.bed->LieDown(owner.get())); // B learns place 0 is taken first
    EXPECT_EQ(owner->bedPlace, 1);
    Send(b);
    EXPECT_EQ(Seen(a, 2)->m_type2.value, 3u);
    As(a);
    a.bed->RefreshPlaces();
    EXPECT_EQ(a.bed->placeTaken, (std::vector<BYTE>{1, 1}));

    // The visitor gets up: the owner's bit stays for both.
    As(a);
    visitor->LeaveFurniture();
    Send(a);
    EXPECT_EQ(Seen(b, 2)->m_type2.value, 2u);
    EXPECT_EQ(gameserver::FurnitureIn(state, kRoom).at(2).type2, 2u);
}

} // namespace
