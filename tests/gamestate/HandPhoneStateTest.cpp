// The hand phone on the stand-in server: friend groups and friends kept per account,
// messages left for later, the board's articles, and the desk that carries requests,
// calls and lines between the users on line.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "HandPhoneState.h"
#include "StateTestSupport.h"
#include "gameserver/HandPhoneDesk.h"
#include "rpc/ServerMirror.h"

namespace {

using gameserver::GameState;
using gameserver::ServerCall;
using Encode = CRHMRpcServerMirror::EncodeArgs;

// Friendship is stored one way: a lists b and c, b lists a, and c lists nobody. Several tests
// depend on this unevenness. A friend line without a user makes an empty group, and underscores
// become spaces. Just b has a nickname, so the calls show a and c by their ids.
gameserver::Options Config()
{
    gameserver::Options o;
    std::string error;
    for (const char* line : {
             "account a pw",
             "account b pw",
             "account c pw",
             "appearance b nick=Bee",
             "friend a Friends b",
             "friend a Work c",
             "friend a Empty_group",
             "friend b Friends a",
             "article 3 2026-03-04 Third Body_three",
             "article 12 2026-05-06 Twelfth Body_twelve",
         })
        EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
    return o;
}

// Builds the call a test expects with the same encoders the rpc layer offers, so the comparison is
// byte by byte. Tests that compare just the arguments pass 0 as the id and check the real id
// through SentIds.
template <typename F>
ServerCall Call(DWORD id, F&& encode)
{
    CSSPacket args(CSSPacket::modeStore);
    encode(args);
    // The bytes are copied out because the packet ends with this function.
    return ServerCall{id, std::vector<BYTE>(args.GetBuffer(), args.GetBuffer() + args.GetSize())};
}

struct Sent {
    std::string to;
    ServerCall call;
};

// Users on line with their machines and places; what the desk sends, in order.
class DeskTest : public ::testing::Test {
protected:
    // The functions from Lines() merely capture this. The list of sent calls is declared after the
    // desk and is not built yet at this point, so the desk must not send anything from its
    // constructor.
    DeskTest() : state("", Config()), desk(state, Lines()) {}

    // Stands in for the network and the stage: the desk learns who is on line, where and on which
    // machine through these functions, all answered from the map of users below.
    gameserver::HandPhoneDesk::Lines Lines()
    {
        gameserver::HandPhoneDesk::Lines l;
        l.sendTo = [this](const std::string& user, const ServerCall& call) {
            // False tells the desk that the user is off line, and nothing is recorded in that
            // case.
            if (!online.count(user)) return false;
            sent.push_back({user, call});
            return true;
        };
        l.placeOf = [this](const std::string& user) {
            // The count comes first because online[user] would insert a missing user, who would
            // then seem to be on line.
            return online.count(user) ? online[user].second : std::string();
        };
        l.userOf = [this](SSMACHINEID id) {
            for (const auto& [user, line] : online)
                if (line.first == id) return user;
            return std::string();
        };
        l.machineOf = [this](const std::string& user) {
            return online.count(user) ? online[user].first : SSMACHINEID::None;
        };
        // A fixed time, so that a stored message can be compared exactly. The half makes it noon
        // of its day.
        l.now = [] { return 46000.5; };
        return l;
    }
    // The ids of the calls one user got, oldest first. They pile up over a test, so later checks
    // list the earlier calls again.
    std::vector<DWORD> SentIds(const std::string& to) const
    {
        std::vector<DWORD> ids;
        for (const Sent& s : sent)
            if (s.to == to) ids.push_back(s.call.id);
        return ids;
    }
    // The arguments of the newest call to this user, or no bytes when there was none.
    std::vector<BYTE> LastArgs(const std::string& to) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->to == to) return it->call.args;
        return {};
    }

    static constexpr SSMACHINEID kA = static_cast<SSMACHINEID>(0x1001), kB = static_cast<SSMACHINEID>(0x1002),
                                 kC = static_cast<SSMACHINEID>(0x1003);
    // Tests take a user off line by erasing the entry and back on line by setting it again. The
    // desk asks the map at each step, so the change works at once.
    std::map<std::string, std::pair<SSMACHINEID, std::string>> online{
        {"a", {kA, "1010100001"}}, {"b", {kB, "1010100002"}}, {"c", {kC, "1010100001"}}};
    GameState state;
    gameserver::HandPhoneDesk desk;
    std::vector<Sent> sent;
};

// A text is one word with underscores, so a word after it is refused. Days must exist in the
// calendar: month 13 and 30 February fail. An article takes a day alone, while a message may add a
// time, which must have both hour and minutes and a valid hour.
TEST(HandPhoneConfig, BadLinesAreRefused)
{
    for (const char* line :
         {"friend a", "friend a g b extra", "article x 2026-01-01 t b", "article 1 2026-13-01 t b",
          "article 1 2026-01-01 t", "article -1 2026-01-01 t b", "article 1 2026-01-01T10:00 t b",
          "message b a 2026-01-01", "message b a 2026-01-01 hi extra", "message b a 2026-02-30 hi",
          "message b a 2026-01-01x hi", "message b a 2026-01-01T25:00 hi", "message b a 2026-01-01T10 hi"}) {
        gameserver::Options o;
        std::string error;
        EXPECT_FALSE(gameserver::ReadConfigLine(line, o, error)) << line;
    }
}

TEST_F(DeskTest, TheListShowsGroupsInOrderAndWhoIsOnLine)
{
    online.erase("c");
    const auto groups = desk.Data("a");
    // The groups come in the order of the configuration lines, not by name: Empty group would
    // otherwise be first.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, "Friends");
    EXPECT_EQ(groups[1].name, "Work");
    EXPECT_EQ(groups[2].name, "Empty group");
    ASSERT_EQ(groups[0].friends.size(), 1u);
    EXPECT_EQ(groups[0].friends[0].userId, "b");
    EXPECT_EQ(groups[0].friends[0].nickName, "Bee");
    EXPECT_EQ(groups[0].friends[0].placeCode, "1010100002");
    // A friend who is off line has a place code of ten zeros instead of an empty one.
    EXPECT_EQ(groups[1].friends[0].placeCode, "0000000000");
    EXPECT_TRUE(groups[2].friends.empty());
    EXPECT_TRUE(desk.Data("c").empty());
}

// 0 means done and 1 means refused. The refusals cover names already taken, ids that do not exist,
// and groups that belong to another account.
TEST_F(DeskTest, EditsAnswerZeroAndRefuseUnknownIds)
{
    const auto groups = desk.Data("a");
    const int work = groups[1].groupId, mine = groups[0].groupId;
    // A real group id, but b's. With it the cases below show that the owner is checked and not
    // merely whether the group exists.
    const int theirs = desk.Data("b")[0].groupId;
    const auto added = gameserver::AddFriendGroup(state, "a", "New");
    ASSERT_TRUE(added);
    EXPECT_FALSE(gameserver::AddFriendGroup(state, "a", "New"));
    struct Case {
        const char* what;
        DWORD result, expected;
    };
    // The calls run while the array is filled, and a braced list is evaluated from top to bottom,
    // so each case works on what the earlier ones left. The same DeleteFriend call gives 0 and
    // then 1, because b is gone by the second time. Work is deleted after c has been moved out of
    // it. Reordering the rows changes the results.
    const Case cases[] = {
        {"rename", gameserver::RenameFriendGroup(state, "a", *added, "Newer"), 0},
        {"rename to a taken name", gameserver::RenameFriendGroup(state, "a", *added, "Work"), 1},
        {"rename another's group", gameserver::RenameFriendGroup(state, "a", theirs, "x"), 1},
        {"move", gameserver::MoveFriendToGroup(state, "a", *added, "c"), 0},
        {"move into another's group", gameserver::MoveFriendToGroup(state, "a", theirs, "b"), 1},
        {"move a stranger", gameserver::MoveFriendToGroup(state, "a", mine, "zed"), 1},
        {"delete an unknown group", gameserver::DeleteFriendGroup(state, "a", 999), 1},
        {"delete a friend", gameserver::DeleteFriend(state, "a", "b"), 0},
        {"delete a stranger", gameserver::DeleteFriend(state, "a", "b"), 1},
        {"delete a group", gameserver::DeleteFriendGroup(state, "a", work), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    const auto after = desk.Data("a");
    // Three groups at the start, plus the new one, minus Work: Friends, Empty group and Newer
    // remain. Friends has lost b, and c is still there because it was moved to Newer before its
    // old group was deleted.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(after[0].friends.empty());
    EXPECT_EQ(after[2].name, "Newer");
    ASSERT_EQ(after[2].friends.size(), 1u);
    EXPECT_EQ(after[2].friends[0].userId, "c");
}

// A request names the asking user and the machine of the one asked; the answer names the answering
// user and the machine of the one who asked. The desk turns a machine back into a user through
// userOf.
TEST_F(DeskTest, FriendshipNeedsARequestAndPutsEachInTheOthersDefaultGroup)
{
    // An answer nobody asked for changes nothing.
    desk.RespondFriend("c", kB, true);
    EXPECT_TRUE(sent.empty());

    desk.RequestFriend("c", kB);
    ASSERT_EQ(SentIds("b"), (std::vector<DWORD>{20103}));
    // The one asked receives the asker's machine, which is what the answer below has to name.
    EXPECT_EQ(LastArgs("b"),
              Call(0, [](CSSPacket& p) { Encode::HP_InsertingFriendListRequested(p, kC, CString("c")); }).args);
    desk.RespondFriend("b", kC, true);
    ASSERT_EQ(SentIds("c"), (std::vector<DWORD>{20105}));
    EXPECT_EQ(LastArgs("c"),
              Call(0, [](CSSPacket& p) { Encode::HP_InsertingFriendListResponded(p, kB, CString("Bee"), true); }).args);
    // One accepted request must give two entries, one on each side. c had no groups at all before
    // this, so its Friends group had to be made along the way.
    for (const auto& [owner, other] : {std::pair{"b", "c"}, std::pair{"c", "b"}}) {
        bool found = false;
        for (const CFriendGroup& g : desk.Data(owner))
            for (const CFriendEntry& f : g.friends) found |= g.name.str() == "Friends" && f.userId.str() == other;
        EXPECT_TRUE(found) << owner;
    }
    // A refusal tells the requester and makes no friends.
    desk.RequestFriend("a", kC);
    desk.RespondFriend("c", kA, false);
    EXPECT_EQ(LastArgs("a"),
              Call(0, [](CSSPacket& p) { Encode::HP_InsertingFriendListResponded(p, kC, CString("c"), false); }).args);
    // c is missing although a has it in Work. Of the two, b is the one that also lists a, and the
    // refusal has not made c do so.
    EXPECT_EQ(gameserver::FriendsOf(state, "a"), (std::vector<std::string>{"b"}));
}

// Who is told depends on who lists the user, not on whom the user lists. a has c as a friend, but
// c does not have a, so c hears nothing.
TEST_F(DeskTest, LogOnAndOffAreToldToThoseWhoHaveTheUserAsFriend)
{
    desk.LoggedOn("a");
    // b has a among its friends; a itself gets the newest article.
    EXPECT_EQ(SentIds("b"), (std::vector<DWORD>{20133}));
    EXPECT_EQ(SentIds("a"), (std::vector<DWORD>{20097}));
    // Of the two configured articles, 12 is the newest. Its underscores have become spaces, and
    // its day is sent as midnight.
    EXPECT_EQ(LastArgs("a"), Call(0, [](CSSPacket& p) {
                                 Encode::OfficialBBArticleArrived(p, 12, COleDateTime(2026, 5, 6, 0, 0, 0),
                                                                  CString("Twelfth"), CString("Body twelve"), '0', '0',
                                                                  true);
                             }).args);
    desk.LoggedOff("a");
    EXPECT_EQ(SentIds("b"), (std::vector<DWORD>{20133, 20135}));
    EXPECT_TRUE(SentIds("c").empty());
}

// A call goes from ringing to talking when the callee answers its caller, and ends when one side
// hangs up. Lines of text pass in the talking stage alone.
TEST_F(DeskTest, CallsRingOnlyAFreeCalleeOnLineAndLinesOnlyReachThePartner)
{
    online.erase("c");
    desk.MakeCall("a", "c");
    EXPECT_EQ(SentIds("a"), (std::vector<DWORD>{20117}));
    // The caller learns at once that c cannot be reached, here with the status 2.
    EXPECT_EQ(LastArgs("a"), Call(0, [](CSSPacket& p) { Encode::HP_CallStatusChanged(p, CString("c"), 2); }).args);

    desk.MakeCall("a", "b");
    EXPECT_EQ(SentIds("b"), (std::vector<DWORD>{20107}));
    EXPECT_EQ(LastArgs("b"),
              Call(0, [](CSSPacket& p) { Encode::HP_HandPhoneCallArrived(p, CString("a"), CString("a")); }).args);
    // A line before the call is taken goes nowhere; so does an answer for another caller.
    desk.Say("a", "b", "early");
    desk.AnswerCall("b", "c", true);
    // Still just the ring: neither the early line nor the answer to the wrong caller has sent b
    // anything.
    EXPECT_EQ(SentIds("b"), (std::vector<DWORD>{20107}));
    desk.AnswerCall("b", "a", true);
    EXPECT_EQ(LastArgs("a"), Call(0, [](CSSPacket& p) {
                                 Encode::HP_HandPhoneCallAnswered(p, CString("b"), CString("Bee"), true);
                             }).args);
    // The pair exists from the accepted answer on, and Say relies on it.
    EXPECT_EQ(desk.PartnerOf("a"), "b");

    online["c"] = {kC, "1010100001"};
    desk.MakeCall("c", "b"); // b is talking
    // The same call id as for a callee who is off line. b itself is not rung, as its list of calls
    // below shows.
    EXPECT_EQ(SentIds("c"), (std::vector<DWORD>{20117}));
    desk.Say("c", "b", "intruder");
    desk.Say("a", "b", "hello");
    // One 20113 for two attempts: the line from c was dropped because c is not b's partner.
    EXPECT_EQ(SentIds("b"), (std::vector<DWORD>{20107, 20113}));
    EXPECT_EQ(LastArgs("b"), Call(0, [](CSSPacket& p) {
                                 Encode::HP_MessageOnPhoneArrived(p, CString("a"), CString("a"), CString("hello"));
                             }).args);
    // The callee ends the call here. The other side is told, and the pair is gone for both, so the
    // next line from a goes nowhere.
    desk.HangUp("b", "a");
    EXPECT_EQ(SentIds("a").back(), 20111u);
    EXPECT_EQ(desk.PartnerOf("a"), "");
    desk.Say("a", "b", "after");
    EXPECT_EQ(SentIds("b").back(), 20113u);
    // The last id alone would look the same if the line had been delivered, as that would be a
    // 20113 too. The count settles it.
    EXPECT_EQ(SentIds("b").size(), 2u);
}

TEST_F(DeskTest, LeftMessagesAreStoredListedMarkedAndDeleted)
{
    online.erase("b");
    desk.LeaveMessage("a", "b", "call me");
    // b is off line, so the message is stored without a call. The next one finds b on line and is
    // both stored and announced.
    EXPECT_TRUE(sent.empty());
    online["b"] = {kB, "1010100002"};
    desk.LeaveMessage("c", "b", "second");
    ASSERT_EQ(SentIds("b"), (std::vector<DWORD>{20115}));

    std::vector<CPhoneMessage> fresh, old;
    // The first list takes the unread messages and the second the read ones.
    gameserver::MessagesOf(state, "b", fresh, old);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_TRUE(old.empty());
    EXPECT_EQ(fresh[0].sender, "a");
    EXPECT_EQ(fresh[0].text, "call me");
    EXPECT_EQ(static_cast<double>(fresh[0].sentAt), 46000.5);
    // The announcement carries the same record as the stored message, including the id the phone
    // needs to mark or delete it.
    EXPECT_EQ(LastArgs("b"), Call(0, [&](CSSPacket& p) { Encode::HP_LeftMessageArrived(p, fresh[1]); }).args);

    gameserver::MarkMessageRead(state, "b", fresh[0].messageId);
    // A message can be marked by its receiver alone, so this call changes nothing and the message
    // is still unread below.
    gameserver::MarkMessageRead(state, "a", fresh[1].messageId); // not a's message
    std::vector<CPhoneMessage> fresh2, old2;
    gameserver::MessagesOf(state, "b", fresh2, old2);
    ASSERT_EQ(fresh2.size(), 1u);
    ASSERT_EQ(old2.size(), 1u);
    EXPECT_EQ(old2[0].messageId, fresh[0].messageId);

    gameserver::DeleteMessages(state, "a", 0); // a's own (none) only
    gameserver::DeleteMessages(state, "b", fresh[1].messageId);
    // Cleared before they are used again, so that the counts below hold whether or not MessagesOf
    // empties its lists itself.
    fresh2.clear();
    old2.clear();
    gameserver::MessagesOf(state, "b", fresh2, old2);
    EXPECT_TRUE(fresh2.empty());
    EXPECT_EQ(old2.size(), 1u);
    // Id 0 deletes what is left of the user's messages at once. The same call for a above did not
    // touch b's.
    gameserver::DeleteMessages(state, "b", 0);
    old2.clear();
    gameserver::MessagesOf(state, "b", fresh2, old2);
    EXPECT_TRUE(old2.empty());
}

// Messages the configuration leaves are on the receiver's phone from the first start,
// unread, with their day and time, and stay single however often the server starts.
TEST(HandPhoneConfig, ConfiguredMessagesAreStoredOnceAndUnread)
{
    // Declared before both states, so that the folder with the database outlives them.
    statetest::TempFolder folder;
    const gameserver::Options o = statetest::OptionsFromLines("account a pw\n"
                                                              "account b pw\n"
                                                              "message b a 2026-05-06T09:30 See_you_at_the_Pier!\n"
                                                              "message b a 2026-05-01 Welcome\n");
    {
        // The inner block ends the first state before the second one opens the same file, which
        // plays a restart of the server.
        GameState state(folder / "state.db", o);
        std::vector<CPhoneMessage> fresh, old;
        gameserver::MessagesOf(state, "b", fresh, old);
        ASSERT_EQ(fresh.size(), 2u);
        EXPECT_TRUE(old.empty());
        EXPECT_EQ(fresh[0].sender, "a");
        EXPECT_EQ(fresh[0].text, "See you at the Pier!");
        // The messages come in the order of their lines, not by time: the one of 6 May stands
        // before the one of 1 May. A day without a time means midnight, as the next check shows.
        EXPECT_EQ(static_cast<double>(fresh[0].sentAt), static_cast<double>(COleDateTime(2026, 5, 6, 9, 30, 0)));
        EXPECT_EQ(static_cast<double>(fresh[1].sentAt), static_cast<double>(COleDateTime(2026, 5, 1, 0, 0, 0)));
        std::vector<CPhoneMessage> none, noneOld;
        gameserver::MessagesOf(state, "a", none, noneOld);
        EXPECT_TRUE(none.empty() && noneOld.empty());
        // The mark is set before the block ends, so the second start can show that it was stored.
        gameserver::MarkMessageRead(state, "b", fresh[0].messageId);
    }
    // The second start keeps the one read as read and adds no copy of either.
    GameState state(folder / "state.db", o);
    std::vector<CPhoneMessage> fresh, old;
    gameserver::MessagesOf(state, "b", fresh, old);
    // The same options are applied again, and there are still two messages, not four. The one that
    // was read keeps its mark.
    ASSERT_EQ(fresh.size(), 1u);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(fresh[0].text, "Welcome");
    EXPECT_EQ(old[0].text, "See you at the Pier!");
}

TEST_F(DeskTest, ArticlesAreFoundByNumber)
{
    const auto third = gameserver::ArticleOf(state, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->title, "Third");
    EXPECT_EQ(third->body, "Body three");
    EXPECT_EQ(third->date, static_cast<double>(COleDateTime(2026, 3, 4, 0, 0, 0)));
    // An unknown number gives an empty result rather than some other article.
    EXPECT_FALSE(gameserver::ArticleOf(state, 4));
    // Article 12 has both the higher number and the later day of the two.
    EXPECT_EQ(gameserver::NewestArticle(state)->number, 12);
}

} // namespace
