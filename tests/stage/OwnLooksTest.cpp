// An avatar as its own client shows it and as another client in the same place shows
// it, from the stand-in server's stage with the sample installation's accounts: the own
// client dresses and colours its avatar from its private data and the items it carries,
// the other from the replicated cast. Both must show the same skin and the same dress.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CharacterFixture.h"
#include "ProgramScene.h"
#include "RecordingPlayerServicesUi.h"
#include "ReplicaTestSupport.h"
#include "SampleInstall.h"
#include "SampleRoom.h"
#include "SampleWorldFrame.h"
#include "StageClients.h"
#include "StateTestSupport.h"
#include "TempAppFolders.h"
#include "core/RHMClient.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "objects/LocalServices.h"
#include "objects/ObjectReplicas.h"
#include "objects/OtherPlayers.h"
#include "objects/PlaceEntry.h"
#include "objects/PlaceScene.h"
#include "replica/Hooks.h"
#include "replica/Players.h"
#include "scene/StageEvents.h"
#include "scene/World.h"

namespace ownlooks {

using gameserver::ServerCall;

constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kOwn = static_cast<SSMACHINEID>(0x1001);
constexpr SSMACHINEID kOther = static_cast<SSMACHINEID>(0x1002);

gameserver::Options SampleAccounts()
{
    return statetest::OptionsFromLines("account player secret\n" + sampledata::ServerConfig());
}

// What a viewer sees of a body: each mesh's name, whether it shows and its texture.
using Looks = std::vector<std::tuple<std::string, int, LONG>>;
Looks LooksOf(const CYCharacter& c)
{
    Looks out;
    if (!c.graphic) return out;
    for (CYGraphicObject* g = c.graphic->GetChild(); g; g = g->GetNext())
        if (const auto* mesh = dynamic_cast<const CYSMDMesh*>(g))
            out.emplace_back(mesh->name, mesh->visible, mesh->texture);
    return out;
}

class OwnLooks : public wtest::SampleWorldFrameTest {
protected:
    void SetUp() override
    {
        SampleWorldFrameTest::SetUp();
        g_loadedWorld = world.get();
        SetPlayerServicesUi(&services);
        // The program's own avatar side: the skin and dress shown on the bodies.
        SetPlaceScene(&avatars);
        own.Start(static_cast<DWORD>(kOwn), static_cast<DWORD>(kServer));
        other.Start(static_cast<DWORD>(kOther), static_cast<DWORD>(kServer));
    }
    void TearDown() override
    {
        SetObjectReplicas(nullptr);
        in_stage_client::SetReplicaHooks(nullptr);
        SetPlayerServicesUi(nullptr);
        SetPlaceScene(nullptr);
        g_inventoryApplied = true;
        g_loadedWorld = nullptr;
        SampleWorldFrameTest::TearDown();
    }
    void Deliver(SSMACHINEID to, const ServerCall& call)
    {
        if (to == kOwn) {
            in_stage_client::SetReplicaHooks(&ownEvents);
            stagetest::Deliver(own, call, kServer);
        } else if (to == kOther) {
            in_stage_client::SetReplicaHooks(&otherEvents);
            stagetest::Deliver(other, call, kServer);
        }
    }

    statetest::TempFolder folder;
    gameserver::GameState state{folder / "state.db", SampleAccounts()};
    gameserver::Stage server{state, [this](SSMACHINEID to, const ServerCall& call) { Deliver(to, call); }, kServer};
    stagetest::OwnScene ownScene{sampledata::kSampleRoomWorld};
    stagetest::OwnScene otherScene{sampledata::kSampleRoomWorld};
    stagetest::QuietInterface ui{"player"};
    CStageEvents ownEvents{ownScene, ui};
    CStageEvents otherEvents{otherScene, ui};
    stagetest::EventsStage own{ownEvents};
    stagetest::EventsStage other{otherEvents};
    RecordingPlayerServicesUi services;
    // The client core makes its shared channels in the runtime folder: a throw-away one.
    TempAppFolders appFolders;
    CRHMClient core;
    CProgramPlaceScene avatars{core};
};

// Every sample account with a skin of its own (demo2 dark, the angler tanned): its own
// client, which starts from the appearance the log-on tells and then applies what the
// avatar carries, ends with the skin and dress the others build from the cast.
TEST_F(OwnLooks, AnAvatarLooksTheSameToItselfAndToAnotherPlayer)
{
    std::vector<std::pair<std::string, LONG>> cases;
    for (const gameserver::AppearanceSeed& a : SampleAccounts().appearances)
        if (a.skin != 0) cases.emplace_back(a.account, a.skin);
    ASSERT_GE(cases.size(), 2u);
    for (const auto& [account, skin] : cases) {
        SCOPED_TRACE(account);
        server.Join(kOwn, account, sampledata::kSampleRoomCode);
        server.Join(kOther, "player", sampledata::kSampleRoomCode);

        // Its own client: the avatar made with the appearance's skin, then the
        // inventory applied on the next pass.
        SetObjectReplicas(&own);
        const ReplicatedPlayers mine = CollectReplicatedPlayers();
        ASSERT_NE(mine.ownPrivData, nullptr);
        auto base = chartest::MakeCharacter(0);
        CYLocalCharacter self(*base, true);
        self.skinType = skin;
        self.ResetNodeFlags();
        g_inventoryApplied = false;
        ApplyInventory(*mine.ownPrivData, self);

        // The other client: the avatar built from its cast.
        SetObjectReplicas(&other);
        const ReplicatedPlayers theirs = CollectReplicatedPlayers();
        const in_stage_client::PlayerCast* cast = nullptr;
        for (const auto& [owner, c] : theirs.casts)
            if (owner == static_cast<DWORD>(kOwn)) cast = c;
        ASSERT_NE(cast, nullptr);
        CYRemoteCharacter seen(*base, true);
        ApplyPlayerLooks(seen, *cast);

        EXPECT_EQ(seen.skinType, skin);
        EXPECT_EQ(self.skinType, seen.skinType);
        EXPECT_EQ(LooksOf(self), LooksOf(seen));
        server.Leave(kOwn);
        server.Leave(kOther);
    }
}

} // namespace ownlooks
