// Two clients in one room: what one of them sends about a furniture of the room. The
// switch is kept and reaches the other; so is the appearance when the sender owns the
// room or the furniture; the rest stays the server's. The clients are played by real
// replication managers.
#include <gtest/gtest.h>

#include "FurnitureState.h"
#include "ReplicaTestSupport.h"
#include "StateTestSupport.h"
#include "gameserver/Stage.h"
#include "replica/Furniture.h"

namespace {

using namespace replica_test;
using gameserver::GameState;
using gameserver::ServerCall;
using in_stage_client::Furniture;
using statetest::TempFolder;

constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kA = static_cast<SSMACHINEID>(0x1001);
constexpr SSMACHINEID kB = static_cast<SSMACHINEID>(0x1002);
// No client is played for this machine: Deliver ignores the calls addressed to it.
constexpr SSMACHINEID kElsewhere = static_cast<SSMACHINEID>(0x1003);
constexpr const char* kRoom = "1010110001";

// Two lamps of one type, told apart by place and owner: player's at x = -40 and anna's at x = 40.
// Player also owns the room. The fixture picks them by position in the list, so the order of these
// lines matters.
gameserver::Options Config()
{
    gameserver::Options o;
    std::string error;
    for (const char* line :
         {"account player pw", "account anna pw", "account carl pw",
          "furniture 1010110001 0xE0000 at=-40,20,0 owner=player appearance=0,0 type2=0",
          "room-owner player 1010110001", "furniture 1010110001 0xE0000 at=40,20,0 owner=anna appearance=0,0 type2=0"})
        EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << line << ": " << error;
    return o;
}

class FurnitureSwitch : public ::testing::Test {
protected:
    FurnitureSwitch()
        : state(folder / "state.db", Config()),
          stage(
              state, [this](SSMACHINEID to, const ServerCall& call) { Deliver(to, call); }, kServer)
    {
        // Both clients must run before the joins below, since joining already sends them the
        // furniture of the room.
        a.Start(static_cast<DWORD>(kA), 0x77);
        b.Start(static_cast<DWORD>(kB), 0x77);
        stage.Join(kA, "player", kRoom);
        stage.Join(kB, "anna", kRoom);
        stage.Join(kElsewhere, "carl", "1010110002");
        lamp = stage.FurnitureIn(kRoom).at(0);
        annasLamp = stage.FurnitureIn(kRoom).at(1);
        // Joining has sent calls of its own. Counting starts from zero here, so that a test sees
        // just what its own messages cause.
        toA = toB = 0;
    }

    // Each call is counted for its receiver, then handed to that receiver's replication manager
    // without the 4 bytes at the front.
    void Deliver(SSMACHINEID to, const ServerCall& call)
    {
        ASSERT_GE(call.args.size(), 4u);
        const Bytes message(call.args.begin() + 4, call.args.end());
        if (to == kA) {
            ++toA;
            ASSERT_TRUE(a.Recv(message, 0x77));
        } else if (to == kB) {
            ++toB;
            ASSERT_TRUE(b.Recv(message, 0x77));
        }
    }
    // What the given client holds at this moment, which can differ from the server's record until
    // the client has been told.
    Furniture* SeenBy(TestStage& client, EOOBJECTID which) { return client.Object<Furniture>(ObjectIdValue(which)); }
    Furniture* SeenBy(TestStage& client) { return SeenBy(client, lamp); }
    // Plays a message as if it had come from that machine. The tests look at the effects right
    // after the call, with no waiting in between.
    void Send(SSMACHINEID from, const Bytes& message) { stage.FromClient(from, message.data(), message.size(), true); }
    // Opens an update with the byte 1 and the id of the furniture. The tests then append pairs of
    // member number and value, and close with the end mark 20.
    B Update(EOOBJECTID which) { return std::move(B().u8(1).u32(ObjectIdValue(which))); }
    B Update() { return Update(lamp); }

    TempFolder folder;
    GameState state;
    gameserver::Stage stage;
    TestStage a, b;
    EOOBJECTID lamp{}, annasLamp{};
    int toA = 0, toB = 0;
};

// One message carries three members, and each is judged by itself: the refused position does not
// stop the switch before it or the appearance after it.
TEST_F(FurnitureSwitch, SwitchAndAppearanceReachTheOthersAndAreKept)
{
    // type2 (3) = 1, position (4) refused, appearance (13) = {2, 1}, end mark 20.
    Send(kA, Update().u8(3).u32(1).u8(4).vec(500, 500, 0).u8(13).i32(2).u16(2).u16(1).u8(20).bytes);
    EXPECT_EQ(toA, 0); // the sender holds its own change
    EXPECT_EQ(toB, 1);
    Furniture* seen = SeenBy(b);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->m_type2.value, 1u);
    EXPECT_EQ(seen->GetTextureSet(), (std::vector<WORD>{2, 1}));
    // Still the configured place, although the message asked for x = 500. The stored record is
    // checked for the same below.
    EXPECT_EQ(seen->m_position.value.x, -40.0f);
    const auto stored = gameserver::FurnitureIn(state, kRoom);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].type2, 1u);
    EXPECT_EQ(stored[0].appearance, (std::vector<WORD>{2, 1}));
    EXPECT_EQ(stored[0].x, -40.0f);
    // A member that may not be set is passed over without the message counting as dropped. The
    // count is for messages refused as a whole.
    EXPECT_EQ(stage.DroppedUpdates(), 0);

    // Only members nobody may set: nothing is told.
    Send(kB, Update().u8(4).vec(1, 2, 3).u8(20).bytes);
    // The counters are not reset in this test, so the 1 is still the call from the first message.
    EXPECT_EQ(toA + toB, 1);
    EXPECT_EQ(stage.DroppedUpdates(), 0);
}

// Re-dressing is the room owner's (player, A) and each furniture owner's (anna, B, her
// own lamp); a visitor's re-dress of another's furniture is refused while its switch in
// the same message goes through, and the visitor is told the appearance that stands.
TEST_F(FurnitureSwitch, OnlyTheRoomsOwnerAndTheFurnituresOwnerReDress)
{
    // annas picks which lamp is re-dressed, and kept says whether the new appearance should stand.
    // The switch is expected to go through in each case.
    const struct {
        const char* what;
        SSMACHINEID from;
        bool annas;
        bool kept;
    } cases[] = {
        {"the room's owner, another's furniture", kA, true, true},
        {"the furniture's owner, a visitor", kB, true, true},
        {"a visitor, the room owner's furniture", kB, false, false},
    };
    // Raised before each message, so the cases send {2, 0}, {3, 0} and {4, 0}. No case repeats an
    // appearance already in place, which would make a refusal look like a success.
    WORD set = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EOOBJECTID which = c.annas ? annasLamp : lamp;
        // Finds the stored record behind a replicated object: the object's id is made from a fixed
        // base plus the id of the record. The state is read anew at each call, so the same lambda
        // serves before and after the message. Without a match it gives an empty record.
        const auto stored = [&] {
            for (const auto& f : gameserver::FurnitureIn(state, kRoom))
                if (MakeObjectId(gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(f.id)) == which) return f;
            return gameserver::FurnitureRecord{};
        };
        const std::vector<WORD> before = stored().appearance;
        // One more than A's copy holds. When B is the sender, A can show this value only after it
        // has been told.
        const DWORD switched = SeenBy(a, which)->m_type2.value + 1;
        ++set;
        toA = toB = 0;
        // type2 (3), appearance (13) = {set, 0}, end mark 20.
        Send(c.from, Update(which).u8(3).u32(switched).u8(13).i32(2).u16(set).u16(0).u8(20).bytes);
        TestStage& other = c.from == kA ? b : a;
        TestStage& sender = c.from == kA ? a : b;
        EXPECT_EQ(SeenBy(other, which)->m_type2.value, switched);
        EXPECT_EQ(stored().type2, switched);
        // In the refused case {4, 0} was sent, and the lamp keeps the {0, 0} of its configuration
        // line.
        const std::vector<WORD> now = c.kept ? std::vector<WORD>{set, 0} : before;
        EXPECT_EQ(stored().appearance, now);
        EXPECT_EQ(SeenBy(other, which)->GetTextureSet(), now);
        // A refused sender hears back; an accepted one holds its own change.
        EXPECT_EQ(c.from == kA ? toA : toB, c.kept ? 0 : 1);
        if (!c.kept) {
            EXPECT_EQ(SeenBy(sender, which)->GetTextureSet(), before);
        }
        EXPECT_EQ(stage.DroppedUpdates(), 0);
    }
}

// A message that cannot be accepted as a whole must change nothing. Each of these starts with a
// valid switch to 1, so the zeros checked at the end also show that the switch is not applied
// before the rest has been read.
TEST_F(FurnitureSwitch, RefusedFromElsewhereAndWhenTheMessageDoesNotRead)
{
    const struct {
        const char* what;
        SSMACHINEID from;
        Bytes message;
    } cases[] = {
        {"a client of another place", kElsewhere, Update().u8(3).u32(1).u8(20).bytes},
        {"cut short", kA, Update().u8(3).u32(1).u8(13).i32(2).u16(2).bytes},
        {"no end mark", kA, Update().u8(3).u32(1).bytes},
        {"a member number past the end", kA, Update().u8(3).u32(1).u8(40).u8(20).bytes},
        {"no such furniture", kA, B().u8(1).u32(0x7777).u8(3).u32(1).u8(20).bytes},
    };
    int dropped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Send(c.from, c.message);
        // Each message adds exactly one to the count, whatever the reason for refusing it.
        EXPECT_EQ(stage.DroppedUpdates(), ++dropped);
        EXPECT_EQ(toA + toB, 0);
        EXPECT_EQ(SeenBy(b)->m_type2.value, 0u);
        EXPECT_EQ(gameserver::FurnitureIn(state, kRoom).at(0).type2, 0u);
    }
}

} // namespace

namespace {

// Zero is a valid amount and a negative one is not. Without first= the value is 1, and a word
// after the option refuses the line.
TEST(PresentLines, ReadOrRefused)
{
    const struct {
        const char* line;
        bool ok;
        LONG amount, first;
    } cases[] = {
        {"present 500", true, 500, 1},           {"present 0 first=2", true, 0, 2}, {"present", false, 0, 0},
        {"present many", false, 0, 0},           {"present -5", false, 0, 0},       {"present 5 colour=1", false, 0, 0},
        {"present 5 first=2 more", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        gameserver::Options o;
        std::string error;
        EXPECT_EQ(gameserver::ReadConfigLine(c.line, o, error), c.ok);
        // The flag in the options has to agree with the result of the reader, so a refused line
        // does not leave a present switched on.
        EXPECT_EQ(o.present.ok, c.ok);
        // The amounts in the refused rows of the table are fillers and are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(o.present.amount, c.amount);
        EXPECT_EQ(o.present.first, c.first);
    }
}

} // namespace
