// The avatar profile box on the harness: another avatar's profile from the stand-in
// server, the own profile from the private data, the button rules, the role, the
// party invitation and acceptance, the detail page, an avatar that leaves, and the
// box as drawn.
#include <tarvofl/flTesting.h>

#include <filesystem>
#include <functional>
#include <set>

#include "FramePresenter.h"
#include "SocialFixture.h"
#include "SocialState.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "social/FXAvatarInfoBox.h"
#include "social/FXPartyDialogBox.h"
#include "social/SocialTexts.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXTextField.h"
#include "widgets/WidgetPictures.h"

namespace socialtest {
namespace {

// Shows the profile box for two kinds of avatar: another one, whose values are requested from the
// server with 10037, and the own one, read from host.profile. kOther is the key of the other
// avatar in host.others; tests change or erase that entry and show the box again, since show is
// where the buttons are worked out anew. The first fixture attaches a party dialog, whose state
// decides which party controls the own profile offers. The second fixture's tests build their
// boxes themselves and check pixels, text widths and the frames handed to the presenter.
constexpr auto kOther = static_cast<SSMACHINEID>(0x5001);

class ProfileBoxTest : public SocialTest {
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        if (HasFatalFailure()) return;
        party = new FXPartyDialogBox(&h.App(), host, FXDialogSkin{});
        box = new FXAvatarInfoBox(&h.App(), host, FXDialogSkin{});
        box->SetPartyDialog(party);
        h.App().create();
        host.others[kOther] = SocialAvatar{kOther, false, "friend", "Friendly", 0, 0};
        // Level 7 and role Mine differ from the 25 and Gardener the server holds for the friend,
        // so a label tells which source filled it.
        host.profile = ProfileValues{};
        host.profile->level = 7;
        host.profile->role = "Mine";
    }
    void TearDown() override
    {
        // The box goes first because it was given the party dialog.
        delete box;
        delete party;
        SocialTest::TearDown();
    }
    void ShowOther()
    {
        box->SetShownAvatar(kOther, false);
        box->show();
    }
    void ShowOwn()
    {
        box->SetShownAvatar(Me(), true);
        box->show();
    }
    // Holding both states in one value lets a single comparison tell a hidden button from one that
    // is shown but disabled. The defaulted operator== is what EXPECT_EQ uses.
    struct Shown {
        bool shown, enabled;
        bool operator==(const Shown&) const = default;
    };
    static Shown State(FXButtonEx* b) { return {b->shown(), b->isEnabled()}; }

    FXPartyDialogBox* party = nullptr;
    FXAvatarInfoBox* box = nullptr;
};

TEST_F(ProfileBoxTest, AnotherAvatarsProfileComesFromTheServer)
{
    ShowOther();
    const auto asked = h.Received(10037);
    // Choosing the avatar and showing the box must together ask once. The check is fatal because
    // the next line reads the first request.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args, (std::vector<std::string>{"friend"}));
    EXPECT_EQ(box->ShownUserName(), "friend");
    EXPECT_EQ(box->getTitleLabel()->getText(), FormatUiStringOrValues(753, {"Friendly"}));
    EXPECT_EQ(box->TitleLabel()->getText(), std::string(GetUiString(1013)) + "/" + GetUiString(707));
    EXPECT_EQ(box->Stars(), 1);
    EXPECT_EQ(box->LevelLabel()->getText(), "25");
    EXPECT_EQ(box->RatioLabel()->getText(), "42.50%");
    EXPECT_EQ(box->RoleField()->getText(), "Gardener");
    // The counts are compared as text because the last row shows a word in place of its number.
    const char* counts[] = {"300", "150", "0", "MAX"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(box->CountLabel(k)->getText(), counts[k]);
    // Points are shown a tenth, cut.
    EXPECT_EQ(box->LoverLabel()->getText(), "7");
    EXPECT_EQ(box->FriendLabel()->getText(), "123");
    EXPECT_EQ(box->MateLabel()->getText(), "Anna");
    FXComboBox* houses = box->HouseCombo();
    ASSERT_EQ(houses->getNumItems(), 3);
    EXPECT_EQ(houses->getList()->getItemText(0), "Sea view");
    EXPECT_EQ(houses->getList()->getItemText(2), "");
    EXPECT_EQ(houses->getCurrentItem(), 0);
    // Another avatar's role can be read but not edited, so the save button is hidden as well.
    EXPECT_FALSE(box->RoleField()->isEnabled());
    EXPECT_FALSE(box->Button(FXAvatarInfoBox::ID_SAVE)->shown());
}

TEST_F(ProfileBoxTest, AFailedProfileLeavesTheBoxAsItWas)
{
    ShowOther();
    host.others[kOther].name = "nobody"; // no such account: the server answers 1
    // The first profile is already on show, so there are old values to lose. The second request
    // does go out, but its failure must not clear or change the labels.
    box->RefreshProfile();
    EXPECT_EQ(h.Received(10037).size(), 2u);
    EXPECT_EQ(box->LevelLabel()->getText(), "25");
    EXPECT_EQ(box->RoleField()->getText(), "Gardener");
}

TEST_F(ProfileBoxTest, SocialButtonsOfAnotherAvatarByStaffRankDressAndMark)
{
    // Rank decides whether the jail button is shown and the dress whether it works: rank 2 with
    // dress 3 shows it disabled, rank 2 with dress 4 enables it, and rank 0 hides it even with
    // dress 4. The friend button is disabled only in the row where notFriend is false, and the
    // invitation only in the row with object flag 0x100000.
    struct Case {
        int staff, dress;
        DWORD objectFlags;
        bool notFriend;
        Shown jail, invite, friendButton;
    } const cases[] = {
        {0, 4, 0, true, {false, false}, {true, true}, {true, true}},
        {2, 3, 0, true, {true, false}, {true, true}, {true, true}},
        {2, 4, 0, false, {true, true}, {true, true}, {true, false}},
        {0, 0, 0x100000, true, {false, false}, {true, false}, {true, true}},
    };
    // One box serves all the rows, so each show has to set every button again. The friend button,
    // for instance, is disabled in the third row and must be enabled once more in the fourth.
    for (const Case& c : cases) {
        host.staffRank = c.staff;
        host.specialDress = c.dress;
        host.notFriend = c.notFriend;
        host.others[kOther].objectFlags = c.objectFlags;
        ShowOther();
        SCOPED_TRACE(std::to_string(c.staff) + " " + std::to_string(c.dress));
        EXPECT_EQ(State(box->Button(FXAvatarInfoBox::ID_JAIL)), c.jail);
        EXPECT_EQ(State(box->Button(FXAvatarInfoBox::ID_PARTY_INVITE)), c.invite);
        EXPECT_EQ(State(box->Button(FXAvatarInfoBox::ID_FRIEND)), c.friendButton);
        // The party button and the two acceptance buttons belong to the own profile, so they stay
        // hidden in every row.
        EXPECT_EQ(State(box->Button(FXAvatarInfoBox::ID_PARTY_INFO)), (Shown{false, false}));
        EXPECT_FALSE(box->AcceptOn()->shown());
        EXPECT_FALSE(box->AcceptOff()->shown());
    }
}

TEST_F(ProfileBoxTest, OwnProfileShowsThePartyOrTheAcceptanceSetting)
{
    ShowOwn();
    // The own values are already in the host, so nothing is asked of the server.
    EXPECT_TRUE(h.Received(10037).empty());
    EXPECT_EQ(box->ShownUserName(), "player");
    EXPECT_EQ(box->LevelLabel()->getText(), "7");
    EXPECT_EQ(box->RoleField()->getText(), "Mine");
    EXPECT_TRUE(box->RoleField()->isEnabled());
    // The visible button tells the present setting: AcceptOn while bit 0x2 of the status flags is
    // clear, AcceptOff once it is set. The other one is both hidden and disabled.
    EXPECT_EQ(State(box->AcceptOn()), (Shown{true, true}));
    EXPECT_EQ(State(box->AcceptOff()), (Shown{false, false}));
    EXPECT_FALSE(box->Button(FXAvatarInfoBox::ID_JAIL)->shown());
    EXPECT_FALSE(box->Button(FXAvatarInfoBox::ID_PARTY_INVITE)->shown());
    EXPECT_FALSE(box->Button(FXAvatarInfoBox::ID_FRIEND)->isEnabled());
    host.me->statusFlags = 0x2;
    // The flag is read on show, so changing it in the host is not enough by itself.
    box->show();
    EXPECT_EQ(State(box->AcceptOn()), (Shown{false, false}));
    EXPECT_EQ(State(box->AcceptOff()), (Shown{true, true}));
    // In a party: the party button, and neither acceptance button.
    party->AnswerInvitation("friend", 1);
    // The flag is still 0x2 here, so AcceptOff would appear if the party did not take precedence.
    box->show();
    EXPECT_EQ(State(box->Button(FXAvatarInfoBox::ID_PARTY_INFO)), (Shown{true, true}));
    EXPECT_FALSE(box->AcceptOn()->shown());
    EXPECT_FALSE(box->AcceptOff()->shown());
}

TEST_F(ProfileBoxTest, AcceptanceSwitchesWithTheServer)
{
    ShowOwn();
    // Both acceptance buttons share one message id, so the click names the button itself and not
    // the box.
    ASSERT_TRUE(h.Click(box->AcceptOn(), FXAvatarInfoBox::ID_PARTY_ACCEPT));
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10289).size() == 1; }));
    // Code 2 stops invitations and sets the status to 0x2 on the server; code 3, sent by the
    // second click, brings it back to 0.
    EXPECT_EQ(h.Received(10289)[0].args, (std::vector<std::string>{"player", "2"}));
    // The buttons change places on the click, without another show.
    EXPECT_EQ(State(box->AcceptOff()), (Shown{true, true}));
    EXPECT_EQ(State(box->AcceptOn()), (Shown{false, false}));
    ASSERT_TRUE(h.PumpUntil([&] { return gameserver::StatusOf(h.Server().State(), "player") == 0x2; }));
    // The host's copy of the flags is set by hand to agree with the server before the setting is
    // switched back.
    host.me->statusFlags = 0x2;
    ASSERT_TRUE(h.Click(box->AcceptOff(), FXAvatarInfoBox::ID_PARTY_ACCEPT));
    ASSERT_TRUE(h.PumpUntil([&] { return gameserver::StatusOf(h.Server().State(), "player") == 0; }));
    EXPECT_EQ(h.Received(10289)[1].args, (std::vector<std::string>{"player", "3"}));
    EXPECT_EQ(State(box->AcceptOn()), (Shown{true, true}));
}

TEST_F(ProfileBoxTest, StaffSeeTheirStaffRoleAndSendIt)
{
    host.staffRank = 3;
    // Showing the own profile is enough to send the staff role; no click is needed. The role in
    // host.profile, Mine, is passed over.
    ShowOwn();
    EXPECT_EQ(box->RoleField()->getText(), GetUiString(246));
    EXPECT_FALSE(box->RoleField()->isEnabled());
    // The profile may be absent, so it is tested before its role is read.
    ASSERT_TRUE(h.PumpUntil([&] {
        const auto p = gameserver::ProfileOf(h.Server().State(), "player");
        return p && p->role == GetUiString(246);
    }));
    EXPECT_EQ(h.Received(10035).at(0).args, (std::vector<std::string>{GetUiString(246)}));
    // Staff cannot save another role.
    h.Click(box, FXAvatarInfoBox::ID_SAVE);
    // The pump gives a wrongly sent save the chance to go out. The count must stay at the one
    // request that show made.
    h.Pump();
    EXPECT_EQ(h.Received(10035).size(), 1u);
}

TEST_F(ProfileBoxTest, TheTypedRoleIsCutAndSaved)
{
    ShowOwn();
    FXTextField* role = box->RoleField();
    // The second argument makes the field notify its target, as typing would, and the cut is
    // visible at once: 25 characters become 24.
    role->setText(std::string(25, 'x'), true);
    EXPECT_EQ(role->getText(), std::string(24, 'x'));
    // Only the text before the line break is kept.
    role->setText("two\nlines", true);
    EXPECT_EQ(role->getText(), "two");
    ASSERT_TRUE(h.Click(box, FXAvatarInfoBox::ID_SAVE));
    // What the server stores is the shortened text from the field, not the two lines that were
    // set.
    ASSERT_TRUE(h.PumpUntil([&] {
        const auto p = gameserver::ProfileOf(h.Server().State(), "player");
        return p && p->role == "two";
    }));
}

TEST_F(ProfileBoxTest, InvitingAskesTheServerUnlessTheAvatarTakesNoInvitations)
{
    // Bit 0x2 on the other avatar means it takes no invitations. The invite button still works,
    // but it opens a notice and sends no 10283.
    host.others[kOther].statusFlags = 0x2;
    ShowOther();
    ASSERT_TRUE(h.Click(box, FXAvatarInfoBox::ID_PARTY_INVITE));
    EXPECT_EQ(NewestBoxText(), FormatUiStringOrValues(1059, {"Friendly"}));
    // The pointer is kept so that the same notice can be asked again after it has closed.
    FXTarvoMessageBox* notice = OpenMessageBoxes().front();
    // The notice closes by itself after five seconds: it is still up at 4900 ms and gone after two
    // more passes of 100 ms, at 5100.
    h.Pump(1, 4900);
    EXPECT_TRUE(notice->shown());
    h.Pump(2, 100);
    EXPECT_FALSE(notice->shown());
    EXPECT_TRUE(h.Received(10283).empty());
    host.others[kOther].statusFlags = 0;
    box->show();
    ASSERT_TRUE(h.Click(box, FXAvatarInfoBox::ID_PARTY_INVITE));
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10283).size() == 1; }));
    EXPECT_EQ(h.Received(10283)[0].args, (std::vector<std::string>{"friend"}));
    // Once the invitation is sent the button is disabled, so a second click cannot repeat it.
    EXPECT_FALSE(box->Button(FXAvatarInfoBox::ID_PARTY_INVITE)->isEnabled());
}

TEST_F(ProfileBoxTest, FriendAndDetailButtons)
{
    ShowOther();
    ASSERT_TRUE(h.Click(box, FXAvatarInfoBox::ID_FRIEND));
    h.Pump();
    // Asking for friendship disables the button at once, though nobody has answered yet.
    EXPECT_FALSE(box->Button(FXAvatarInfoBox::ID_FRIEND)->isEnabled());
    ASSERT_TRUE(h.Click(box, FXAvatarInfoBox::ID_DETAIL));
    h.Pump();
    box->SetShownAvatar(Me(), true);
    box->show();
    ASSERT_TRUE(h.Click(box, FXAvatarInfoBox::ID_DETAIL));
    // The friend request goes to the host, not to the server directly. In the page entries the own
    // user name comes first and the shown avatar's last, so the own profile gives player twice.
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"friend request", "web 1 201 player friend", "web 1 201 player player"}));
}

TEST_F(ProfileBoxTest, AnAvatarThatLeftKeepsItsValuesWithoutTheSocialButtons)
{
    // Rank 2 with dress 4 makes the jail button usable at first; otherwise finding it disabled at
    // the end would prove nothing.
    host.staffRank = 2;
    host.specialDress = 4;
    ShowOther();
    ASSERT_TRUE(box->Button(FXAvatarInfoBox::ID_JAIL)->isEnabled());
    host.others.erase(kOther);
    box->show();
    // With the avatar gone from the host no second request is made, and the labels keep the values
    // of the first answer.
    EXPECT_EQ(h.Received(10037).size(), 1u);
    EXPECT_EQ(box->LevelLabel()->getText(), "25");
    for (FXuint id : {FXAvatarInfoBox::ID_FRIEND, FXAvatarInfoBox::ID_PARTY_INVITE, FXAvatarInfoBox::ID_JAIL})
        EXPECT_FALSE(box->Button(id)->isEnabled()) << id;
    // The result of the click is not checked, because the button is disabled; what counts is that
    // no invitation goes out.
    h.Click(box, FXAvatarInfoBox::ID_PARTY_INVITE);
    h.Pump();
    EXPECT_TRUE(h.Received(10283).empty());
}

// Drawn by the software renderer: one star of three, the experience bar at 42.5 %, and
// the fourth flower's full bar (the largest count sets the scale).
class ProfileFrameTest : public SocialTest {
protected:
    ProfileFrameTest() : SocialTest(true) {}
};

TEST_F(ProfileFrameTest, AnotherAvatarsProfileLooksAsReviewed)
{
    auto* party = new FXPartyDialogBox(&h.App(), host, FXDialogSkin{});
    auto* box = new FXAvatarInfoBox(&h.App(), host, FXDialogSkin{});
    box->SetPartyDialog(party);
    h.App().create();
    host.others[kOther] = SocialAvatar{kOther, false, "friend", "Friendly", 0, 0};
    // This rank and dress put the working jail button into the picture, so the reference image
    // covers it too.
    host.staffRank = 2;
    host.specialDress = 4;
    box->SetShownAvatar(kOther, false);
    box->show();
    // 60 pixels of 2-pixel bar icons for the largest count (100000); 300 of it is less
    // than one icon.
    EXPECT_EQ(box->BarLengths(), (std::array<int, 4>{0, 0, 0, 30}));
    EXPECT_EQ(box->Stars(), 1);
    // Only the box's own rectangle is taken, so the reference does not depend on what surrounds
    // it.
    const rhmtest::RgbImage frame = h.Frame(box->getX(), box->getY(), box->getWidth(), box->getHeight());
    EXPECT_TRUE(rhmtest::MatchesReference(frame, std::filesystem::path(RHM_SOCIAL_GOLDEN) / "profile_box.png"));
    delete box;
    delete party;
}

// Over the world's frame (the back buffer copied over the primary every frame, the
// toolkit drawn on top) the box, with the program's skin pictures, reaches the presenter
// as the renderer drew it whenever it opens, moves or shows another page, and its place
// is the world's again once it closes: the presenter is handed every pixel that changed.
TEST_F(ProfileFrameTest, TheBoxReachesThePresenterOverTheWorldsFrame)
{
    FXDialogSkin skin{LoadWidgetPicture("new_ava_header"), LoadWidgetPicture("new_ava_minititle")};
    skin.close = LoadWidgetPicture("steel_xi");
    skin.closePressed = LoadWidgetPicture("steel_xi_");
    auto* box = new FXAvatarInfoBox(&h.App(), host, skin);
    h.App().create();
    host.others[kOther] = SocialAvatar{kOther, false, "friend", "Friendly", 0, 0};
    host.profile = ProfileValues{};
    host.profile->level = 7;
    // A world no part of which looks like another: a place the copy missed shows.
    auto* back = const_cast<unsigned short*>(tarvofl::testing::BackColour());
    // Neighbouring pixels differ by 13 and the value wraps at 16 bits: pixel 0 is 5, pixel 1 is
    // 18, and pixel 5041 would be 65538 and becomes 2. As 13 is odd, no value returns within 65536
    // pixels, about 82 rows.
    for (int i = 0; i < 800 * 600; ++i) back[i] = static_cast<std::uint16_t>(i * 13 + 5);
    const rhmtest::RgbImage world = rhmtest::FromRgb565(back, 800, 0, 0, 800, 600);
    auto& presenter = rhmtest::FramePresenter();
    // The presenter is fetched by reference and may have counted changes before, so the end of the
    // test compares with this number and not with zero.
    const std::uint32_t unflagged = presenter.UnflaggedChanges();
    // Before the box is shown the presented frame must be the bare world.
    EXPECT_EQ(h.PresentOverBackBuffer().rgb, world.rgb);
    // The order matters, since each step starts from what the one before left. The step without a
    // change checks that the box survives the world being copied again, and the move that its old
    // place is given back.
    const struct {
        const char* what;
        std::function<void()> change;
        bool shown;
    } steps[] = {
        {"the box opens",
         [&] {
             box->SetShownAvatar(kOther, false);
             box->show();
         },
         true},
        {"nothing changes", [] {}, true},
        {"the box moves", [&] { box->move(box->getX() + 37, box->getY() + 23); }, true},
        {"the own profile's page", [&] { box->SetShownAvatar(Me(), true); }, true},
        {"the box closes", [&] { box->hide(); }, false},
        {"the box opens again", [&] { box->show(); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const rhmtest::RgbImage presented = h.PresentOverBackBuffer();
        // The presenter's picture must match the display pixel for pixel; a changed area it was
        // not told of would still hold the older frame.
        EXPECT_EQ(presented.rgb, rhmtest::FromRgb565(tarvofl::testing::DisplayPixels(), 800, 0, 0, 800, 600).rgb);
        // The rectangle is read after the step, so it follows the box when it moves.
        const rhmtest::RgbImage area =
            rhmtest::FromRgb565(back, 800, box->getX(), box->getY(), box->getWidth(), box->getHeight());
        const rhmtest::RgbImage boxArea = rhmtest::FromRgb565(tarvofl::testing::DisplayPixels(), 800, box->getX(),
                                                              box->getY(), box->getWidth(), box->getHeight());
        // Without this check the comparison above would also pass if the box were missing from
        // both pictures. After closing, the whole screen must equal the world, not just the box's
        // place.
        if (step.shown) EXPECT_NE(boxArea.rgb, area.rgb);
        else EXPECT_EQ(presented.rgb, world.rgb);
    }
    EXPECT_EQ(presenter.UnflaggedChanges(), unflagged);
    delete box;
}

// Each flower row's bar stands between the flower's name and its count, and the
// name's label holds the whole name in the drawn font.
TEST_F(ProfileFrameTest, FlowerBarsStandBesideTheNames)
{
    auto* box = new FXAvatarInfoBox(&h.App(), host, FXDialogSkin{});
    h.App().create();
    host.others[kOther] = SocialAvatar{kOther, false, "friend", "Friendly", 0, 0};
    box->SetShownAvatar(kOther, false);
    box->show();
    const std::array<int, 4>& bars = box->BarLengths();
    // With an empty bar in the last row the check of the bars' ends would say little, as every bar
    // would end where it starts.
    ASSERT_GT(bars[3], 0);
    for (int k = 0; k < 4; ++k) {
        const FXLabel* name = box->FlowerNameLabel(k);
        const FXLabel* count = box->FlowerCountLabel(k);
        // The lengths count icons, not pixels: a full bar of 30 ends 60 pixels after kBarX, and an
        // empty one ends at kBarX itself.
        const FXint barEnd = FXAvatarInfoBox::kBarX + bars[static_cast<size_t>(k)] * 2; // 2-pixel bar icons
        EXPECT_LE(name->getX() + name->getWidth(), FXAvatarInfoBox::kBarX) << "row " << k;
        EXPECT_LE(barEnd, count->getX()) << "row " << k;
        EXPECT_LE(name->getFont()->getTextWidth(name->getText()), name->getWidth()) << name->getText();
    }
    delete box;
}

// Measured in the drawn font: the level title's label is as wide as it is, and the
// installation's titles fit it at every level and staff rank.
TEST_F(ProfileFrameTest, EveryLevelTitleFitsItsLabel)
{
    auto* box = new FXAvatarInfoBox(&h.App(), host, FXDialogSkin{});
    h.App().create();
    // Levels that share a title would repeat the same measurement; the set keeps each distinct
    // title once out of the 3 * 101 = 303 combinations.
    std::set<std::string> titles;
    for (int rank : {0, 1, 2})
        for (int level = 0; level <= 100; ++level) {
            // GetLevelTitle writes into its last argument, and a fresh string for each call keeps
            // the previous title from being counted again.
            std::string title;
            GetLevelTitle(level, rank, title);
            titles.insert(title);
        }
    // The box is never shown in this test; the label's width and font are read after create()
    // alone.
    FXLabel* label = box->TitleLabel();
    for (const std::string& title : titles)
        EXPECT_LE(label->getFont()->getTextWidth(title), label->getWidth()) << '"' << title << '"';
    delete box;
}

} // namespace
} // namespace socialtest
