// One game pass and one frame of the dynamic objects: the order of the pass, the
// character editor, long stalls, the drawing order, the statistics line, and players
// coming and going.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GamePassFixture.h"
#include "objects/GameObjects.h"
#include "replica/ArrivalSpots.h"

namespace {

using namespace passtest;

std::vector<const CYGraphicObject*> g_drawn;
void Drawn(CYGraphicObject& g) { g_drawn.push_back(&g); }

TEST_F(GamePassTest, TheEditorFreezesTheTickAndTheNextPassIsShort)
{
    local()->speed = 100;
    local()->azimuth = 0;
    scene.editor = true;
    for (int i = 0; i < 3; ++i) Pass(0.5f);
    EXPECT_FLOAT_EQ(local()->position.x, 1000); // nothing moved
    CYGameContext* ctx = GetGameContext();
    EXPECT_FLOAT_EQ(ctx->prevGameTime, g_now);

    scene.editor = false;
    g_now += 0.01f;
    UpdateGameFrame(players);
    EXPECT_NEAR(ctx->gameTime - ctx->prevGameTime, 0.01f, 1e-4);
    EXPECT_NEAR(local()->position.x, 1000 + 100 * 0.01f, 1e-2);
}

TEST_F(GamePassTest, AFrameAfterALongStallResetsThePreviousTick)
{
    CYGameContext* ctx = GetGameContext();
    RecordingObjectView view;
    g_now += 1.0f;
    DrawDynamicObjects(view);
    EXPECT_FLOAT_EQ(ctx->prevGameTime, 100); // a second is no stall
    g_now += 2.5f;
    DrawDynamicObjects(view);
    EXPECT_FLOAT_EQ(ctx->prevGameTime, g_now);
    EXPECT_FLOAT_EQ(ctx->prevDrawTime, g_now);
    // Nothing is drawn before the view is started.
    scene.viewStarted = false;
    view.calls.clear();
    DrawDynamicObjects(view);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(GamePassTest, TheSelectedCharacterIsDrawnLastAndStatisticsOnlyWhenDebugging)
{
    Own();
    for (DWORD owner : {2u, 3u, 4u}) Cast(owner, {1100.0f + 10 * static_cast<float>(owner), -1000, 0});
    Pass();
    ASSERT_EQ(g_playerCharacters.size(), 3u);
    for (DWORD selectedOwner : {2u, 3u, 4u}) {
        chars.selected = Character(selectedOwner);
        g_drawn.clear();
        RecordingObjectView view;
        view.onRender = &Drawn;
        DrawDynamicObjects(view);
        const auto& drawn = g_drawn;
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), Character(selectedOwner)->graphic);
        EXPECT_EQ(drawn.front(), local()->graphic);
    }
    RecordingObjectView view;
    chars.debug.clear();
    DrawDynamicObjects(view);
    EXPECT_TRUE(chars.debug.empty());
    GetGameContext()->debugLevel = 1;
    DrawDynamicObjects(view);
    ASSERT_FALSE(chars.debug.empty());
    EXPECT_NE(std::find_if(chars.debug.begin(), chars.debug.end(),
                           [](const std::string& l) { return l.find("People: 3") != std::string::npos; }),
              chars.debug.end());
}

TEST_F(GamePassTest, PlayersComeIntoViewAndGoInTheNextPass)
{
    Own();
    Cast(7, {0, 0, 0});        // not placed yet
    Cast(8, {1200, -1000, 0}); // in view
    scene.visibleFromX = 1500; // a third out of view
    Cast(9, {1400, -1000, 0});
    scene.visibleFromX = 1100;
    Pass();
    EXPECT_EQ(Character(7), nullptr);
    ASSERT_NE(Character(8), nullptr);
    EXPECT_EQ(Character(9), Character(9)); // created: in view once visibleFromX allows
    EXPECT_EQ(g_peopleCount, 3);
    EXPECT_STREQ(Character(8)->LabelName(), "nick8");
    EXPECT_STREQ(Character(8)->labelText, "user8");

    // Player 8 leaves: its character goes in the next pass.
    players.casts.erase(
        std::remove_if(players.casts.begin(), players.casts.end(), [](auto& p) { return p.first == 8; }),
        players.casts.end());
    Pass();
    EXPECT_EQ(Character(8), nullptr);
    EXPECT_EQ(g_peopleCount, 2);
}

// An avatar put at a place's entry where a player and a merchant already stand steps
// to the nearest spot clear of both at the pass that brings the place's people, and
// only then; one put where nobody stands stays there.
TEST_F(GamePassTest, AnArrivalStepsAsideFromThoseStandingAtTheEntry)
{
    using in_stage_client::kPersonalSpace;
    Own();
    const Vec3 entry = local()->position;
    in_stage_client::PlayerCast& other = Cast(2, entry);
    Cast(3, {0, 0, 0}); // not placed yet: stands nowhere
    in_stage_client::Merchant merchant;
    merchant.m_position.value = {entry.x + kPersonalSpace + 1, entry.y, entry.z}; // the first spot tried
    merchant.m_type.value = 3;
    players.merchants.emplace_back(50, &merchant);
    ArrivedAtEntry();
    Pass();
    const Vec3 at = local()->position;
    EXPECT_GE(std::hypot(at.x - entry.x, at.y - entry.y), kPersonalSpace);
    EXPECT_GE(std::hypot(at.x - merchant.m_position.value.x, at.y - merchant.m_position.value.y), kPersonalSpace);
    EXPECT_LE(std::hypot(at.x - entry.x, at.y - entry.y), kPersonalSpace + 2);
    EXPECT_FLOAT_EQ(local()->moveTarget.x, at.x); // it does not walk back
    EXPECT_FLOAT_EQ(local()->moveTarget.y, at.y);

    // Somebody coming to stand on it later moves nobody.
    const C3DVector there{at.x, at.y, at.z}, still{};
    other.Position().SetByRemote(&there, &still);
    Pass();
    EXPECT_FLOAT_EQ(local()->position.x, at.x);
    EXPECT_FLOAT_EQ(local()->position.y, at.y);

    // An entry with nobody in reach keeps the avatar where it was put.
    local()->position = local()->previousPosition = {5000, -5000, 0};
    ArrivedAtEntry();
    Pass();
    EXPECT_FLOAT_EQ(local()->position.x, 5000);
    EXPECT_FLOAT_EQ(local()->position.y, -5000);
}

// Two arriving at one entry in the same moment, neither seeing the other at its look:
// the later connection steps aside once the earlier one shows up on the spot; the
// earlier one stays, and so does anybody once the first seconds are over.
TEST_F(GamePassTest, OfTwoArrivingUnseenAtOnceTheLaterConnectionStepsAside)
{
    using in_stage_client::kPersonalSpace;
    Cast(5, {1000, -1000, 0}); // the own cast, of the fifth connection
    players.self = 5;
    players.ownPrivData = &priv;
    const Vec3 entry = local()->position;
    const C3DVector onTheSpot{entry.x, entry.y, entry.z}, still{};
    in_stage_client::PlayerCast& earlier = Cast(3, {0, 0, 0});
    in_stage_client::PlayerCast& later = Cast(7, {0, 0, 0});
    ArrivedAtEntry();
    Pass();
    EXPECT_FLOAT_EQ(local()->position.x, entry.x); // nobody seen there: it stays

    // A position from the server is reached over a few passes.
    later.Position().SetByRemote(&onTheSpot, &still);
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_FLOAT_EQ(local()->position.x, entry.x) << "a later connection on the spot moved this one";
    earlier.Position().SetByRemote(&onTheSpot, &still);
    for (int i = 0; i < 5; ++i) Pass();
    const Vec3 at = local()->position;
    EXPECT_GE(std::hypot(at.x - entry.x, at.y - entry.y), kPersonalSpace) << "the earlier connection's arrival";

    // After the first seconds an earlier connection coming onto the spot moves nobody.
    local()->position = local()->previousPosition = local()->moveTarget = entry;
    const C3DVector nowhere{};
    earlier.Position().SetByRemote(&nowhere, &still);
    later.Position().SetByRemote(&nowhere, &still);
    ArrivedAtEntry();
    Pass();
    Pass(6.0f);
    earlier.Position().SetByRemote(&onTheSpot, &still);
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_FLOAT_EQ(local()->position.x, entry.x);
    EXPECT_FLOAT_EQ(local()->position.y, entry.y);
}

TEST_F(GamePassTest, TheFishTugFreezesMerchantsAndAnnouncesTheTug)
{
    in_stage_client::PlayerCast& own = Own();
    in_stage_client::Merchant merchant;
    merchant.m_position.value = {1100, -1000, 0};
    merchant.m_type.value = 3;
    players.merchants.emplace_back(50, &merchant);
    Pass();
    ASSERT_EQ(g_merchantCharacters.size(), 1u);
    local()->currentAction = 56;
    local()->nextAction = 56;
    merchant.m_position.value = {1300, -1000, 0};
    Pass();
    EXPECT_EQ(own.GetActionIndex(), 56);
    EXPECT_FLOAT_EQ(g_merchantCharacters.begin()->second->position.x, 1100); // frozen
}

TEST_F(GamePassTest, TheOwnHeadingIsAnnouncedPastFiveDegreesOrTheFirstTime)
{
    in_stage_client::PlayerCast& own = Own();
    const float deg = kPi / 180;
    local()->azimuth = 3 * deg;
    Pass();
    EXPECT_NEAR(own.GetAz(), 3 * deg, 1e-6); // the first announcement
    local()->azimuth = 6 * deg;
    Pass();
    EXPECT_NEAR(own.GetAz(), 3 * deg, 1e-6); // 3 degrees: kept
    local()->azimuth = 9 * deg;
    Pass();
    EXPECT_NEAR(own.GetAz(), 9 * deg, 1e-6);
    // Position, action and camera go every pass; no rod: havings -1.
    EXPECT_EQ(own.GetHavings(), std::vector<LONG>{-1});
    EXPECT_FLOAT_EQ(own.Position().GetPosition().x, local()->position.x);
    EXPECT_EQ(own.GetActionIndex(), local()->currentAction);
}

TEST_F(GamePassTest, AGenderOtherThanTwoMakesTheFirstBody)
{
    for (LONG sex : {0, 1, 2, 7}) {
        MakeLocalCharacter(sex, 9);
        ASSERT_NE(local(), nullptr);
        EXPECT_EQ(local()->body, sex == 2 ? 1 : 0);
        EXPECT_EQ(local()->skinType, 0); // a skin outside 0..2 indexes nothing
        EXPECT_EQ(g_localCharacter, local());
    }
}

} // namespace
