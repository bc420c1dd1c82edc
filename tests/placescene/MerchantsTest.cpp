// Greeters and merchants, and the worn-item announcements and counters of the own
// private data.
#include <gtest/gtest.h>

#include <cmath>

#include "GamePassFixture.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"

namespace {

using namespace passtest;

class Merchants : public GamePassTest {
protected:
    CYNPCharacter& Merchant(DWORD type, Vec3 p, DWORD id = 50)
    {
        auto m = std::make_unique<in_stage_client::Merchant>();
        m->m_position.value = {p.x, p.y, p.z};
        m->m_type.value = type;
        m->m_URLLink.value = CString("http://shop");
        players.merchants.emplace_back(id, m.get());
        merchants.push_back(std::move(m));
        Pass();
        return *g_merchantCharacters.at(id);
    }
    // One think and update of the greeter after the clock moved on.
    void Later(CYNPCharacter& npc, float seconds)
    {
        g_now += seconds;
        CYGameContext* ctx = GetGameContext();
        ctx->gameTime = ctx->drawTime = g_now;
        CYBaseObject::ThinkTree(&npc, g_now);
        npc.Update();
    }
    std::vector<std::unique_ptr<in_stage_client::Merchant>> merchants;
};

TEST_F(Merchants, AFishingGreeterGreetsOnlyPlayersInFrontOfIt)
{
    ActionTableScope filled;
    filled.FillAll();
    CYNPCharacter& npc = Merchant(100, {1000, -1000, 0});
    ASSERT_EQ(npc.npcKind, 100);
    npc.azimuth = 0; // facing +x
    npc.nextThinkTime = 1e38f;
    // Behind it within 320: not greeted.
    local()->position = {800, -1000, 0};
    Later(npc, 0.1f);
    EXPECT_EQ(npc.speechState, -1);
    // In front: greeted after half a second.
    local()->position = {1200, -1000, 0};
    Later(npc, 0.1f);
    EXPECT_EQ(npc.speechState, 3);
    Later(npc, 0.3f);
    EXPECT_EQ(ChatBalloonOf(&npc), nullptr);
    Later(npc, 0.3f);
    EXPECT_NE(ChatBalloonOf(&npc), nullptr);
    EXPECT_EQ(npc.speechState, -1);
    EXPECT_EQ(npc.currentAction, 39);
    // Staying near greets once; leaving and coming back greets again.
    Later(npc, 1.0f);
    EXPECT_EQ(npc.speechState, -1);
    local()->position = {2000, -1000, 0};
    Later(npc, 0.1f);
    EXPECT_EQ(npc.greeted, 0);
    local()->position = {1200, -1000, 0};
    Later(npc, 0.1f);
    EXPECT_EQ(npc.speechState, 3);
}

TEST_F(Merchants, AMutedCharacterNeverGreets)
{
    CYNPCharacter& npc = Merchant(3, {1000, -1000, 0});
    npc.muted = 1;
    npc.speechState = -1;
    local()->position = {1050, -1000, 0};
    Later(npc, 0.1f);
    EXPECT_EQ(npc.speechState, -1);
    EXPECT_EQ(npc.greeted, 0);
}

TEST_F(Merchants, FishingMerchantsAreFullSizeMenShopMerchantsSlimmerWomen)
{
    CYNPCharacter& fishing = Merchant(100, {1000, -1000, 0}, 50);
    CYNPCharacter& shop = Merchant(3, {1100, -1000, 0}, 51);
    EXPECT_EQ(fishing.body, 0);
    EXPECT_EQ(shop.body, 1);
    EXPECT_FLOAT_EQ(AsNode(fishing.graphic)->transform.scale.z, kBodyBaseScale);
    EXPECT_FLOAT_EQ(AsNode(shop.graphic)->transform.scale.z, kBodyBaseScale - 0.02f);
    EXPECT_EQ(shop.speechState, 1); // a shop greets when made
    EXPECT_STREQ(shop.npcText, "http://shop");
    EXPECT_EQ(shop.eoInstanceId, 51u);
    // Out of view: none yet.
    scene.visibleFromX = 5000;
    auto m = std::make_unique<in_stage_client::Merchant>();
    m->m_position.value = {1200, -1000, 0};
    EXPECT_EQ(CreateMerchantCharacter(*m, 60), nullptr);
}

TEST_F(Merchants, ASlowTurnWaitsForAnotherMerchantsTurn)
{
    CYNPCharacter& a = Merchant(3, {1000, -1000, 0}, 50);
    in_stage_client::Merchant& ma = *merchants[0];
    local()->position = {1000, -500, 0}; // straight up +y: pi/2
    CYGameContext* ctx = GetGameContext();
    ctx->prevGameTime = g_now;
    ctx->drawTime = g_now + 1.0f; // a second: a turn within the rate
    a.azimuth = kPi / 2 - 1.0f;
    g_merchantTurning = false;
    TurnMerchantTowardPlayer(a, ma);
    EXPECT_EQ(a.turnRate, 0);
    g_merchantTurning = true;
    TurnMerchantTowardPlayer(a, ma);
    EXPECT_NEAR(a.turnRate, 1.0f, 1e-5);
    // Close enough: taken at once and the turn ends.
    a.azimuth = kPi / 2 - 0.1f;
    TurnMerchantTowardPlayer(a, ma);
    EXPECT_FLOAT_EQ(a.azimuth, kPi / 2);
    EXPECT_FALSE(g_merchantTurning);
    // A fast turn is limited and starts the shared turn.
    ctx->drawTime = ctx->prevGameTime + 0.1f;
    a.azimuth = kPi / 2 - 1.0f;
    TurnMerchantTowardPlayer(a, ma);
    EXPECT_FLOAT_EQ(a.turnRate, 2.268f);
    EXPECT_TRUE(g_merchantTurning);
}

TEST_F(Merchants, WornItemsAreAnnouncedOncePerChange)
{
    Own();
    // A dress template in slot 3 (a uniform's id) and one in slot 7.
    CYItemObject* wornTable[2] = {};
    auto* uniform = new CYDressItemObject("uniform", 3, 0, 0, nullptr);
    uniform->id = 394120;
    auto* shoes = new CYDressItemObject("shoes", 7, 0, 0, nullptr);
    shoes->id = MakeItemId(CLASS_DRESS, 5);
    wornTable[0] = shoes;
    wornTable[1] = uniform;
    g_itemTemplates.templates = wornTable;
    g_itemTemplates.templateCount = 2;
    g_itemTemplates.kindStart[CLASS_DRESS] = 0;

    Pass(); // the first pass only fills the table
    EXPECT_TRUE(ui.calls.empty() || ui.calls.front().rfind("flower", 0) == 0);
    ui.calls.clear();
    local()->RemoveDress(3, 394120);
    ASSERT_NE(local()->DressAt(3), nullptr);
    local()->DressAt(3)->eoInstanceId = 0x40000001;
    Pass();
    Pass();
    auto count = [this](const std::string& what) { return std::count(ui.calls.begin(), ui.calls.end(), what); };
    EXPECT_EQ(count("wear " + std::to_string(0x40000001) + " in 3"), 1);
    EXPECT_GE(count("uniform 3"), 1);
    local()->RemoveDress(3, 0);
    Pass();
    Pass();
    EXPECT_EQ(count("clear 3"), 1);
    EXPECT_EQ(count("skill 11=0"), 4); // a short skill list reads as none
    g_itemTemplates.templates = nullptr;
    g_itemTemplates.templateCount = 0;
    delete uniform;
    delete shoes;
}

} // namespace
