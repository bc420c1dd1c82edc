// The place queries the stand-in server answers from its game state once a warp has
// taken the client into a place, through the real client core.
#include "NetCoreSupport.h"

namespace {

using namespace nettest;

// Passed for both machine ids in the direct calls below, which do not name a particular peer.
constexpr SSMACHINEID kNone = SSMACHINEID::None;

class PlaceCalls : public ClientFixture {
protected:
    // Starts from the usual alice and place 0000000001 and adds the state the queries read. The
    // lines are checked with EXPECT because a fatal check cannot be used in a function that
    // returns a value. Call it once per test, as every call starts another server.
    gameserver::GameServer& Server()
    {
        gameserver::Options o = ServerOptions();
        std::string error;
        for (const char* line : {"account bob secret", "appearance alice nick=Al sex=2 skin=1",
                                 "item alice Clothing 394200 slot=2", "item alice Clothing 394300",
                                 "environment 0000000001 world=10001 title=Lake kind=2 value=7 colour=0x102030 switch=4"
                                 " music=9 weather=1 owner=bob",
                                 "staff 0000000001 alice grade=3", "staff 0000000001 carol"})
            EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
        return AddServer(o);
    }
};

TEST_F(PlaceCalls, AnswersComeFromTheStateOfThePlaceEntered)
{
    gameserver::GameServer& server = Server();
    ASSERT_TRUE(LogOn(server));
    // Before any place: the environment and owner queries fail, the staff list is empty.
    bool ok = true;
    DWORD world = 0, colour = 0, music = 0, result = 0;
    CFLString<300> title;
    LONG kind = 0, value = 0, switchValue = 0;
    int weather = 0;
    // Two levels of success are kept apart: RPC_OK says that the call was answered, ok says
    // whether the place had anything to tell.
    ASSERT_EQ(
        client->GetPortalEnvironment(kNone, kNone, ok, world, title, kind, value, colour, switchValue, music, weather),
        RPC_OK);
    EXPECT_FALSE(ok);

    // A return of 0 means the place was entered; from here on the same query finds the environment
    // line's values.
    ASSERT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
    ASSERT_EQ(
        client->GetPortalEnvironment(kNone, kNone, ok, world, title, kind, value, colour, switchValue, music, weather),
        RPC_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(world, 10001u);
    EXPECT_STREQ(title.c_str(), "Lake");
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(colour, 0x102030u);
    EXPECT_EQ(switchValue, 4);
    EXPECT_EQ(music, 9u);
    EXPECT_EQ(weather, 1);

    CString owner;
    ASSERT_EQ(client->GetPortalOwner(kNone, kNone, ok, owner), RPC_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(owner.str(), "bob");

    std::vector<CNameLongRec> staff;
    short grade = 0;
    // The staff come back in the order of the configuration lines. The grade is alice's 3, as she
    // is the one logged on; carol's line gives none.
    ASSERT_EQ(client->GetRoomStaffInfo(kNone, kNone, staff, grade, result), RPC_OK);
    ASSERT_EQ(staff.size(), 2u);
    EXPECT_EQ(staff[0].name.str(), "alice");
    EXPECT_EQ(staff[1].name.str(), "carol");
    EXPECT_EQ(grade, 3) << "the user's own rank in the place";

    CString text;
    LONG sex = 0, skin = 0;
    LongList worn;
    ASSERT_EQ(client->GetLocalPlayerAppearance(kNone, kNone, CString("alice"), result, text, sex, skin, worn), RPC_OK);
    EXPECT_EQ(result, 2u);
    EXPECT_EQ(text.str(), "Al");
    EXPECT_EQ(sex, 2);
    EXPECT_EQ(skin, 1);
    // The list has one entry for each of the slots 0 to 11. Item 394200 with slot=2 stands at
    // index 2, while 394300 has no slot, so it is owned but not worn and does not appear.
    EXPECT_EQ(worn, (LongList{0, 0, 394200, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Another user's appearance is not told.
    ASSERT_EQ(client->GetLocalPlayerAppearance(kNone, kNone, CString("bob"), result, text, sex, skin, worn), RPC_OK);
    // Only the result is checked here, since the other variables may still hold alice's values.
    EXPECT_NE(result, 2u);
}

TEST_F(PlaceCalls, EachQueryCanBeMadeToFail)
{
    gameserver::GameServer& server = Server();
    ASSERT_TRUE(LogOn(server));
    // The warp is done before any rule is added, so the scripted answers can meet only the queries
    // below.
    ASSERT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
    // A scripted answer in place of the server's own: ok false, or no answer at all.
    server.AddRule(Answer(10129, Results(false, CString()), 1));
    // The closing answer belongs to the environment query, which is made last because the
    // connection does not survive it.
    server.AddRule(Act(10135, gameserver::Answer::Close, 1));
    bool ok = true;
    CString owner;
    // The call itself succeeds and carries false. Since ok starts as true, the false seen next
    // must have come from the answer.
    ASSERT_EQ(client->GetPortalOwner(kNone, kNone, ok, owner), RPC_OK);
    EXPECT_FALSE(ok);
    DWORD world = 0, colour = 0, music = 0;
    CFLString<300> title;
    LONG kind = 0, value = 0, switchValue = 0;
    int weather = 0;
    // With no answer at all the failure shows in the call's status, so ok is not looked at.
    EXPECT_NE(
        client->GetPortalEnvironment(kNone, kNone, ok, world, title, kind, value, colour, switchValue, music, weather),
        RPC_OK);
}

} // namespace
