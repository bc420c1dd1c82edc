// Flowers and tarot readings against the stand-in server: the bytes each side sends and
// receives, written by hand from the call table, and what the state keeps.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "NetCoreSupport.h"
#include "PlayerState.h"
#include "SocialState.h"
#include "VaseState.h"
#include "gameserver/Stage.h"

using namespace nettest;

namespace {

constexpr DWORD kSendFlower = 10179, kFlowerToVase = 10181, kSendTaroCard = 10237, kTaroReceipt = 10239;
// Clients send the ids in the line above; these three are what the server sends to a client.
constexpr DWORD kTaroCardReceived = 20099, kTaroReceiptReceived = 20101, kItemBalloon = 20091;
// Must be the place code on the furniture line in HobbyOptions, or FurnitureIn finds no vase.
constexpr const char* kPlace = "0000000001";

// Serves both directions: b is compared with what arrived, and Packet turns the same bytes into
// arguments for a RawClient to send.
struct Wire {
    std::vector<BYTE> b;
    Wire& U8(BYTE v)
    {
        b.push_back(v);
        return *this;
    }
    Wire& U32(DWORD v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
        return *this;
    }
    // A 16-bit length, low byte first, then the characters without a terminator: "soon" becomes 04
    // 00 and four letters, and an empty text is just 00 00.
    Wire& Text(const char* s)
    {
        const size_t n = std::strlen(s);
        b.push_back(static_cast<BYTE>(n));
        b.push_back(static_cast<BYTE>(n >> 8));
        b.insert(b.end(), s, s + n);
        return *this;
    }
    CSSPacket Packet() const
    {
        CSSPacket p(CSSPacket::modeStore);
        for (BYTE c : b) p << c;
        return p;
    }
};

// Alice's account comes from ServerOptions and bob's is added here. Alice starts with two flowers
// of kind 0 and one of kind 2, and the counts expected in the tests follow from these numbers. The
// furniture line sets up the one object used as a vase.
gameserver::Options HobbyOptions()
{
    gameserver::Options o = ServerOptions();
    std::string error;
    for (const char* line : {"account bob pw", "appearance alice name=Alice nick=Ali flowers=2,0,1,0",
                             "appearance bob name=Bobby", "furniture 0000000001 786663 at=10,10,0"})
        EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
    return o;
}

// The flowers an account still has to give away; Points below reads those it has been given. An
// account without a record yields an empty list rather than an exception, so a comparison fails
// with a readable message.
std::vector<LONG> Flowers(gameserver::GameServer& server, const char* account)
{
    return gameserver::AvatarOf(server.State(), account).value_or(gameserver::AvatarRecord{}).flowers;
}

std::array<LONG, 4> Points(gameserver::GameServer& server, const char* account)
{
    return gameserver::ProfileOf(server.State(), account).value_or(gameserver::ProfileRecord{}).flowers;
}

class HobbyCalls : public ClientFixture {};

TEST_F(HobbyCalls, FlowersLeaveTheCountsForAVaseOrAPresentAvatar)
{
    gameserver::GameServer& server = AddServer(HobbyOptions());
    ASSERT_TRUE(LogOn(server));
    const std::vector<EOOBJECTID> furniture = server.Places().FurnitureIn(kPlace);
    ASSERT_EQ(furniture.size(), 1u);
    const DWORD vase = ObjectIdValue(furniture[0]);
    // Returns the server's own result. It starts at 99, so a 0 or 1 shows that the answer was
    // really read.
    const auto toVase = [&](LONG kind, DWORD object) {
        DWORD result = 99;
        EXPECT_EQ(CRHMClient::Guarded([&] {
                      return client->MoveFlowerToVase(SSMACHINEID::None, SSMACHINEID::None, kind, MakeObjectId(object),
                                                      result);
                  }),
                  RPC_OK);
        return result;
    };
    EXPECT_EQ(toVase(0, vase), 0u);
    EXPECT_EQ(server.LastArgs(kFlowerToVase), Wire{}.U32(0).U32(vase).b);
    EXPECT_EQ(Flowers(server, "alice"), (std::vector<LONG>{1, 0, 1, 0}));
    // The state keys vases by furniture number, so the base that the object id carries is taken
    // off first.
    const gameserver::VaseFlowers in =
        gameserver::VaseFlowersOf(server.State(), vase - gameserver::kFurnitureObjectIdBase);
    EXPECT_EQ(in.type, 0);
    EXPECT_EQ(in.count, 1);
    // Refused, nothing taken: a kind not held, a kind beyond the four, no furniture.
    EXPECT_EQ(toVase(1, vase), 1u);
    EXPECT_EQ(toVase(5, vase), 1u);
    // Alice does hold a flower of kind 2, so these two refusals can only come from the object id.
    EXPECT_EQ(toVase(2, 0x1234), 1u);
    EXPECT_EQ(toVase(2, vase + 50), 1u);
    EXPECT_EQ(Flowers(server, "alice"), (std::vector<LONG>{1, 0, 1, 0}));

    // Hands back the server's result: 0 when the flower is given, 1 when it is refused, 2 when the
    // target is not on line.
    const auto give = [&](const char* target, LONG kind) {
        DWORD result = 99;
        int first = -1;
        EXPECT_EQ(CRHMClient::Guarded([&] {
                      return client->SendFlowerToTarget(SSMACHINEID::None, SSMACHINEID::None, CString(target), kind,
                                                        CString(""), first, result);
                  }),
                  RPC_OK);
        return result;
    };
    // Bob is not on line yet.
    EXPECT_EQ(give("bob", 2), 2u);
    // The failed attempt must not cost the flower: it is alice's only one of kind 2, and the same
    // gift succeeds once bob has logged on.
    EXPECT_EQ(server.LastArgs(kSendFlower), Wire{}.Text("bob").U32(2).Text("").b);
    // Bob is a raw client so that the bytes pushed to him can be compared exactly.
    RawClient bob;
    ASSERT_TRUE(bob.Connect(server.Address(), server.Port()));
    ASSERT_EQ(bob.Logon("bob", "pw"), 0);
    EXPECT_EQ(give("bob", 2), 0u);
    EXPECT_EQ(Flowers(server, "alice"), (std::vector<LONG>{1, 0, 0, 0}));
    // The flower arrives: bob is told who gave it, over his avatar with the flower's
    // picture, and his point of that kind grows.
    scriptserver::Request balloon;
    ASSERT_TRUE(bob.Receive(kItemBalloon, balloon));
    // The text uses alice's nick, Ali, and not her name; the 2 is the flower's kind.
    EXPECT_EQ(balloon.args, Wire{}.Text("Ali gave you a flower.").U32(2).Text("").b);
    EXPECT_EQ(Points(server, "bob"), (std::array<LONG, 4>{0, 0, 1, 0}));
    // Refused, nothing moves: a kind no longer held, a flower for oneself.
    EXPECT_EQ(give("bob", 2), 1u);
    // Alice still has a flower of kind 0, so this refusal is about the target and not about her
    // count.
    EXPECT_EQ(give("alice", 0), 1u);
    EXPECT_EQ(Flowers(server, "alice"), (std::vector<LONG>{1, 0, 0, 0}));
    EXPECT_EQ(Points(server, "bob"), (std::array<LONG, 4>{0, 0, 1, 0}));
    EXPECT_EQ(Points(server, "alice"), (std::array<LONG, 4>{0, 0, 0, 0}));
}

TEST_F(HobbyCalls, ATarotReadingReachesItsReceiverAndTheReceiptItsSender)
{
    gameserver::GameServer& server = AddServer(HobbyOptions());
    // Both sides are raw clients here, as the test writes the requests itself and reads what the
    // server passes on.
    RawClient alice, bob;
    ASSERT_TRUE(alice.Connect(server.Address(), server.Port()));
    ASSERT_EQ(alice.Logon("alice", "secret"), 0);
    ASSERT_TRUE(bob.Connect(server.Address(), server.Port()));
    ASSERT_EQ(bob.Logon("bob", "pw"), 0);
    // Tarot calls address people by machine id and not by account, so both must be logged on
    // before the ids are looked up.
    const auto aliceId = static_cast<DWORD>(server.MachineOf("alice")),
               bobId = static_cast<DWORD>(server.MachineOf("bob"));
    ASSERT_NE(bobId, 0u);

    // Card 7 reversed, reading kind 1.
    ASSERT_TRUE(alice.Send(kSendTaroCard, Wire{}.U32(bobId).U32(7).U8(1).U32(1).Text("soon").Packet()));
    scriptserver::Request card;
    ASSERT_TRUE(bob.Receive(kTaroCardReceived, card));
    // The receiver's id is gone from the front and the sender's account and name stand in its
    // place; card, reversed flag, kind and text follow unchanged.
    EXPECT_EQ(card.args, Wire{}.Text("alice").Text("Alice").U32(7).U8(1).U32(1).Text("soon").b);

    // The receipt goes back the same way, addressed with alice's machine id, and reaches her as
    // bob's name alone.
    ASSERT_TRUE(bob.Send(kTaroReceipt, Wire{}.U32(aliceId).Packet()));
    scriptserver::Request receipt;
    ASSERT_TRUE(alice.Receive(kTaroReceiptReceived, receipt));
    EXPECT_EQ(receipt.args, Wire{}.Text("Bobby").b);

    // A reading to nobody on line, or to oneself, goes nowhere.
    ASSERT_TRUE(alice.Send(kSendTaroCard, Wire{}.U32(0x7777).U32(1).U8(0).U32(0).Text("x").Packet()));
    ASSERT_TRUE(alice.Send(kSendTaroCard, Wire{}.U32(aliceId).U32(1).U8(0).U32(0).Text("x").Packet()));
    scriptserver::Request none;
    // Watches alice's own connection, where the reading to herself would turn up. The wait is
    // short because a passing run has to sit through all of it.
    EXPECT_FALSE(alice.Receive(kTaroCardReceived, none, 300));
}

} // namespace
