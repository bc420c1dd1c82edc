// The server's places: what a newcomer and the others are sent, how a client's
// updates of its own cast are applied and relayed, and what is refused. Each client is
// played by a real replication manager that takes in what the server sends it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "PlayerState.h"
#include "ReplicaTestSupport.h"
#include "StateTestSupport.h"
#include "gameserver/Stage.h"
#include "replica/ArrivalSpots.h"

namespace {

using namespace replica_test;
using gameserver::GameState;
using gameserver::ServerCall;
using statetest::TempFolder;

constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kA = static_cast<SSMACHINEID>(0x1001);
constexpr SSMACHINEID kB = static_cast<SSMACHINEID>(0x1002);
constexpr SSMACHINEID kC = static_cast<SSMACHINEID>(0x1003);
constexpr const char* kPlace = "0000000001";

gameserver::Options Config()
{
    gameserver::Options o;
    std::string error;
    for (const char* line : {
             "account a pw money=500",
             "account b pw",
             "account c pw",
             "appearance a name=Ann nick=Annie sex=2 skin=1 status=1 at=100,-200,10 az=0.5 flowers=1,2,3,4 skills=5,6",
             "item a Clothing 394200 slot=2",
             "item a Clothing 394300",
             "item a Furniture 3001",
             "item b Clothing 7",
             "profile a lover=55 friend=230",
             "merchant 0000000001 100 at=4000,-3000,120 az=1.5 text=Hello",
             "merchant 0000000002 5",
         })
        EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
    return o;
}

// One client as the server's messages leave it: its replication manager and the
// calls that carried them.
struct Viewer {
    TestStage stage;
    std::vector<DWORD> callIds;
};

class Places : public ::testing::Test {
protected:
    Places()
        : state(folder / "state.db", Config()),
          stage(
              state, [this](SSMACHINEID to, const ServerCall& call) { Deliver(to, call); }, kServer)
    {
        for (SSMACHINEID who : {kA, kB, kC}) viewers[who].stage.Start(static_cast<DWORD>(who), 0x77);
    }

    void Deliver(SSMACHINEID to, const ServerCall& call)
    {
        // The call's one argument is the message as a byte array: its length, then it.
        ASSERT_GE(call.args.size(), 4u);
        DWORD length = 0;
        std::memcpy(&length, call.args.data(), 4);
        ASSERT_EQ(call.args.size(), 4u + length);
        Viewer& v = viewers[to];
        v.callIds.push_back(call.id);
        ASSERT_TRUE(v.stage.Recv(Bytes(call.args.begin() + 4, call.args.end()), 0x77));
    }

    // The cast that viewer `of` has of the player `who`.
    PlayerCast* CastSeen(SSMACHINEID of, SSMACHINEID who)
    {
        const auto cast = stage.Cast(who);
        return cast ? viewers[of].stage.Object<PlayerCast>(ObjectIdValue(cast->id)) : nullptr;
    }
    DWORD CastId(SSMACHINEID who) { return ObjectIdValue(stage.Cast(who)->id); }

    TempFolder folder;
    GameState state;
    gameserver::Stage stage;
    std::map<SSMACHINEID, Viewer> viewers;
};

TEST_F(Places, ANewcomerGetsThePlaceAndItsOwnAndTheOthersGetItsCast)
{
    stage.Join(kA, "a", kPlace);
    TestStage& a = viewers[kA].stage;
    // The merchant, three items and the purse, the private data and the cast.
    ASSERT_EQ(a.GetObjectCount(), 1 + 3 + 1 + 1 + 1);
    PlayerCast* own = CastSeen(kA, kA);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetSubject(), kA);
    EXPECT_EQ(own->GetName().str(), "Ann");
    EXPECT_EQ(own->GetNickName().str(), "Annie");
    EXPECT_EQ(own->GetAvatarSex(), 2);
    EXPECT_EQ(own->GetSkinType(), 1);
    EXPECT_EQ(own->GetAvatarStatusFlags(), 1u);
    EXPECT_FLOAT_EQ(own->GetAz(), 0.5f);
    EXPECT_EQ(own->Position().GetPosition().x, 100.0f);
    EXPECT_EQ(own->Position().GetPosition().y, -200.0f);
    EXPECT_EQ(own->GetWearingItemTypes(), (LONG_VECTOR{0, 0, 394200, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(own->GetHavings(), (LONG_VECTOR{-1}));

    CEOClientObject* found = nullptr;
    ASSERT_EQ(a.GetObjectA(own->GetPrivData(), &found), EO_SUCCESS);
    auto* priv = dynamic_cast<PlayerPrivData*>(found);
    ASSERT_NE(priv, nullptr);
    EXPECT_EQ(priv->GetSubject(), kA);
    EXPECT_EQ(priv->m_noofAffordableFlower2s.value, 3);
    EXPECT_EQ(priv->GetNoofAffordableskills(), (LONG_VECTOR{5, 6}));
    EXPECT_EQ(priv->m_loverPoint.value, 55); // the profile's points
    EXPECT_EQ(priv->m_friendPoint.value, 230);
    const EOOBJECTIDS inventory(priv->GetInventory());
    ASSERT_EQ(inventory.GetCount(), 4);
    // The worn code of slot 2 is the code of the dress worn there, and nothing else is.
    int worn = 0;
    for (int i = 0; i < inventory.GetCount(); ++i) {
        CEOClientObject* item = nullptr;
        ASSERT_EQ(a.GetObjectA(inventory[i], &item), EO_SUCCESS);
        if (auto* dress = dynamic_cast<Clothing*>(item); dress && dress->GetType() == 394200) {
            EXPECT_EQ(GuidBytes(dress->GetDBCode()), GuidBytes(priv->GetWearingItemCodes()[2]));
            ++worn;
        }
        if (auto* purse = dynamic_cast<Money*>(item)) {
            EXPECT_EQ(purse->GetAmount(), 500);
        }
    }
    EXPECT_EQ(worn, 1);
    for (size_t slot = 0; slot < 12; ++slot) {
        if (slot == 2) continue;
        EXPECT_EQ(GuidBytes(priv->GetWearingItemCodes()[slot]), GuidBytes(GUID{})) << slot;
    }

    // The place's first merchant (object row 1).
    auto* m = a.Object<Merchant>(0x20000001);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetSubject(), kServer);
    EXPECT_EQ(m->GetURLLink().str(), "Hello");
    EXPECT_EQ(m->m_type.value, 100u);

    // B comes: it sees A's cast but not A's private data or items; A sees B's cast.
    stage.Join(kB, "b", kPlace);
    TestStage& b = viewers[kB].stage;
    EXPECT_EQ(b.GetObjectCount(), 1 + 1 + 1 + 1 + 1); // merchant, A's cast, its item, data, cast
    ASSERT_NE(CastSeen(kB, kA), nullptr);
    EXPECT_EQ(CastSeen(kB, kA)->GetName().str(), "Ann");
    EXPECT_EQ(b.GetObjectA(own->GetPrivData(), &found), EO_NOTFOUND);
    ASSERT_NE(CastSeen(kA, kB), nullptr);
    EXPECT_EQ(CastSeen(kA, kB)->GetName().str(), "b") << "an account without an appearance is named after itself";
    // Everything went reliably.
    for (DWORD id : viewers[kA].callIds) EXPECT_EQ(id, gameserver::kReplicationReliable);

    // Someone in another place sees none of them.
    stage.Join(kC, "c", "0000000002");
    EXPECT_EQ(CastSeen(kC, kA), nullptr);
    EXPECT_EQ(CastSeen(kA, kC), nullptr);
}

TEST(ArrivalSpots, TheAskedSpotUnlessTakenThenTheNearestFreeOneAroundIt)
{
    using in_stage_client::FreeSpotNear;
    using in_stage_client::kPersonalSpace;
    const C3DVector asked{100, -200, 10};
    const struct {
        const char* what;
        std::vector<C3DVector> taken;
        C3DVector spot;
    } cases[] = {
        {"nobody there", {}, asked},
        {"somebody just out of reach", {{100 + kPersonalSpace, -200, 10}}, asked},
        // Height does not count: an avatar above the spot still stands in the way.
        {"somebody on the spot", {{100, -200, 50}}, {161, -200, 10}},
        {"the east taken too", {{100, -200, 10}, {165, -200, 10}}, {130.5f, -147.17f, 10}},
    };
    for (const auto& c : cases) {
        const C3DVector spot = FreeSpotNear(asked, c.taken);
        EXPECT_NEAR(spot.x, c.spot.x, 0.01f) << c.what;
        EXPECT_NEAR(spot.y, c.spot.y, 0.01f) << c.what;
        EXPECT_EQ(spot.z, c.spot.z) << c.what;
    }
    // Two arriving at once, each seeing only the one on the spot: different starts
    // step them to different spots of the first ring, kPersonalSpace or more apart.
    const std::vector<C3DVector> one{{100, -200, 10}};
    for (unsigned a = 0; a < 6; ++a) {
        const C3DVector first = FreeSpotNear(asked, one, a), second = FreeSpotNear(asked, one, a + 1);
        EXPECT_GE(std::hypot(first.x - second.x, first.y - second.y), kPersonalSpace)
            << "starts " << a << ", " << a + 1;
        EXPECT_NEAR(std::hypot(first.x - 100, first.y + 200), kPersonalSpace + 1, 0.01f) << "start " << a;
    }
    // A crowd on every ring: the spot asked for, as good as any.
    std::vector<C3DVector> crowd;
    for (float x = -600; x <= 800; x += 30)
        for (float y = -800; y <= 400; y += 30) crowd.push_back({x, y, 0});
    EXPECT_EQ(FreeSpotNear(asked, crowd), asked);
}

// Everybody arriving at one spot stands clear of those already there and of the
// place's merchants.
TEST_F(Places, ArrivalsAtOneSpotDoNotStandInsideEachOther)
{
    const C3DVector annsSpot{100, -200, 10};
    EXPECT_EQ(stage.ArrivalSpot(kPlace, annsSpot), annsSpot); // a place nobody entered yet
    stage.Join(kA, "a", kPlace);
    const C3DVector forB = stage.ArrivalSpot(kPlace, annsSpot);
    EXPECT_GE(std::hypot(forB.x - 100, forB.y + 200), in_stage_client::kPersonalSpace);
    stage.Join(kB, "b", kPlace);
    const Bytes standThere =
        B().u8(1).u32(CastId(kB)).u8(14).f32(forB.x).f32(forB.y).f32(forB.z).f32(0).f32(0).f32(0).u8(15).bytes;
    stage.FromClient(kB, standThere.data(), standThere.size(), true);
    const C3DVector forC = stage.ArrivalSpot(kPlace, annsSpot);
    for (const C3DVector& other : {annsSpot, forB})
        EXPECT_GE(std::hypot(forC.x - other.x, forC.y - other.y), in_stage_client::kPersonalSpace);
    // The merchant's spot is taken as well.
    const C3DVector byMerchant = stage.ArrivalSpot(kPlace, {4000, -3000, 120});
    EXPECT_GE(std::hypot(byMerchant.x - 4000, byMerchant.y + 3000), in_stage_client::kPersonalSpace);
}

TEST_F(Places, UpdatesOfTheOwnCastAreAppliedAndRelayedWithTheirSendType)
{
    stage.Join(kA, "a", kPlace);
    stage.Join(kB, "b", kPlace);
    const DWORD a = CastId(kA);
    viewers[kB].callIds.clear();

    // Action 3 (index 4) and a moving position (index 14), as a datagram.
    const Bytes move =
        B().u8(1).u32(a).u8(4).i32(3).u8(14).f32(110).f32(-190).f32(10).f32(50).f32(0).f32(0).u8(15).bytes;
    stage.FromClient(kA, move.data(), move.size(), false);
    EXPECT_EQ(viewers[kB].callIds, (std::vector<DWORD>{gameserver::kReplicationDatagram}));
    PlayerCast* seen = CastSeen(kB, kA);
    EXPECT_EQ(seen->GetActionIndex(), 3);
    EXPECT_EQ(seen->Position().GetVelocity().x, 50.0f);
    EXPECT_EQ(stage.Cast(kA)->action, 3);
    EXPECT_EQ(stage.Cast(kA)->position.x, 110.0f);
    // The sender is not sent its own change back.
    EXPECT_EQ(CastSeen(kA, kA)->GetActionIndex(), 0);

    // The name (index 9) and the private data (index 12) are the server's: a message
    // that tries them changes them nowhere; its other members still go through.
    viewers[kB].callIds.clear();
    const Bytes rename = B().u8(1).u32(a).u8(9).text("Mallory").u8(12).u32(CastId(kB)).u8(0).f32(1.25f).u8(15).bytes;
    stage.FromClient(kA, rename.data(), rename.size(), true);
    EXPECT_EQ(viewers[kB].callIds, (std::vector<DWORD>{gameserver::kReplicationReliable}));
    EXPECT_EQ(seen->GetName().str(), "Ann");
    EXPECT_NE(seen->GetPrivData(), MakeObjectId(CastId(kB)));
    EXPECT_FLOAT_EQ(seen->GetAz(), 1.25f);
    EXPECT_EQ(stage.DroppedUpdates(), 0);
}

TEST_F(Places, TheRelayedUpdateIsTheMembersThatWereApplied)
{
    std::vector<Bytes> relayed;
    gameserver::Stage recording(
        state,
        [&](SSMACHINEID, const ServerCall& call) { relayed.push_back(Bytes(call.args.begin() + 4, call.args.end())); },
        kServer);
    recording.Join(kA, "a", kPlace);
    recording.Join(kB, "b", kPlace);
    relayed.clear();
    // vaz (index 1) and the name (index 9) in; vaz alone out, with the end index 15.
    const DWORD id = ObjectIdValue(recording.Cast(kA)->id);
    const Bytes in = B().u8(1).u32(id).u8(9).text("X").u8(1).f32(2.0f).u8(15).bytes;
    recording.FromClient(kA, in.data(), in.size(), true);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0], (Bytes{0x01, BYTE(id), BYTE(id >> 8), BYTE(id >> 16), BYTE(id >> 24), 0x01, 0x00, 0x00, 0x00,
                                 0x40, 0x0F}));
}

TEST_F(Places, UpdatesOfOthersAndMessagesThatDoNotReadAreDroppedAndCounted)
{
    stage.Join(kA, "a", kPlace);
    stage.Join(kB, "b", kPlace);
    const DWORD a = CastId(kA), b = CastId(kB);
    viewers[kA].callIds.clear();
    viewers[kB].callIds.clear();
    struct Case {
        const char* what;
        Bytes message;
    };
    const Case cases[] = {
        {"another player's cast", B().u8(1).u32(b).u8(4).i32(7).u8(15).bytes},
        {"an object that does not exist", B().u8(1).u32(0x7777).u8(4).i32(7).u8(15).bytes},
        {"a value cut short", B().u8(1).u32(a).u8(4).u8(7).bytes},
        {"a position that is not a number",
         B().u8(1).u32(a).u8(14).u32(0x7FC00000).f32(0).f32(0).f32(0).f32(0).f32(0).u8(15).bytes},
    };
    int dropped = 0;
    for (const Case& c : cases) {
        stage.FromClient(kA, c.message.data(), c.message.size(), true);
        EXPECT_EQ(stage.DroppedUpdates(), ++dropped) << c.what;
    }
    EXPECT_TRUE(viewers[kA].callIds.empty());
    EXPECT_TRUE(viewers[kB].callIds.empty());
    EXPECT_EQ(stage.Cast(kB)->action, 0);
    EXPECT_EQ(stage.Cast(kA)->action, 0);
    // Scope messages are no updates: neither applied nor counted.
    const Bytes scope = B().u8(8).u32(1).u32(a).bytes;
    stage.FromClient(kA, scope.data(), scope.size(), true);
    EXPECT_EQ(stage.DroppedUpdates(), dropped);
}

TEST_F(Places, WornDressAndPublicInformationReachEveryoneAndTheStore)
{
    stage.Join(kA, "a", kPlace);
    stage.Join(kB, "b", kPlace);
    PlayerCast* seenByB = CastSeen(kB, kA);
    PlayerCast* own = CastSeen(kA, kA);
    CEOClientObject* found = nullptr;
    ASSERT_EQ(viewers[kA].stage.GetObjectA(own->GetPrivData(), &found), EO_SUCCESS);
    auto* priv = dynamic_cast<PlayerPrivData*>(found);

    // The second dress (394300) into slot 2 replaces the first there.
    const auto items = gameserver::CarriedItemsOf(state, "a");
    const std::int64_t second = items[1].id;
    stage.SetWearingItem(kA, MakeObjectId(0x40000000 + static_cast<DWORD>(second)), 2);
    EXPECT_EQ(seenByB->GetWearingItemTypes()[2], 394300);
    EXPECT_EQ(own->GetWearingItemTypes()[2], 394300);
    EXPECT_EQ(priv->GetWearingItemCodes()[2].Data1, static_cast<DWORD>(second));
    int wornInStore = 0;
    for (const auto& item : gameserver::CarriedItemsOf(state, "a")) wornInStore += item.slot == 2 ? 1 : 0;
    EXPECT_EQ(wornInStore, 1);
    EXPECT_EQ(gameserver::CarriedItemsOf(state, "a")[1].slot, 2);

    // Off again: the slot shows nothing anywhere.
    stage.ClearWearingItem(kA, 2);
    EXPECT_EQ(seenByB->GetWearingItemTypes()[2], 0);
    EXPECT_EQ(GuidBytes(priv->GetWearingItemCodes()[2]), GuidBytes(GUID{}));
    EXPECT_EQ(gameserver::CarriedItemsOf(state, "a")[1].slot, -1);

    // What is not A's, and slots outside the dress, change nothing.
    const std::int64_t bs = gameserver::CarriedItemsOf(state, "b")[0].id;
    stage.SetWearingItem(kA, MakeObjectId(0x40000000 + static_cast<DWORD>(bs)), 3);
    stage.SetWearingItem(kA, MakeObjectId(0x40000000 + static_cast<DWORD>(second)), 12);
    stage.ClearWearingItem(kA, -1);
    EXPECT_EQ(seenByB->GetWearingItemTypes(), (LONG_VECTOR(12, 0)));

    stage.SetPublicInformation(kA, "Selling fish");
    EXPECT_EQ(seenByB->GetPubInform().str(), "Selling fish");
    EXPECT_EQ(own->GetPubInform().str(), "Selling fish");
    stage.ClearPublicInformation(kA);
    EXPECT_EQ(seenByB->GetPubInform().str(), "");
}

TEST_F(Places, LeavingDestroysTheCastForTheOthers)
{
    stage.Join(kA, "a", kPlace);
    stage.Join(kB, "b", kPlace);
    const int before = viewers[kB].stage.GetObjectCount();
    stage.Leave(kA);
    EXPECT_EQ(viewers[kB].stage.GetObjectCount(), before - 1);
    EXPECT_EQ(stage.Cast(kA), std::nullopt);
    EXPECT_EQ(stage.PlaceOf(kA), "");
    // Its updates now count as dropped; leaving twice is nothing.
    const Bytes late = B().u8(1).u32(0x10000).u8(4).i32(1).u8(15).bytes;
    stage.FromClient(kA, late.data(), late.size(), true);
    EXPECT_EQ(stage.DroppedUpdates(), 1);
    stage.Leave(kA);
    // A join elsewhere leaves the old place first.
    stage.Join(kB, "b", "0000000002");
    EXPECT_EQ(stage.PlaceOf(kB), "0000000002");
}

} // namespace
