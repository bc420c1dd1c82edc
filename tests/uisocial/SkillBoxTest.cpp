// The skill box on the harness: the two cool-downs on the game clock, each refusal,
// the server's answers and uses, the chat line, and the switch skill.
#include <cstdint>
#include <cstdlib>

#include "SocialFixture.h"
#include "SocialState.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "platform/input/InputEvent.h"
#include "social/FXSkillBox.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXToolTip.h"
#include "widgets/FXButtonExEnableDND.h"

namespace socialtest {
namespace {

class SkillBoxTest : public SocialTest {
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        if (HasFatalFailure()) return;
        StartFriend();
        if (HasFatalFailure()) return;
        box = new FXSkillBox(&h.App(), host, FXDialogSkin{});
        h.App().create();
        for (int k = 0; k < FXSkillBox::kSkills; ++k) box->SetSkill(k, k == 1 ? 3 : k == 2 ? 2 : k == 9 ? 1 : 0);
        box->show();
        target = host.others[Friend()];
    }
    void TearDown() override
    {
        delete box;
        SocialTest::TearDown();
    }
    // Gives the skill at a time; the box's text, "" when none came.
    std::string Give(int index, float at)
    {
        DeleteAllMessageBoxes();
        host.now = at;
        box->UseSkill(&target, true, index);
        return NewestBoxText();
    }
    size_t Uses() { return h.Received(10303).size(); }
    // A click on the box's button, the notice of the click before closed first, as a
    // player must.
    void Press(FXuint id)
    {
        DeleteAllMessageBoxes();
        EXPECT_TRUE(h.Click(box, id)) << "no button " << id << " to click";
        h.Pump();
    }

    FXSkillBox* box = nullptr;
    SocialAvatar target;
};

TEST_F(SkillBoxTest, CoolDownsOnTheGameClock)
{
    // The first use ever is not held back; a second within ten seconds is, without a call.
    EXPECT_EQ(Give(1, 1000), "");
    EXPECT_EQ(Uses(), 1u);
    EXPECT_EQ(Give(1, 1009), GetUiString(1396));
    EXPECT_EQ(Uses(), 1u);
    EXPECT_EQ(Give(2, 1010), "");
    EXPECT_EQ(Uses(), 2u);
    // A skill above 8 blocks those for 150 s, the others for 10 s only.
    EXPECT_EQ(Give(9, 1020), "");
    EXPECT_EQ(Give(1, 1031), "");
    EXPECT_EQ(Give(9, 1169), GetUiString(1396));
    EXPECT_EQ(Uses(), 4u);
    // The server counted the uses: none of skill 9 is left.
    EXPECT_EQ(Give(9, 1171), GetUiString(1374));
    EXPECT_EQ(Uses(), 5u);
    EXPECT_TRUE(box->GiveButton()->isEnabled());
    EXPECT_EQ(host.log, (std::vector<std::string>{"sound 87", "sound 87", "sound 87", "sound 87"}));
}

TEST_F(SkillBoxTest, RefusalsBeforeAnyCall)
{
    host.selected.reset();
    Press(FXSkillBox::ID_GIVE);
    EXPECT_EQ(NewestBoxText(), GetUiString(1394)); // no skill chosen
    Press(FXSkillBox::ID_SKILL0 + 1);
    EXPECT_EQ(box->SelectedSkill(), 1);
    Press(FXSkillBox::ID_GIVE);
    EXPECT_EQ(NewestBoxText(), GetUiString(1395)); // nothing selected
    host.selected = target;
    host.selectedIsAvatar = false; // a piece of furniture
    Press(FXSkillBox::ID_GIVE);
    EXPECT_EQ(NewestBoxText(), GetUiString(1395));
    EXPECT_EQ(Give(3, 100), GetUiString(1374)); // no uses
    EXPECT_EQ(Give(12, 100), GetUiString(1394));
    EXPECT_EQ(Uses(), 0u);
    EXPECT_TRUE(box->GiveButton()->isEnabled());
}

TEST_F(SkillBoxTest, TheServersRefusalsByResult)
{
    for (auto [result, text] : {std::pair{5, 1375}, {6, 1373}, {8, 1371}, {9, 1372}, {12, 1396}, {77, 1376}}) {
        CSSPacket reply(CSSPacket::modeStore);
        reply << int{0} << DWORD(result);
        h.Server().AddFirstRule(OneRule(10303, gameserver::Answer::Bytes,
                                        std::vector<BYTE>(reply.GetBuffer(), reply.GetBuffer() + reply.GetSize())));
        EXPECT_EQ(Give(1, 5000.0f + static_cast<float>(result) * 100), GetUiString(text)) << result;
    }
}

TEST_F(SkillBoxTest, AGivenSkillTellsTheCountAndTheUsesFollowTheServer)
{
    EXPECT_EQ(Give(1, 100), "");
    // The server answers the uses left (2) and replicates them.
    EXPECT_EQ(host.history, (std::vector<std::string>{FormatUiStringOrValues(1040, {2})}));
    const auto call = h.Received(10303).at(0);
    EXPECT_EQ(call.args.at(1), "16"); // skill 1's bit
    EXPECT_EQ(gameserver::SkillUsesOf(h.Server().State(), "player").at(1), 2);
}

TEST_F(SkillBoxTest, TheSwitchSkillHasNoCoolDownAndLocks)
{
    ASSERT_TRUE(box->SkillButton(0)->isEnabled());
    Press(FXSkillBox::ID_SKILL0);
    EXPECT_EQ(box->SwitchState(), 1);
    ASSERT_TRUE(h.PumpUntil([&] { return Uses() == 1; }));
    EXPECT_EQ(h.Received(10303)[0].args.at(1), "8");
    Press(FXSkillBox::ID_SKILL0);
    EXPECT_EQ(box->SwitchState(), 0);
    // It started no cool-down.
    EXPECT_EQ(Give(1, 100), "");
    box->SetSwitchState(2);
    Press(FXSkillBox::ID_SKILL0);
    EXPECT_EQ(box->SwitchState(), 2);
    EXPECT_EQ(Uses(), 3u);
}

TEST_F(SkillBoxTest, SkillsWithoutUsesAreOffAndShowNoCount)
{
    for (int k = 1; k < FXSkillBox::kSkills; ++k)
        EXPECT_EQ(box->SkillButton(k)->isEnabled(), k == 1 || k == 2 || k == 9) << k;
    std::vector<std::string> counts;
    for (const std::string& l : h.Drawn(box))
        if (l.rfind("text(", 0) == 0 && l.find("Skills") == std::string::npos) counts.push_back(l);
    // Each count one pixel right of its box's corner (x 13 or 55, y 30 + 39 a row,
    // under the 23-pixel title band), its digits standing two pixels above the box's
    // foot, after every face.
    const FXint ascent = h.App().getNormalFont()->getFontAscent();
    const auto at = [ascent](int x, int boxTop, const char* digits) {
        return "text(" + std::to_string(x) + "," + std::to_string(boxTop + 11 - 2 - ascent) + "," + digits + ")";
    };
    EXPECT_EQ(counts, (std::vector<std::string>{at(56, 53, " 3"), at(14, 92, " 2"), at(56, 209, " 1")}));
}

TEST_F(SkillBoxTest, ThePointerRestingOnASkillNamesIt)
{
    // The faces are pictures without words: each skill's name comes up where the
    // pointer rests, on a skill without uses (disabled) as on the others.
    auto* tip = new FXToolTip(&h.App());
    tip->create();
    h.App().setToolTip(tip);
    for (int k = 0; k < FXSkillBox::kSkills; ++k) {
        SCOPED_TRACE(k);
        const FXWindow* button = box->SkillButton(k);
        platform::input::InputEvent rest;
        rest.type = platform::input::EventType::Motion;
        rest.x = button->getRootX() + button->getWidth() / 2;
        rest.y = button->getRootY() + button->getHeight() / 2;
        ASSERT_EQ(h.App().getWindowAt(rest.x, rest.y), button);
        h.App().EventProc(rest);
        h.Pump(1, h.App().getTipDelay());
        EXPECT_TRUE(tip->shown());
        EXPECT_EQ(tip->getText(), GetUiString(1382 + k));
    }
}

// Drawn by the software renderer: every count's digits are white inside its box, where
// neither its own face nor the next row's covers them.
class SkillFrameTest : public SocialTest {
protected:
    SkillFrameTest() : SocialTest(true) {}
};

TEST_F(SkillFrameTest, TheCountsShowInsideTheirBoxes)
{
    auto* box = new FXSkillBox(&h.App(), host, FXDialogSkin{});
    h.App().create();
    const int uses[FXSkillBox::kSkills] = {0, 3, 2, 0, 0, 0, 0, 0, 0, 1, 0, 12};
    for (int k = 0; k < FXSkillBox::kSkills; ++k) box->SetSkill(k, uses[k]);
    box->show();
    const rhmtest::RgbImage frame = h.Frame(box->getX(), box->getY(), box->getWidth(), box->getHeight());
    const auto white = [&frame](int x, int y) {
        const std::uint8_t* p = frame.At(x, y);
        return p[0] > 0xe0 && p[1] > 0xe0 && p[2] > 0xe0;
    };
    // The sample's count box is navy (0x203060); the faces' own pictures may be white.
    const auto navy = [&frame](int x, int y) {
        const std::uint8_t* p = frame.At(x, y);
        return std::abs(p[0] - 0x20) <= 8 && std::abs(p[1] - 0x30) <= 4 && std::abs(p[2] - 0x60) <= 8;
    };
    for (int k = 0; k < FXSkillBox::kSkills; ++k) {
        // The count box: 16 x 11 at x 13 or 55, y 30 + 39 a row under the title band.
        const int bx = k % 2 == 0 ? 13 : 55, by = 23 + (k / 2) * 39 + 30;
        int digits = 0, boxCells = 0, below = 0;
        for (int y = by; y < by + 11; ++y)
            for (int x = bx; x < bx + 16; ++x) {
                digits += white(x, y) ? 1 : 0;
                boxCells += navy(x, y) ? 1 : 0;
            }
        if (uses[k] == 0) {
            EXPECT_EQ(boxCells, 0) << "skill " << k << " has no uses and shows a count box";
            continue;
        }
        EXPECT_GT(boxCells, 40) << "skill " << k;
        EXPECT_GT(digits, 4) << "skill " << k;
        // Nothing of the digits in the gap under the box, where the next row begins.
        for (int y = by + 11; y < by + 14; ++y)
            for (int x = bx; x < bx + 16; ++x) below += white(x, y) ? 1 : 0;
        EXPECT_EQ(below, 0) << "skill " << k << ": the digits run out of their box";
    }
    EXPECT_TRUE(rhmtest::MatchesReference(frame, std::filesystem::path(RHM_SOCIAL_GOLDEN) / "skill_box.png"));
    delete box;
}

} // namespace
} // namespace socialtest
