// The stand-in server's social state and checks: the profile line, parties in the
// store, answers only to invitations that were made, staff limits of jail requests,
// and answers only to one's own request.
#include "SocialFixture.h"
#include "SocialState.h"

namespace socialtest {
namespace {

TEST(SocialServerConfig, TheProfileLine)
{
    gameserver::Options o;
    std::string error;
    ASSERT_TRUE(
        gameserver::ReadConfigLine("profile anna role=Two_words points=1,2,3,4 lover=5 friend=6 ratio=7.5 mate=M "
                                   "houses=A/B/",
                                   o, error))
        << error;
    ASSERT_EQ(o.profiles.size(), 1u);
    const gameserver::ProfileSeed& p = o.profiles[0];
    EXPECT_EQ(p.role, "Two words");
    EXPECT_EQ(p.flowers, (std::array<LONG, 4>{1, 2, 3, 4}));
    EXPECT_EQ(p.lover, 5);
    EXPECT_EQ(p.friends, 6);
    EXPECT_FLOAT_EQ(p.ratio, 7.5f);
    EXPECT_EQ(p.houses, "A/B/");
    for (const char* bad : {"profile", "profile anna points=1,2,3", "profile anna lover=x", "profile anna colour=3"})
        EXPECT_FALSE(gameserver::ReadConfigLine(bad, o, error)) << bad;
}

using SocialServerTest = SocialTest;

TEST_F(SocialServerTest, PartiesInTheStore)
{
    gameserver::GameState& s = h.Server().State();
    ASSERT_TRUE(gameserver::JoinParty(s, "player", "friend"));
    EXPECT_FALSE(gameserver::JoinParty(s, "friend", "player")); // a member leads no party
    EXPECT_FALSE(gameserver::JoinParty(s, "player", "friend")); // already in
    EXPECT_EQ(gameserver::PartyOf(s, "friend"), (std::vector<std::string>{"player", "friend"}));
    // A party of two ends when either leaves.
    EXPECT_EQ(gameserver::LeaveParty(s, "friend"), (std::vector<std::string>{"player", "friend"}));
    EXPECT_TRUE(gameserver::PartyOf(s, "player").empty());
}

TEST_F(SocialServerTest, OnlyAnsweredInvitationsJoin)
{
    StartFriend();
    if (HasFatalFailure()) return;
    // An answer to an invitation nobody made reaches nobody, and an add without an
    // accepted invitation adds nobody.
    second->PT_ReceiveParty(SSMACHINEID::None, SSMACHINEID::None, CString("player"), true);
    h.Client().PT_SetPartyInfo(SSMACHINEID::None, SSMACHINEID::None, CString("friend"), 1);
    std::vector<CPartyMember> members;
    ASSERT_EQ(h.Client().PT_GetPartyInfo(SSMACHINEID::None, SSMACHINEID::None, members), RPC_OK);
    EXPECT_TRUE(members.empty());
    EXPECT_TRUE(gameserver::PartyOf(h.Server().State(), "player").empty());
}

TEST_F(SocialServerTest, JailRequestsWithinTheStaffRank)
{
    StartFriend();
    if (HasFatalFailure()) return;
    LONG result = -1;
    auto send = [&](CRHMClient& c, const char* target, LONG hours) {
        result = -1;
        c.SendPlayerToJail(SSMACHINEID::None, SSMACHINEID::None, CString(target), CString("0010117001"), C3DVector{}, 1,
                           hours, result);
        return result;
    };
    // The player is staff of rank 3: five days and 16 hours at most.
    EXPECT_EQ(send(h.Client(), "friend", 5 * 24 + 16), 0);
    EXPECT_EQ(send(h.Client(), "friend", 5 * 24 + 17), 1);
    EXPECT_EQ(send(h.Client(), "friend", 0), 1);
    EXPECT_EQ(send(h.Client(), "nobody", 5), 1);
    // The friend is no staff.
    EXPECT_EQ(send(*second, "player", 5), 1);
    const auto asked = gameserver::JailRequestsOf(h.Server().State(), "friend");
    ASSERT_EQ(asked.size(), 1u);
    // Only the target answers its request.
    h.Client().AnswerGoToJail(SSMACHINEID::None, SSMACHINEID::None, CString("player"), CString("friend"), CString("F"),
                              CString("r"), static_cast<int>(asked[0].id), true);
    second->AnswerGoToJail(SSMACHINEID::None, SSMACHINEID::None, CString("player"), CString("friend"), CString("F"),
                           CString("r"), static_cast<int>(asked[0].id), false);
    ASSERT_TRUE(Until([&] { return gameserver::JailRequestsOf(h.Server().State(), "friend")[0].answer != -1; }));
    EXPECT_EQ(gameserver::JailRequestsOf(h.Server().State(), "friend")[0].answer, 0);
}

} // namespace
} // namespace socialtest
