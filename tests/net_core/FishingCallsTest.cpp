// The fishing calls against the stand-in server: the bytes it receives, written by
// hand from the call table, and the answers that come back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FishingState.h"
#include "NetCoreSupport.h"
#include "PlayerState.h"
#include "core/FishingCalls.h"
#include "core/RHMClient.h"

using namespace nettest;

namespace {

// These ids pick out which call's arguments LastArgs returns, so each has to match the call that
// the client method under test sends.
constexpr DWORD kCastFishingRod = 10209, kPutCaughtFish = 10211, kUseSkill = 10303;

// Builds the expected bytes, low byte first. Each method returns the object itself, so that a
// temporary can be chained and its b read in the same expression: Wire{}.U32(0x1234).b is 34 12 00
// 00.
struct Wire {
    std::vector<BYTE> b;
    Wire& U32(DWORD v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
        return *this;
    }
    Wire& U16(WORD v)
    {
        b.push_back(static_cast<BYTE>(v));
        b.push_back(static_cast<BYTE>(v >> 8));
        return *this;
    }
    Wire& F32(float f)
    {
        // The float's bits are copied, since a cast would convert the number instead: 12.0f is
        // 0x41400000 and goes out as 00 00 40 41.
        DWORD v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
};

class FishingCalls : public ClientFixture {};

TEST_F(FishingCalls, CastCarriesCellBaitAndLastFishAndReadsTheAnswer)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    // Outside any place with a fishing line the server answers land (8).
    rhmnet::CastAnswer a;
    ASSERT_TRUE(rhmnet::CallCastFishingRod(*client, {12, 30, 0}, 9, -1, a));
    EXPECT_EQ(a.result, 8u);
    // The position travels as three floats, then bait and last fish as 16 bits each, so a last
    // fish of -1 arrives as 0xFFFF.
    EXPECT_EQ(server.LastArgs(kCastFishingRod), Wire{}.F32(12).F32(30).F32(0).U16(9).U16(0xFFFF).b);

    // A scripted answer: every value in its place.
    server.AddRule(
        Answer(kCastFishingRod, Wire{}.U32(0).U16(1).U16(3).F32(42.5f).U16(2).U16(6).U16(3).U16(18).U16(7).b, 1));
    // The same answer object is used again, so the 8 left in result by the first cast must be
    // overwritten.
    ASSERT_TRUE(rhmnet::CallCastFishingRod(*client, {5, 6, 0}, 4, 2, a));
    EXPECT_EQ(a.result, 0u);
    EXPECT_EQ(a.sizeClass, 1);
    EXPECT_EQ(a.fish, 3);
    EXPECT_FLOAT_EQ(a.length, 42.5f);
    EXPECT_EQ(a.strength, 2);
    EXPECT_EQ(a.castTime, 6);
    EXPECT_EQ(a.biteTime, 3);
    EXPECT_EQ(a.kind, 18);
    EXPECT_EQ(a.extra, 7);
    EXPECT_EQ(server.LastArgs(kCastFishingRod), Wire{}.F32(5).F32(6).F32(0).U16(4).U16(2).b);

    int amount = -1;
    DWORD result = 99;
    ASSERT_TRUE(rhmnet::CallUseSkill(*client, 0x1234, 0, amount, result));
    EXPECT_EQ(result, 0u);
    // Only the two inputs travel; amount and result come back with the answer.
    EXPECT_EQ(server.LastArgs(kUseSkill), Wire{}.U32(0x1234).U32(0).b);
    rhmnet::CallPrepareToFish(*client);
}

TEST_F(FishingCalls, KeepingACatchAddsAFishToTheUsersItems)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    DWORD result = 99;
    int amount = 0;
    float rate = 0;
    // True means only that the call itself went through. A refusal by the server shows in result,
    // which is why the refused catches below still expect true here.
    const auto keep = [&](int fish, float length, LONG grade) {
        return CRHMClient::Guarded([&] {
                   return client->PutCaughtFishIntoInventory(SSMACHINEID::None, SSMACHINEID::None, fish, length, grade,
                                                             result, amount, rate);
               }) == RPC_OK;
    };
    ASSERT_TRUE(keep(3, 42.5f, 50));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(server.LastArgs(kPutCaughtFish), Wire{}.U32(3).F32(42.5f).U32(50).b);
    const auto items = gameserver::CarriedItemsOf(server.State(), "alice");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, "Fish");
    EXPECT_EQ(items[0].templateId, 0x2B0003);
    // The item's id leads to the record of the catch, where the length and grade passed to keep
    // are stored; the grade comes back as ratio.
    const auto fish = gameserver::CaughtFishOf(server.State(), items[0].id);
    ASSERT_TRUE(fish.has_value());
    EXPECT_FLOAT_EQ(fish->length, 42.5f);
    EXPECT_EQ(fish->ratio, 50);
    // Nonsense is refused and nothing is added.
    ASSERT_TRUE(keep(70000, 10, 0));
    EXPECT_EQ(result, 1u);
    ASSERT_TRUE(keep(3, -1, 0));
    EXPECT_EQ(result, 1u);
    // The one item left is the fish from the first call.
    EXPECT_EQ(gameserver::CarriedItemsOf(server.State(), "alice").size(), 1u);
}

} // namespace
