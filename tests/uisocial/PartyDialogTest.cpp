// The party dialog on the harness: invitations refused at once or asked, the answers
// to an own invitation, the results, the list's updates and the release rules; and a
// party made from the profile box between two accounts, listed on both sides.
#include "SocialFixture.h"
#include "SocialState.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "social/FXAvatarInfoBox.h"
#include "social/FXPartyDialogBox.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"

namespace socialtest {
namespace {

class PartyDialogTest : public SocialTest {
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        if (HasFatalFailure()) return;
        party = new FXPartyDialogBox(&h.App(), host, FXDialogSkin{});
        h.App().create();
    }
    void TearDown() override
    {
        delete party;
        delete friendParty;
        delete friendProfile;
        SocialTest::TearDown();
    }
    std::vector<std::string> Rows(FXPartyDialogBox* p) const
    {
        std::vector<std::string> rows;
        for (FXint i = 0; i < p->MemberList()->getNumItems(); ++i) rows.push_back(p->MemberList()->getItemText(i));
        return rows;
    }
    std::vector<std::vector<std::string>> Answers()
    {
        std::vector<std::vector<std::string>> a;
        for (const auto& c : h.Received(10285)) a.push_back(c.args);
        return a;
    }

    FXPartyDialogBox* party = nullptr;
    FXPartyDialogBox* friendParty = nullptr;
    FXAvatarInfoBox* friendProfile = nullptr;
};

TEST_F(PartyDialogTest, AnInvitationIsAskedOnceAndRefusedAtOnceInAParty)
{
    party->ReceiveParty("anna", "Anna");
    EXPECT_TRUE(party->InvitationOpen());
    EXPECT_EQ(NewestBoxText(), std::string("Anna") + GetUiString(627));
    // A second invitation while the box is open: refused without a box.
    party->ReceiveParty("bob", "Bob");
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10285).size() == 1; }));
    EXPECT_EQ(Answers()[0], (std::vector<std::string>{"bob", "false"}));
    EXPECT_EQ(OpenMessageBoxes().size(), 1u);
    // Yes: the inviter leads the party.
    Answer(1);
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10285).size() == 2; }));
    EXPECT_EQ(Answers()[1], (std::vector<std::string>{"anna", "true"}));
    EXPECT_EQ(party->LeaderName(), "anna");
    EXPECT_FALSE(party->InvitationOpen());
    // In a party every invitation is refused at once.
    party->ReceiveParty("carl", "Carl");
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10285).size() == 3; }));
    EXPECT_EQ(Answers()[2], (std::vector<std::string>{"carl", "false"}));
}

TEST_F(PartyDialogTest, NoRefusesTheInvitation)
{
    party->ReceiveParty("anna", "Anna");
    Answer(2);
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10285).size() == 1; }));
    EXPECT_EQ(Answers()[0], (std::vector<std::string>{"anna", "false"}));
    EXPECT_FALSE(party->HasParty());
    EXPECT_FALSE(party->InvitationOpen());
}

TEST_F(PartyDialogTest, AnswersToTheOwnInvitation)
{
    party->SetPartyInfo("friend", "Friendly", true);
    EXPECT_EQ(party->LeaderName(), "player");
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10289).size() == 1; }));
    EXPECT_EQ(h.Received(10289)[0].args, (std::vector<std::string>{"friend", "1"}));
    // A refusal while the own party has fewer than two members ends it, then tells.
    party->SetPartyInfo("anna", "Anna", false);
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10289).size() == 2; }));
    EXPECT_EQ(h.Received(10289)[1].args, (std::vector<std::string>{"player", "0"}));
    EXPECT_EQ(NewestBoxText(), std::string("Anna") + GetUiString(725));
}

TEST_F(PartyDialogTest, ResultsFiveToEightShowTheirTexts)
{
    for (auto [code, text] : {std::pair{5u, 634}, {6u, 726}, {7u, 727}, {8u, 724}}) {
        party->ShowPartyResult(code);
        EXPECT_EQ(NewestBoxText(), GetUiString(text)) << code;
    }
    const size_t boxes = OpenMessageBoxes().size();
    party->ShowPartyResult(4);
    party->ShowPartyResult(9);
    EXPECT_EQ(OpenMessageBoxes().size(), boxes);
    // Each closes by itself after five seconds.
    h.Pump(1, 5100);
    h.Pump();
    for (FXTarvoMessageBox* b : OpenMessageBoxes()) EXPECT_FALSE(b->shown());
}

// The list from a party the server holds: the player leads, the friend is off line.
TEST_F(PartyDialogTest, UpdatesFillTheListAndTellTheHistory)
{
    gameserver::GameState& state = h.Server().State();
    ASSERT_TRUE(gameserver::JoinParty(state, "player", "friend"));
    party->AnswerInvitation("player", 1); // as if a party stood
    party->UpdatePartyList("friend", "Friendly", 1);
    EXPECT_EQ(Rows(party), (std::vector<std::string>{"1 Level Player", "[Idle] Friendly"}));
    EXPECT_EQ(party->LeaderName(), "player");
    EXPECT_EQ(host.history, (std::vector<std::string>{std::string("Friendly") + GetUiString(633)}));
    // A refresh tells nobody.
    party->RefreshLocalMember();
    EXPECT_EQ(host.history.size(), 1u);
    EXPECT_EQ(h.Received(10287).size(), 2u);
    // A failed question keeps the records: the party still stands.
    h.Server().AddFirstRule(OneRule(10287, gameserver::Answer::Malformed));
    party->RefreshLocalMember();
    EXPECT_EQ(party->Members().size(), 2u);
}

TEST_F(PartyDialogTest, TheLeaderLeavingAPartyOfTwoDissolvesIt)
{
    ASSERT_TRUE(gameserver::JoinParty(h.Server().State(), "friend", "player"));
    party->AnswerInvitation("friend", 1);
    party->UpdatePartyList("player", "Player", 2);
    ASSERT_EQ(party->Members().size(), 2u);
    party->show();
    party->UpdatePartyList("friend", "", 0);
    EXPECT_FALSE(party->HasParty());
    EXPECT_EQ(host.history.back(), GetUiString(628));
    // The list still held the player: the dialog stays until the own leave.
    party->UpdatePartyList("player", "Player", 0);
    EXPECT_EQ(host.history.back(), std::string("Player") + GetUiString(629));
    EXPECT_TRUE(party->Members().empty());
    EXPECT_FALSE(party->shown());
}

TEST_F(PartyDialogTest, ReleaseRules)
{
    gameserver::GameState& state = h.Server().State();
    ASSERT_TRUE(gameserver::JoinParty(state, "friend", "player"));
    party->AnswerInvitation("friend", 1);
    party->UpdatePartyList("player", "Player", 2);
    party->show();
    // Nothing selected: nothing happens.
    ASSERT_TRUE(h.Click(party, FXPartyDialogBox::ID_RELEASE));
    h.Pump();
    // A member may release only itself; in a party of two that ends the party.
    ASSERT_TRUE(h.ClickRow(party->MemberList(), 0));
    EXPECT_FALSE(party->ReleaseButton()->isEnabled());
    ASSERT_TRUE(h.Click(party, FXPartyDialogBox::ID_RELEASE));
    h.Pump();
    EXPECT_TRUE(h.Received(10289).empty());
    ASSERT_TRUE(h.ClickRow(party->MemberList(), 1));
    EXPECT_TRUE(party->ReleaseButton()->isEnabled());
    ASSERT_TRUE(h.Click(party, FXPartyDialogBox::ID_RELEASE));
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10289).size() == 1; }));
    EXPECT_EQ(h.Received(10289)[0].args, (std::vector<std::string>{"friend", "0"}));
    ASSERT_TRUE(h.Click(party, FXPartyDialogBox::ID_DETAIL));
    EXPECT_EQ(host.log, (std::vector<std::string>{"web 1 201 player player"}));
}

// End to end: the player invites the friend from the friend's profile box; the friend
// says yes; both lists show the party.
TEST_F(PartyDialogTest, APartyMadeFromTheProfileBoxIsListedOnBothSides)
{
    StartFriend();
    if (HasFatalFailure()) return;
    friendParty = new FXPartyDialogBox(&h.App(), friendHost, FXDialogSkin{});
    friendProfile = new FXAvatarInfoBox(&h.App(), host, FXDialogSkin{});
    friendProfile->SetPartyDialog(party);
    h.App().create();
    CSocialServerCalls mine{[&] { return SocialDialogs{party, nullptr, nullptr}; }};
    CSocialServerCalls theirs{[&] { return SocialDialogs{friendParty, nullptr, nullptr}; }};
    h.Client().SetServerCallHandlers(&mine);
    second->SetServerCallHandlers(&theirs);

    friendProfile->SetShownAvatar(Friend(), false);
    friendProfile->show();
    ASSERT_TRUE(h.Click(friendProfile, FXAvatarInfoBox::ID_PARTY_INVITE));
    ASSERT_TRUE(Until([&] { return friendParty->InvitationOpen(); }));
    EXPECT_EQ(NewestBoxText(), std::string("Player") + GetUiString(627));
    Answer(1);
    ASSERT_TRUE(Until([&] { return party->Members().size() == 2 && friendParty->Members().size() == 2; }));
    const std::vector<std::string> rows{"1 Level Player", "25 Level Friendly"};
    EXPECT_EQ(Rows(party), rows);
    EXPECT_EQ(Rows(friendParty), rows);
    EXPECT_EQ(party->LeaderName(), "player");
    EXPECT_EQ(friendParty->LeaderName(), "player");
    // The drawing of both lists.
    party->show();
    friendParty->show();
    for (FXPartyDialogBox* p : {party, friendParty}) {
        std::string drawn;
        for (const std::string& line : h.DrawnTree(p)) drawn += line + "\n";
        EXPECT_NE(drawn.find("1 Level Player"), std::string::npos) << drawn;
        EXPECT_NE(drawn.find("25 Level Friendly"), std::string::npos) << drawn;
    }
    EXPECT_EQ(gameserver::PartyOf(h.Server().State(), "friend"), (std::vector<std::string>{"player", "friend"}));
}

} // namespace
} // namespace socialtest
