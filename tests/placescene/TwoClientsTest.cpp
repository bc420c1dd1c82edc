// Two clients in one place of the stand-in server, each through the real client core:
// A walks under injected keys on a fake clock and announces its cast; B's game pass
// shows A's character converging on A's position, re-dresses it when A takes a dress
// off, shows A's public sign as a balloon, and drops it when A disconnects.
#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <thread>

#include "../net_core/NetCoreSupport.h"
#include "GamePassFixture.h"
#include "objects/ItemObject.h"
#include "objects/ObjectReplicas.h"
#include "objects/PlaceEntry.h"

namespace {

using namespace passtest;
using nettest::ClientFixture;

constexpr SSMACHINEID kNone = SSMACHINEID::None;
constexpr LONG kDress = 394200;
constexpr LONG kHair = 394210;

std::vector<const CYGraphicObject*> g_drawnGraphics;
void NoteDrawn(CYGraphicObject& g) { g_drawnGraphics.push_back(&g); }

DWORD g_keys = 0;
SHORT Keys(int vk)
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
        for (const char* line : {"account ann pw", "account bob pw money=50", "appearance ann nick=Ann at=1000,-1000,0",
                                 "appearance bob nick=Bob at=1500,-1000,0", "item ann Clothing 394200 slot=2",
                                 "item bob Clothing 394200 slot=2", "item bob Clothing 394210"})
            ASSERT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
        server = &AddServer(o);

        // A first, with its own core; B is the fixture's client, whose scene is shown.
        a = std::make_unique<CRHMClient>();
        a->SetClock(&clockA);
        a->SetNeighbours(&neighboursA);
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
        ctx->templates = dress;
        ctx->templateCount = 2;
        ctx->kindStart[CLASS_DRESS] = 0;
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
        CYGameContext* ctx = GetGameContext();
        ctx->templates = nullptr;
        ctx->templateCount = 0;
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
        if (logon.DoLogon(id, "pw", record) != LogonOutcome::loggedOn) return false;
        c.m_userName = record.userId;
        return true;
    }

    // A's own cast in A's replicas.
    InStage_Client::PlayerCast* CastOfA()
    {
        if (!a) return nullptr;
        CEOClientIterBase it(a->Stage().GetColl(InStage_Client::CEOClient::collPlayers));
        while (it.Next())
            if (auto* c = dynamic_cast<InStage_Client::PlayerCast*>(it.GetObjectA());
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
        if (InStage_Client::PlayerCast* cast = CastOfA()) AnnounceOwnCast(*cast, *walker);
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
    // Passes of both until done holds, waiting briefly for the server's threads.
    bool PassUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 200; ++i) {
            if (a) PassA();
            PassB();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    CYRemoteCharacter* CharacterOfA()
    {
        for (auto& [owner, c] : g_playerCharacters)
            if (std::string(c->LabelName()) == "Ann") return c;
        return nullptr;
    }

    gameserver::GameServer* server = nullptr;
    std::unique_ptr<CRHMClient> a;
    nettest::RecordingClock clockA;
    nettest::RecordingNeighbours neighboursA;
    ActionTableScope table;
    RecordingScene chars;
    PassScene scene;
    ServicesUi ui;
    CYItemObject* dress[2] = {};
    std::unique_ptr<CYLocalCharacter> walker;
};

TEST_F(TwoClients, BSeesAWalkRedressSignAndLeave)
{
    ASSERT_TRUE(PassUntil([this] { return CharacterOfA() != nullptr; }));
    CYRemoteCharacter* ann = CharacterOfA();
    EXPECT_NE(ann->DressAt(2), nullptr) << "A wears its shirt";

    // A walks east under the Up key.
    walker->speed = 0;
    g_keys = kKeyUp;
    for (int i = 0; i < 20; ++i) PassUntil([] { return true; });
    g_keys = 0;
    const Vec3 target = walker->position;
    EXPECT_GT(target.x, 1100) << "A walked";
    ASSERT_TRUE(PassUntil([&] {
        CYRemoteCharacter* c = CharacterOfA();
        return c && std::fabs(c->position.x - target.x) < 10 && std::fabs(c->position.y - target.y) < 10;
    })) << "B's character of A converges on A's position";
    RecordingObjectView view;
    g_drawnGraphics.clear();
    view.onRender = &NoteDrawn;
    DrawDynamicObjects(view);
    EXPECT_NE(std::find(g_drawnGraphics.begin(), g_drawnGraphics.end(), CharacterOfA()->graphic), g_drawnGraphics.end());

    // A takes off its shirt: B shows the default dress in the slot.
    a->ClearWearingItem(kNone, kNone, 2);
    ASSERT_TRUE(PassUntil([this] { return CharacterOfA() && CharacterOfA()->DressAt(2) == nullptr; }));

    // A's public sign: a balloon over A in B's scene.
    a->SetupPublicInformation(kNone, kNone, CString("fresh fish"));
    ASSERT_TRUE(PassUntil([this] {
        CYChatBalloonItemObject* b = CharacterOfA() ? ChatBalloonOf(CharacterOfA()) : nullptr;
        return b && b->kind == 0 && b->sourceText == "fresh fish";
    }));

    // A leaves: gone in B's next pass.
    a.reset();
    EXPECT_TRUE(PassUntil([this] { return CharacterOfA() == nullptr; }));
}

TEST_F(TwoClients, TheOwnInventoryAndWornDressFollowTheServer)
{
    g_inventoryApplied = false;
    ASSERT_TRUE(PassUntil([] { return g_inventoryApplied; }));
    CYLocalCharacter* me = g_localCharacter;
    ASSERT_NE(me->DressAt(2), nullptr) << "the worn shirt is put on";
    EXPECT_EQ(me->DressAt(2)->id, kDress);
    EXPECT_NE(me->DressAt(2)->eoInstanceId, 0u);
    // The money is listed with its amount; the hair that is not worn never is.
    EXPECT_EQ(std::count(ui.items.begin(), ui.items.end(), "item 1441792 x50"), 1);
    EXPECT_EQ(std::count_if(ui.items.begin(), ui.items.end(), [](const std::string& s) { return s.rfind("item 394210", 0) == 0; }), 0);
    EXPECT_EQ(std::count_if(ui.items.begin(), ui.items.end(), [](const std::string& s) { return s.rfind("item 394200", 0) == 0; }), 0);
    // Taking it off is told to the server once.
    ui.calls.clear();
    me->RemoveDress(2, 0);
    for (int i = 0; i < 3; ++i) PassB();
    EXPECT_EQ(std::count(ui.calls.begin(), ui.calls.end(), "clear 2"), 1);
}

} // namespace
