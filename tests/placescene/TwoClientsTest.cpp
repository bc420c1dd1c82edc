// Two clients in one place of the stand-in server, each through the real client core:
// A walks under injected keys on a fake clock and announces its cast; B's game pass
// shows A's character converging on A's position, re-dresses it when A takes a dress
// off, shows A's public sign as a balloon, and drops it when A disconnects.
#include <algorithm>

#include "TwoClientsFixture.h"

namespace {

using namespace twoclients;

std::vector<const CYGraphicObject*> g_drawnGraphics;
void NoteDrawn(CYGraphicObject& g) { g_drawnGraphics.push_back(&g); }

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
    EXPECT_NE(std::find(g_drawnGraphics.begin(), g_drawnGraphics.end(), CharacterOfA()->graphic),
              g_drawnGraphics.end());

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
    EXPECT_EQ(std::count_if(ui.items.begin(), ui.items.end(),
                            [](const std::string& s) { return s.rfind("item 394210", 0) == 0; }),
              0);
    EXPECT_EQ(std::count_if(ui.items.begin(), ui.items.end(),
                            [](const std::string& s) { return s.rfind("item 394200", 0) == 0; }),
              0);
    // Taking it off is told to the server once.
    ui.calls.clear();
    me->RemoveDress(2, 0);
    for (int i = 0; i < 3; ++i) PassB();
    EXPECT_EQ(std::count(ui.calls.begin(), ui.calls.end(), "clear 2"), 1);
}

// A fishes through its own steps and keys against the server's fishing table; B's
// game pass shows A's rod, the float at A's cast point in each stage, and the fish on
// A's hook; the kept catch comes back into A's inventory.
TEST_F(TwoClients, AFishesAndBSeesTheRodTheFloatAndTheCatch)
{
    ASSERT_TRUE(PassUntil([this] { return CharacterOfA() != nullptr; }));
    auto* rodTemplate = new CYFishRodItemObject("Rod", 3, 4, nullptr);
    rodTemplate->id = (CLASS_FISHROD << 16) | 0;
    rodTemplate->minCastCells = 3;
    rodTemplate->maxCastCells = 7;
    rodTemplate->baitList = {0x2D0004};
    auto* fishTemplate = new CYFishItemObject("Carp", 0, nullptr, -1);
    fishTemplate->id = (CLASS_FISH << 16) | 0;
    TemplateTable templates({rodTemplate, fishTemplate});
    Anglers anglers(a.get());
    SetFishingHost(&anglers.host);
    auto state = [](LONG action) -> CYFishActionState& {
        return *static_cast<CYFishActionState*>(g_actionTable[0][action]);
    };
    auto press = [this, &state](DWORD keys, float dt) {
        CYGameContext* ctx = GetGameContext();
        ctx->prevKeys = ctx->keys;
        ctx->keys = keys;
        Tick(ctx->gameTime + dt);
        state(walker->currentAction).HandleInput(*walker, keys);
    };
    auto seenRod = [this]() -> CYFishRodItemObject* {
        CYRemoteCharacter* c = CharacterOfA();
        return c && c->heldItem && c->heldItem->IsKindOf(CLASS_FISHROD) ? static_cast<CYFishRodItemObject*>(c->heldItem)
                                                                        : nullptr;
    };

    // Ready: B sees A holding the rod.
    walker->Prepare2Fish(static_cast<CYFishRodItemObject*>(rodTemplate->Clone()));
    EXPECT_TRUE(PassUntil([&] { return seenRod() != nullptr; }));
    // Charged by the jump key, cast on release: the server answers from the place's table.
    walker->azimuth = 0;
    press(kKeyJump, 0.5f);
    press(0, 0.0f);
    const CYFishRodItemObject* rod = walker->HeldRod();
    ASSERT_NE(rod, nullptr);
    ASSERT_EQ(rod->castValid, 1) << "the cast was answered";
    EXPECT_EQ(rod->fishId, 0);
    EXPECT_FLOAT_EQ(rod->catchLength, 42.5f);
    EXPECT_EQ(rod->replyExtra, 55);
    const Vec3 castPoint = rod->castPoint;
    // Waiting: the float in its small ripple at A's cast point, for A and for B.
    ASSERT_TRUE(state(54).OnSequenceEnd(*walker->animator));
    EXPECT_EQ(walker->currentAction, 55);
    EXPECT_TRUE(rod->FloatShown());
    ASSERT_TRUE(PassUntil([&] {
        const CYFishRodItemObject* r = seenRod();
        return r && r->FloatShown() && r->rodStage == kRodWaiting && r->rippleState == kRippleSmall;
    }));
    EXPECT_FLOAT_EQ(seenRod()->castPoint.x, castPoint.x);
    EXPECT_FLOAT_EQ(seenRod()->castPoint.y, castPoint.y);
    // The bite and the fight: the big ripple on both sides.
    walker->PullNPush();
    EXPECT_EQ(walker->currentAction, 56);
    ASSERT_TRUE(PassUntil([&] {
        const CYFishRodItemObject* r = seenRod();
        return r && r->FloatShown() && r->rodStage == rod->rodStage && r->rippleState == rod->rippleState;
    }));
    // Landed: the fish hangs on A's rod in B's scene.
    walker->PullFishRod(0, 0);
    ASSERT_TRUE(state(57).OnSequenceEnd(*walker->animator));
    EXPECT_EQ(walker->currentAction, 53);
    ASSERT_NE(walker->HeldRod()->hookedFish, nullptr);
    ASSERT_TRUE(PassUntil([&] { return CharacterOfA() && CharacterOfA()->fishOnHook; }));

    // Ending keeps the catch: the host keeps the local character's (here A's) fish.
    CYLocalCharacter* bLocal = g_localCharacter;
    g_localCharacter = walker.get();
    walker->EndFishing();
    g_localCharacter = bLocal;
    EXPECT_EQ(anglers.program.LastKeepResult(), 0u);
    EXPECT_TRUE(PassUntil([this] {
        CEOClientIterBase it(a->Stage().GetColl(in_stage_client::CEOClient::collWorld));
        while (it.Next())
            if (auto* f = dynamic_cast<in_stage_client::Fish*>(it.GetObjectA()); f && f->m_type.value == 0x2B0000u)
                return true;
        return false;
    })) << "the kept fish is in A's inventory";
    EXPECT_TRUE(PassUntil([&] { return seenRod() == nullptr; })) << "B sees A put the rod away";
    SetFishingHost(nullptr);
    // Each of A's fishing calls reached the server once.
    for (DWORD id : {10307u, 10209u, 10211u}) {
        int n = 0;
        for (const gameserver::ReceivedCall& c : server->ReceivedCalls()) n += c.id == id ? 1 : 0;
        EXPECT_EQ(n, 1) << id;
    }
}

} // namespace
