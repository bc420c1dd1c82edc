// Other players: steering toward the reported position, turning, the actions they
// show, their public signs, arrival notices, names and dress, and the fishing record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "GamePassFixture.h"
#include "InstalledSeam.h"
#include "RecordingFishingHost.h"
#include "TemplateTable.h"
#include "objects/FishingItems.h"

namespace {

using namespace passtest;

// Feeds casts, the state reported for each player, to remote characters and checks what becomes of
// it. A test fills a cast, Pass creates the character for it, and ApplyPlayerState then brings the
// cast's place, heading, action, sign and held rod onto that character. Placed does the first two
// steps and keeps the cast in the fixture, so a test can change it and apply it again. Fishing
// state travels in the cast's havings as a list of longs, which is checked first as plain data and
// then replayed on a rod.
float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

class OtherPlayers : public GamePassTest {
protected:
    // A character for owner 5 at (1000, -1000) and its cast at p.
    CYRemoteCharacter& Placed(Vec3 p, Vec3 v = {}, float az = 0)
    {
        // The character is made at the fixed place first and only then does the cast report p, so
        // the gap between them is still open when the test applies the state.
        in_stage_client::PlayerCast& c = Cast(5, {1000, -1000, 0}, az);
        cast = &c;
        Pass();
        const C3DVector pos{p.x, p.y, p.z}, vel{v.x, v.y, v.z};
        c.Position().SetByRemote(&pos, &vel);
        return *Character(5);
    }
    // Every character and cast gone.
    void Forget()
    {
        // The map holds plain pointers, so the characters are deleted before it is emptied.
        for (auto& [owner, c] : g_playerCharacters) delete c;
        g_playerCharacters.clear();
        players.casts.clear();
        casts.clear();
    }
    // Set by Placed alone. Forget does not reset it, so after Forget it must not be used until
    // Placed has run again.
    in_stage_client::PlayerCast* cast = nullptr;
};

TEST_F(OtherPlayers, SteeringBandsByDistance)
{
    struct Case {
        const char* what;
        float distance;
        bool active;
        bool snaps;
        float speed; // of the steering velocity when it does not snap
    };
    // The distances fall on either side of the limits: 600 jumps, 20 glides, 5 is close enough to
    // be put in place, and 100 would be a gap to close but for the inactive window.
    const Case cases[] = {
        {"far: jumps there", 600, true, true, 0},
        {"near: glides at 100", 20, true, false, 100},
        {"within 10: stands there", 5, true, true, 0},
        {"inactive window: always placed", 100, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        // Placed runs a pass of its own, so the window is active for it and takes the case's state
        // only for the call under test.
        g_gameWindow.gameActive = true;
        CYRemoteCharacter& ch = Placed({1000 + c.distance, -1000, 0});
        g_gameWindow.gameActive = c.active;
        ApplyPlayerState(ch, *cast);
        if (c.snaps) {
            EXPECT_FLOAT_EQ(ch.position.x, 1000 + c.distance);
        } else {
            // Steering only sets a velocity; the position waits for the character's own update.
            EXPECT_FLOAT_EQ(ch.position.x, 1000);
            EXPECT_NEAR(Length(ch.slideVelocity), c.speed, 1e-3);
            EXPECT_GT(ch.slideVelocity.x, 0);
        }
    }
    // The window is a global, so it is put back for the tests that follow.
    g_gameWindow.gameActive = true;
}

TEST_F(OtherPlayers, HeadingsTurnAtMostTheBodysRate)
{
    for (LONG sex : {0, 2}) {
        SCOPED_TRACE(sex);
        Forget();
        in_stage_client::PlayerCast& c = Cast(5, {1000, -1000, 0}, 0);
        // Must be set before the pass, because the character's body is chosen when it is created.
        c.m_avatarSex.value = sex;
        Pass();
        CYRemoteCharacter& ch = *Character(5);
        c.m_az.value = 0.15f; // below 0.2: taken at once
        ApplyPlayerState(ch, c);
        EXPECT_FLOAT_EQ(ch.azimuth, 0.15f);
        EXPECT_EQ(ch.turnRate, 0);
        // From 0.15 to 2.5 is 2.35 rad, too far for one step, so the rate is held at the body's
        // limit.
        c.m_az.value = 2.5f;
        ApplyPlayerState(ch, c);
        EXPECT_FLOAT_EQ(ch.turnRate, sex == 2 ? 2.268f : 2.3726f);
        // From 0.15, -2.0 lies 2.15 rad the other way, less than half a turn, so the rate becomes
        // negative.
        c.m_az.value = -2.0f;
        ApplyPlayerState(ch, c);
        EXPECT_FLOAT_EQ(ch.turnRate, sex == 2 ? -2.268f : -2.3726f);
    }
}

TEST_F(OtherPlayers, StandingWhileMovingShowsWalking)
{
    ActionTableScope filled;
    filled.FillAll();
    CYRemoteCharacter& ch = Placed({1020, -1000, 0});
    // The cast says standing, but a gap of 20 makes the character glide, and a gliding figure must
    // be seen to walk.
    cast->m_actionIndex.value = 0;
    ApplyPlayerState(ch, *cast);
    EXPECT_EQ(ch.currentAction, 1); // gliding at 100
    // With character and cast at one place there is nothing left to close, and the reported action
    // shows as it is.
    ch.position = ch.idealPosition;
    const C3DVector here{ch.position.x, ch.position.y, 0}, still{};
    cast->Position().SetByRemote(&here, &still);
    ApplyPlayerState(ch, *cast);
    EXPECT_EQ(ch.currentAction, 0);
}

TEST_F(OtherPlayers, NoPublicInfoRemovesTheSignBalloonButKeepsChat)
{
    CYRemoteCharacter& ch = Placed({1000, -1000, 0});
    cast->m_pubInform.value = CString("selling hats");
    ApplyPlayerState(ch, *cast);
    CYChatBalloonItemObject* sign = ChatBalloonOf(&ch);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->kind, 0);
    ApplyPlayerState(ch, *cast);
    EXPECT_EQ(ChatBalloonOf(&ch), sign); // the same text (any case) is left alone
    // Comparing the pointer shows that the balloon was kept, not replaced by one with equal text.
    cast->m_pubInform.value = CString("SELLING HATS");
    ApplyPlayerState(ch, *cast);
    EXPECT_EQ(ChatBalloonOf(&ch), sign);
    cast->m_pubInform.value = CString("No PublicInfo");
    ApplyPlayerState(ch, *cast);
    EXPECT_EQ(ChatBalloonOf(&ch), nullptr);

    // The cast still carries the text that removes signs, so applying it again shows that only a
    // balloon of kind 0 goes.
    CreateChatBalloon(1, &ch, "hello");
    ApplyPlayerState(ch, *cast);
    ASSERT_NE(ChatBalloonOf(&ch), nullptr);
    EXPECT_EQ(ChatBalloonOf(&ch)->kind, 1);
}

TEST_F(OtherPlayers, OneArrivalNoticeEachInRooms)
{
    chars.world = 10001;
    Own();
    Cast(5, {1100, -1000, 0});
    Cast(6, {1200, -1000, 0});
    Pass();
    // The second pass must add nothing: three casts, the user's own among them, give two notices.
    Pass();
    EXPECT_EQ(scene.notices.size(), 2u);
    chars.world = 5; // outdoors: none
    Cast(7, {1300, -1000, 0});
    Pass();
    EXPECT_EQ(scene.notices.size(), 2u);
}

TEST_F(OtherPlayers, NamesAreCutWholeAndShortDressListsReadAsNone)
{
    in_stage_client::PlayerCast& c = Cast(5, {1100, -1000, 0});
    // 48 plain bytes, then a two-byte character that would end past 49.
    std::string name(48, 'a');
    // The pair would take bytes 49 and 50. A cut at 49 would leave half a character, so both bytes
    // go and 48 remain.
    name += "\xB0\xA1";
    c.m_name.value = CString(name.c_str());
    c.m_nickName.value = CString((std::string(60, 'n')).c_str());
    // Fewer entries than dress slots: the list is ignored as a whole, not read for its first three
    // slots.
    c.m_wearingItemTypes.value = {0, 0, 0};
    c.m_skinType.value = 7;
    Pass();
    CYRemoteCharacter& ch = *Character(5);
    EXPECT_EQ(std::strlen(ch.labelText), 48u);
    EXPECT_EQ(std::strlen(ch.LabelName()), 49u);
    EXPECT_EQ(ch.skinType, 0);
    for (LONG slot = 0; slot < kDressSlotCount; ++slot) EXPECT_EQ(ch.DressAt(slot), nullptr);
}

TEST_F(OtherPlayers, TheFishingRecordIsSeventeenLongs)
{
    float x = 12.5f, y = -3.25f, z = 100;
    LONG bx, by, bz;
    // Coordinates travel as the bits of a float inside a long, so they are copied and not
    // converted.
    std::memcpy(&bx, &x, 4);
    std::memcpy(&by, &y, 4);
    std::memcpy(&bz, &z, 4);
    // Written by hand: marker, rod, fish, x, 0, 0, 0, y, 0, 0, 0, z, 0, 0, 0, states.
    const std::vector<LONG> bytes{0, 7, -1, bx, 0, 0, 0, by, 0, 0, 0, bz, 0, 0, 0, 0x1FF, 2};
    const FishingStateRecord r = DecodeFishingState(bytes);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.rodIndex, 7);
    EXPECT_EQ(r.fishIndex, -1);
    EXPECT_FLOAT_EQ(r.castPoint.x, 12.5f);
    EXPECT_FLOAT_EQ(r.castPoint.y, -3.25f);
    EXPECT_FLOAT_EQ(r.castPoint.z, 100);
    // Only the low byte of the state is kept, so 0x1FF reads as 0xFF.
    EXPECT_EQ(r.state1, 0xFF);
    EXPECT_EQ(r.state2, 2);
    FishingStateRecord back = r;
    back.state1 = 0xFF;
    std::vector<LONG> expected = bytes;
    // The dropped high bit cannot come back, so the list encoded again differs from the first in
    // this one entry.
    expected[15] = 0xFF;
    EXPECT_EQ(EncodeFishingState(back), expected);
    EXPECT_EQ(EncodeFishingState(FishingStateRecord{}), std::vector<LONG>{-1});
    // Refused are the lone -1 that stands for no record, lists one long too short or too long, and
    // the right length with a marker other than 0.
    for (const std::vector<LONG>& bad : {std::vector<LONG>{-1}, std::vector<LONG>(16, 0), std::vector<LONG>(18, 0),
                                         std::vector<LONG>{1, 7, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}})
        EXPECT_FALSE(DecodeFishingState(bad).valid);

    // A rod index outside the id's half or without a template: no rod, no exception.
    ActionTableScope filled;
    filled.FillAll();
    CYRemoteCharacter& ch = Placed({1000, -1000, 0});
    // 70000 does not fit in 16 bits, -5 is negative, and 4321 fits but has no template.
    for (LONG rod : {70000L, -5L, 4321L}) {
        std::vector<LONG> h(17, 0);
        h[1] = rod;
        h[2] = -1;
        cast->m_havings.value = h;
        cast->m_actionIndex.value = 54;
        // Put back so that each rod index meets the character entering action 54 anew.
        ch.currentAction = 0;
        EXPECT_NO_THROW(ApplyPlayerState(ch, *cast));
        EXPECT_EQ(ch.heldItem, nullptr);
    }
}

// Each fishing action of the record is replayed through the angler's own steps: the
// character enters the action (the cast, the wait, the pull), and the rod shows its
// form, float and stages.
TEST_F(OtherPlayers, TheRecordReplaysTheAnglersStepsWithTheRod)
{
    ActionTableScope filled;
    filled.FillAll();
    auto* rodTemplate = new CYFishRodItemObject("Rod", 3, 4, nullptr);
    // The class goes in the high half and the index in the low half; index 2 is what the records
    // below name as their rod.
    rodTemplate->id = (CLASS_FISHROD << 16) | 2;
    TemplateTable templates({rodTemplate});
    // Other players' fishing sounds go through the fishing host.
    RecordingFishingHost fishing;
    const rhmtest::InstalledSeam<IFishingHost> installed(&SetFishingHost, &fishing);
    CYRemoteCharacter& ch = Placed({1000, -1000, 0});
    // The cases run in order on one character, and the rod carries over from each to the next. The
    // float shows only in actions 55 and 56, and mesh 3 only in 53.
    struct Case {
        LONG action;
        BYTE stage, ripple;
        bool floatShown;
        LONG mesh;
    } cases[] = {
        {53, 1, 0, false, 3}, {54, 0, 0, false, 4}, {55, 2, 1, true, 4}, {56, 3, 2, true, 4}, {57, 4, 0, false, 4}};
    for (const Case& c : cases) {
        FishingStateRecord r;
        r.valid = true;
        r.rodIndex = 2;
        r.castPoint = {1100, -1050, 3};
        r.state1 = c.stage;
        r.state2 = c.ripple;
        cast->m_havings.value = EncodeFishingState(r);
        cast->m_actionIndex.value = c.action;
        ApplyPlayerState(ch, *cast);
        // Asserted, since the lines below read through the pointer.
        ASSERT_NE(ch.heldItem, nullptr) << c.action;
        EXPECT_EQ(ch.currentAction, c.action) << "the character replays the action itself";
        auto* rod = static_cast<CYFishRodItemObject*>(ch.heldItem);
        EXPECT_EQ(rod->rodStage, c.stage) << c.action;
        EXPECT_EQ(rod->rippleState, c.ripple) << c.action;
        EXPECT_EQ(rod->FloatShown(), c.floatShown) << c.action;
        EXPECT_EQ(rod->ShownMeshSlot(), c.mesh) << c.action;
        EXPECT_FLOAT_EQ(rod->castPoint.x, 1100) << c.action;
    }
    // Deleted while the template table and the fishing host are still in place, and cleared so
    // that no dead pointer stays in the character.
    delete ch.heldItem;
    ch.heldItem = nullptr;
}

TEST_F(OtherPlayers, StaffNames)
{
    // Each known name gives its own flag bit; an unknown name and null give 0. The refused helper
    // name differs from the accepted one in both case and number.
    EXPECT_EQ(StaffFlagsByName("QVMaster"), 0x2000000u);
    EXPECT_EQ(StaffFlagsByName("Helper27"), 0x800000u);
    EXPECT_EQ(StaffFlagsByName("helper3"), 0u);
    EXPECT_EQ(StaffFlagsByName(nullptr), 0u);
}

} // namespace
