// Two clients in one place of the in-process stand-in server, each through the real
// client core: A (ann) with its own core and an avatar driven by injected keys on a
// fake clock, B (bob) the fixture's client whose game pass is shown. Shared by the
// tests of what B sees of A.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../net_core/NetCoreSupport.h"
#include "GamePassFixture.h"
#include "RecordingFishingHost.h"
#include "TemplateTable.h"
#include "hobby/FishBoxHost.h"
#include "objects/FishingItems.h"
#include "objects/FishingSequence.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "objects/ObjectReplicas.h"
#include "objects/PlaceEntry.h"
#include "replica/Items.h"

namespace twoclients {

using namespace passtest;
using nettest::ClientFixture;

inline constexpr SSMACHINEID kNone = SSMACHINEID::None;
inline constexpr LONG kDress = 394200;
inline constexpr LONG kHair = 394210;

inline DWORD g_keys = 0;
inline SHORT Keys(int vk)
{
    DWORD bit = 0;
    if (vk == VK_UP) bit = kKeyUp;
    if (vk == VK_LEFT) bit = kKeyLeft;
    if (vk == VK_RIGHT) bit = kKeyRight;
    return (g_keys & bit) ? SHORT(0x8000) : SHORT(0);
}

class TwoClients : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        gameserver::Options o = nettest::ServerOptions();
        std::string error;
        for (const char* line :
             {"account ann pw", "account bob pw money=50", "appearance ann nick=Ann at=1000,-1000,0",
              "appearance bob nick=Bob at=1500,-1000,0", "item ann Clothing 394200 slot=2",
              "item bob Clothing 394200 slot=2", "item bob Clothing 394210",
              "fishing 0000000001 result=0 size=1 fish=0 length=42.5 strength=2 cast=6 bite=3 kind=0 extra=55"})
            ASSERT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
        server = &AddServer(o);

        // A first, with its own core; B is the fixture's client, whose scene is shown.
        a = std::make_unique<CRHMClient>();
        a->SetClock(&clockA);
        a->SetNeighbours(&neighboursA);
        a->Stage().SetNotices(&stageNoticesA);
        ASSERT_TRUE(LogOnAs(*a, "ann"));
        ASSERT_EQ(a->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
        ASSERT_TRUE(LogOnAs(*client, "bob"));
        ASSERT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);

        // B's scene: the test's bodies, a dress template for slot 2.
        g_now = 100;
        SetGamePassClock(&FakeNow);
        for (LONG body : {0, 1}) {
            auto c = MakeCharacter(body);
            c->localBox = {{-250, -250, 0}, {250, 250, 1000}};
            AsNode(c->graphic)->SetScale(kBodyBaseScale, kBodyBaseScale, kBodyBaseScale);
            g_baseAvatarModels[body] = c.release();
        }
        dress[0] = new CYDressItemObject("shirt", 2, 0, 0, nullptr);
        dress[0]->id = kDress;
        dress[1] = new CYDressItemObject("hair", 1, 0, 0, nullptr);
        dress[1]->id = kHair;
        CYGameContext* ctx = GetGameContext();
        g_itemTemplates.templates = dress;
        g_itemTemplates.templateCount = 2;
        g_itemTemplates.kindStart[CLASS_DRESS] = 0;
        ctx->gameTime = ctx->prevGameTime = ctx->drawTime = ctx->prevDrawTime = g_now;
        g_sceneReady = true;
        MakeLocalCharacter(0, 0);
        ResetFirstAnnouncement();
        SetObjectReplicas(&client->Stage());
        SetGameKeyStateSource(&Keys);
        g_gameWindow.gameActive = true;

        table.FillAll();
        // A's own avatar, outside B's scene.
        walker = std::make_unique<CYLocalCharacter>(*g_baseAvatarModels[0], true);
        AsNode(walker->graphic)->SetScale(kBodyBaseScale, kBodyBaseScale, kBodyBaseScale);
        walker->position = walker->previousPosition = {1000, -1000, 0};
        walker->azimuth = 0;
    }
    void TearDown() override
    {
        SetGameKeyStateSource(nullptr);
        SetObjectReplicas(nullptr);
        walker.reset();
        DestroyGameObjects();
        SetGamePassClock(nullptr);
        g_itemTemplates.templates = nullptr;
        g_itemTemplates.templateCount = 0;
        for (CYItemObject* d : dress) delete d;
        a.reset();
        ClientFixture::TearDown();
    }

    bool LogOnAs(CRHMClient& c, const char* id)
    {
        StartupSettings = StartupSettingsRecord{};
        StartupSettings.serverAddress = server->Address().c_str();
        StartupSettings.serverPort = static_cast<LONG>(server->Port());
        CClientLogonLink link(c);
        CLogonProcedure logon(link);
        LOGONRECORD record;
        // A failed log-on says how it ended: a rare failure on a loaded machine is read, not guessed.
        if (const LogonOutcome outcome = logon.DoLogon(id, "pw", record); outcome != LogonOutcome::loggedOn) {
            // Its boxes went to the fixture's recorder, not to the output; and what the
            // server saw: whether the connection and the log-on call reached it at all.
            std::string boxes, calls;
            for (const RecordingNotices::Notice& n : notices.notices) boxes += " \"" + n.text + "\"";
            for (const gameserver::ReceivedCall& call : server->ReceivedCalls()) calls += " " + std::to_string(call.id);
            ADD_FAILURE() << "the log-on of " << id << " ended with outcome " << static_cast<int>(outcome)
                          << ", boxes:" << boxes << "; the server on port " << server->Port() << " took "
                          << server->ConnectionCount() << " connections, holds " << server->OpenSessions()
                          << ", received calls:" << calls;
            return false;
        }
        c.m_userName = record.userId;
        return true;
    }

    // A's own cast in A's replicas.
    in_stage_client::PlayerCast* CastOfA()
    {
        if (!a) return nullptr;
        CEOClientIterBase it(a->Stage().GetColl(in_stage_client::CEOClient::collPlayers));
        while (it.Next())
            if (auto* c = dynamic_cast<in_stage_client::PlayerCast*>(it.GetObjectA());
                c && c->GetSubject() == a->Stage().GetLocalMachineID())
                return c;
        return nullptr;
    }
    // A's pass: its messages, its avatar's step under the held keys, its cast sent.
    void PassA()
    {
        a->ProcessQueuedMessages();
        CYGameContext* ctx = GetGameContext();
        const float prev = ctx->prevGameTime, now = ctx->gameTime;
        ctx->prevGameTime = g_now - 0.1f;
        ctx->gameTime = g_now;
        walker->Update();
        ctx->prevGameTime = prev;
        ctx->gameTime = now;
        if (in_stage_client::PlayerCast* cast = CastOfA()) AnnounceOwnCast(*cast, *walker);
        a->Stage().UpdateFrame(100);
    }
    // B's pass: its messages and one game pass.
    void PassB()
    {
        client->ProcessQueuedMessages();
        g_now += 0.1f;
        CYGameContext* ctx = GetGameContext();
        ctx->prevDrawTime = ctx->drawTime;
        ctx->drawTime = g_now;
        UpdateGameFrame();
    }
    // Passes of both until done holds, waiting for the server's threads up to a limit
    // in real time (a loaded machine may not run them for seconds).
    bool PassUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nettest::kServerWaitMs);
        do {
            if (a) PassA();
            PassB();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    CYRemoteCharacter* CharacterOfA()
    {
        for (auto& [owner, c] : g_playerCharacters)
            if (std::string(c->LabelName()) == "Ann") return c;
        return nullptr;
    }

    gameserver::GameServer* server = nullptr;
    // The clock and the neighbours outlive the client that points at them.
    nettest::RecordingClock clockA;
    nettest::RecordingNeighbours neighboursA;
    RecordingStageNotices stageNoticesA;
    std::unique_ptr<CRHMClient> a;
    ActionTableScope table;
    RecordingScene chars;
    PassScene scene;
    ServicesUi ui;
    CYItemObject* dress[2] = {};
    std::unique_ptr<CYLocalCharacter> walker;
};

// A's own fishing over A's connection: the program's host makes the server's calls
// and keeps the time; the recording host the steps reach passes them on, and its
// terrain's cells are the points divided by 32, all of it water, on flat ground.
struct Anglers {
    explicit Anglers(CRHMClient* a) : program(*a)
    {
        host.server = &program;
        host.ground = 0;
        host.level = program.LocalLevel();
        host.clock = [this] { return program.Milliseconds(); };
    }
    CFishBoxHost program;
    RecordingFishingHost host;
};

} // namespace twoclients
