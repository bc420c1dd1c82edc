// The world scene's calls against the stand-in server: what the server receives
// (written by hand from the call table) and how its answers come back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CoreState.h"
#include "NetCoreSupport.h"
#include "WorldState.h"
#include "core/WorldCalls.h"
#include "gameserver/Stage.h"

using namespace nettest;

namespace {

// Checks the placing, taking back and privilege calls in both directions: the argument bytes the
// server received and the values handed back to the caller. The first tests script the answers
// with rules used once each, in the order they were added. The later ones add no rules and let the
// server answer from accounts and items given as configuration lines. In all of them the call's
// return value says whether an answer came, while the result it fills in says what the server
// decided.
constexpr DWORD kPlaceObject = 10205, kMoveItemIntoInventory = 10207, kGetPlayerPrivilege = 10223;

// Builds the expected argument bytes by hand, so the comparison does not lean on the Results
// helper that scripts the answers. The methods return the object itself, so fields are chained in
// the order they are sent.
struct Wire {
    std::vector<BYTE> b;
    Wire& U32(DWORD v)
    {
        // Lowest byte first, whatever the host's byte order: 0x1234 becomes 34 12 00 00.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
        return *this;
    }
    Wire& F32(float f)
    {
        DWORD v;
        // Copies the bit pattern instead of converting the value, so 1.5f becomes 0x3FC00000 and
        // goes out as 00 00 C0 3F.
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Wire& Text(const char* s)
    {
        // A two-byte length, low byte first, then the characters without a terminating zero:
        // "alice" gives 05 00 and five letters. The length field holds at most 65535.
        const size_t n = std::strlen(s);
        b.push_back(static_cast<BYTE>(n));
        b.push_back(static_cast<BYTE>(n >> 8));
        b.insert(b.end(), s, s + n);
        return *this;
    }
};

class WorldCalls : public ClientFixture {};

TEST_F(WorldCalls, PlacementAndTakeBackCarryIdPositionAndAzimuth)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    // Accepted, then refused.
    server.AddRule(Answer(kPlaceObject, Results(DWORD{0}), 1));
    server.AddRule(Answer(kPlaceObject, Results(DWORD{7}), 1));
    server.AddRule(Answer(kMoveItemIntoInventory, Results(DWORD{0}), 1));

    // Starts at a value no rule returns, so the 0 expected below must have come from the answer.
    DWORD result = 99;
    ASSERT_TRUE(rhmnet::CallPlaceObject(*client, 0x1234, {4120.5f, -4080, 80}, 1.5f, result));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(server.LastArgs(kPlaceObject), Wire{}.U32(0x1234).F32(4120.5f).F32(-4080).F32(80).F32(1.5f).b);
    // A refusal is still an answer: the call returns true, and the 7 arrives in result.
    ASSERT_TRUE(rhmnet::CallPlaceObject(*client, 0x99, {1, 2, 3}, 0, result));
    EXPECT_EQ(result, 7u);

    ASSERT_TRUE(rhmnet::CallMoveItemIntoInventory(*client, 0x1234, CString("alice"), result));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(server.LastArgs(kMoveItemIntoInventory), Wire{}.U32(0x1234).Text("alice").b);
    EXPECT_EQ(server.CallCount(kPlaceObject), 2);
}

TEST_F(WorldCalls, PrivilegeAnswerAndALostReply)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    server.AddRule(Answer(kGetPlayerPrivilege, Results(DWORD{2}, true), 1));
    server.AddRule(Act(kGetPlayerPrivilege, gameserver::Answer::Malformed, 1));

    DWORD result = 0;
    bool anywhere = false;
    ASSERT_TRUE(rhmnet::CallGetPlayerPrivilege(*client, CString("alice"), result, anywhere));
    EXPECT_EQ(result, 2u);
    EXPECT_TRUE(anywhere);
    EXPECT_EQ(server.LastArgs(kGetPlayerPrivilege), Wire{}.Text("alice").b);
    // A reply cut short counts as no answer.
    EXPECT_FALSE(rhmnet::CallGetPlayerPrivilege(*client, CString("alice"), result, anywhere));
}

} // namespace

namespace {

TEST_F(WorldCalls, TheServerAnswersThePrivilegeByAccount)
{
    gameserver::Options options = ServerOptions();
    std::string error;
    ASSERT_TRUE(gameserver::ReadConfigLine("account bob secret outdoors=1", options, error)) << error;
    // A value that is not accepted must make the whole line fail, and the options are still used
    // for the server afterwards.
    ASSERT_FALSE(gameserver::ReadConfigLine("account carol secret outdoors=x", options, error));
    gameserver::GameServer& server = AddServer(options);
    ASSERT_TRUE(LogOn(server));
    const struct {
        const char* user;
        bool anywhere;
    } cases[] = {{"alice", false}, {"bob", true}, {"nobody", false}};
    for (const auto& k : cases) {
        DWORD result = 0;
        // Starts as the opposite of the expected value, so the check passes only if the call
        // really writes it.
        bool anywhere = !k.anywhere;
        ASSERT_TRUE(rhmnet::CallGetPlayerPrivilege(*client, CString(k.user), result, anywhere)) << k.user;
        // The result is 2 for an account the server does not know as well; only the flag tells the
        // accounts apart.
        EXPECT_EQ(result, 2u) << k.user;
        EXPECT_EQ(anywhere, k.anywhere) << k.user;
    }
}

} // namespace

namespace {

// The server's own handling: it records what the user puts down and takes back, and
// refuses ids that are not the user's items.
TEST_F(WorldCalls, TheServerRecordsPlacementsOfTheUsersOwnItems)
{
    gameserver::Options options = ServerOptions();
    std::string error;
    ASSERT_TRUE(gameserver::ReadConfigLine("account bob secret", options, error)) << error;
    ASSERT_TRUE(gameserver::ReadConfigLine("item alice Furniture 786663", options, error)) << error;
    ASSERT_TRUE(gameserver::ReadConfigLine("item bob Furniture 786664", options, error)) << error;
    gameserver::GameServer& server = AddServer(options);
    ASSERT_TRUE(LogOn(server));
    std::int64_t mine = 0, bobs = 0;
    // Sorts the row ids by owner. This works because one item was configured for each of the two
    // users; with more, the last one seen would win.
    for (const gameserver::ItemRow& item : gameserver::AllItems(server.State()))
        (item.owner == "alice" ? mine : bobs) = item.id;
    ASSERT_GT(mine, 0);
    // The client names an item by its row id plus a fixed base, so the base has to be added here,
    // while PlacementOf takes the bare row id.
    const DWORD object = gameserver::kItemObjectIdBase + static_cast<DWORD>(mine);

    DWORD result = 99;
    ASSERT_TRUE(rhmnet::CallPlaceObject(*client, object, {4120.5f, -4080, 80}, 1.5f, result));
    EXPECT_EQ(result, 0u);
    const auto placed = gameserver::PlacementOf(server.State(), mine);
    ASSERT_TRUE(placed.has_value());
    // The values sent as floats are exact in binary, so they can be compared as doubles without a
    // tolerance.
    EXPECT_DOUBLE_EQ(placed->x, 4120.5);
    EXPECT_DOUBLE_EQ(placed->y, -4080);
    EXPECT_DOUBLE_EQ(placed->z, 80);
    EXPECT_DOUBLE_EQ(placed->azimuth, 1.5);

    // Refused: an id no item has, another user's item, the bare id space.
    for (DWORD other : {object + 1000, gameserver::kItemObjectIdBase + static_cast<DWORD>(bobs), 5u}) {
        ASSERT_TRUE(rhmnet::CallPlaceObject(*client, other, {1, 2, 3}, 0, result));
        EXPECT_NE(result, 0u) << other;
    }
    // The refused call must not have left a placement behind for the other user's item.
    EXPECT_FALSE(gameserver::PlacementOf(server.State(), bobs).has_value());

    // The object is the logged-on user's own, but the name sent is not. The refusal has to leave
    // the placement as it was, so that the same call in the right name can still remove it.
    ASSERT_TRUE(rhmnet::CallMoveItemIntoInventory(*client, object, CString("bob"), result));
    EXPECT_NE(result, 0u); // in another user's name
    EXPECT_TRUE(gameserver::PlacementOf(server.State(), mine).has_value());
    ASSERT_TRUE(rhmnet::CallMoveItemIntoInventory(*client, object, CString("alice"), result));
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(gameserver::PlacementOf(server.State(), mine).has_value());
}

} // namespace
