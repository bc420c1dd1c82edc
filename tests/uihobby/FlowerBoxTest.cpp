// The flower box with a recording host: notices, gives to vases and avatars, the
// half-second between gives, the counts and the box's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "hobby/FlowerBox.h"
#include "tarvofox/FXLabel.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

using Words = std::vector<std::string>;

// Clicks the flower box as a player would and checks what it asks of its host and which message
// box it opens. A test first sets the host's selected target, answer, delivery and clock, then
// Give chooses a slot and presses the give button. Calls with an outward effect land in the host's
// log in order, while queries for the target, the time and a flower's template leave no trace
// there, so an empty log means nothing was sent. LastText reads the notice that resulted.
class RecordingFlowerHost : public IFlowerBoxHost {
public:
    bool SelectedTarget(FlowerTarget& t) override
    {
        if (!selected) return false;
        t = *selected;
        return true;
    }
    // The answer and the delivery are separate: result is filled in even when delivered is false,
    // so a test can tell a refusal (delivered, answer not 0) from a call that never got through.
    bool CallMoveFlowerToVase(LONG kind, DWORD vase, DWORD& result) override
    {
        log.push_back("vase " + std::to_string(kind) + " " + std::to_string(vase));
        result = answer;
        return delivered;
    }
    bool CallSendFlowerToTarget(const std::string& user, LONG kind, DWORD& result) override
    {
        log.push_back("send " + user + " " + std::to_string(kind));
        result = answer;
        return delivered;
    }
    void PutFlowerIntoVase(void*, int slot) override { log.push_back("put " + std::to_string(slot)); }
    float TickSeconds() const override { return now; }
    void PlaySound(LONG id) override { log.push_back("sound " + std::to_string(id)); }
    void ShowErrorBox(const std::string& text) override { log.push_back("error box " + text); }
    void FlowerTemplate(int slot, std::string& name, LONG& field) override
    {
        name = "Rose" + std::to_string(slot);
        field = 7;
    }

    Words log;
    // Null means that nothing is selected.
    std::unique_ptr<FlowerTarget> selected;
    DWORD answer = 0;
    bool delivered = true;
    float now = 10.0f;
};

class FlowerBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        box = new FXFlowerBox(&h.App(), host, FXDialogSkin{});
        h.App().create();
    }
    // The box goes by hand here, while the harness and host it was built with still exist; those
    // members are destroyed only after TearDown. If SetUp failed early, box is still null and the
    // delete does nothing.
    void TearDown() override
    {
        DeleteAllMessageBoxes();
        ResetMessageBoxPictures();
        delete box;
    }
    // Only the type differs between tests: 30 is taken as a vase, 1 as an avatar, and 12 fits
    // neither.
    static FlowerTarget Target(LONG type)
    {
        FlowerTarget t;
        t.type = type;
        t.objectId = 0x9001;
        t.userId = "bob";
        t.displayName = "Bob";
        return t;
    }
    // With no box open this gives an empty string, so a missing notice shows up as a failed
    // comparison and not as a crash on front().
    std::string LastText() const
    {
        const auto boxes = OpenMessageBoxes();
        return boxes.empty() ? std::string() : boxes.front()->GetText();
    }
    // Clicks the flower's slot and the give button, the notice of the give before
    // closed first, as a player must.
    void Give(int slot)
    {
        // Only a hidden box is shown, because show also turns a disabled give button on again and
        // would hide the state a test wants to see.
        if (!box->shown()) box->show();
        DeleteAllMessageBoxes();
        EXPECT_TRUE(h.Click(box, FXFlowerBox::ID_FLOWER0 + slot)) << "slot " << slot;
        EXPECT_TRUE(h.Click(box, FXFlowerBox::ID_GIVE));
        h.Pump();
    }

    dialogtest::DialogHarness h;
    RecordingFlowerHost host;
    FXFlowerBox* box = nullptr;
};

TEST_F(FlowerBoxTest, KindsAreTheNumbersZeroToSix)
{
    for (int n : {0, 3, 6}) EXPECT_EQ(FXFlowerBox::KindOfFlower(n), n);
    for (int n : {-1, 7, 100}) EXPECT_EQ(FXFlowerBox::KindOfFlower(n), -1);
}

TEST_F(FlowerBoxTest, NoticesForNoSelectionNoFitTargetAndAnEmptySlot)
{
    // Slot 1 holds two flowers, so the first two notices can only come from the target and not
    // from an empty slot.
    box->SetFlower(1, 2);
    box->show();
    ASSERT_TRUE(h.Click(box, FXFlowerBox::ID_GIVE));
    h.Pump();
    EXPECT_EQ(LastText(), GetUiString(445));
    host.selected = std::make_unique<FlowerTarget>(Target(12)); // a chair
    Give(1);
    EXPECT_EQ(LastText(), GetUiString(446));
    // The chosen slot emptied since it was chosen: nothing to give.
    host.selected = std::make_unique<FlowerTarget>(Target(30));
    // The give button is clicked directly from here on: Give would first click slot 1, and a slot
    // with count 0 is disabled.
    box->SetFlower(1, 0);
    DeleteAllMessageBoxes();
    ASSERT_TRUE(h.Click(box, FXFlowerBox::ID_GIVE));
    h.Pump();
    EXPECT_EQ(LastText(), GetUiString(447));
    EXPECT_TRUE(box->GiveButton()->isEnabled());
    EXPECT_TRUE(host.log.empty());
}

TEST_F(FlowerBoxTest, AVaseTakesTheFlowerAndAFailedMoveLeavesGiveOffUntilTheNextShow)
{
    box->show();
    box->SetFlower(2, 1);
    host.selected = std::make_unique<FlowerTarget>(Target(30));
    Give(2);
    // 36865 is the target's 0x9001 in decimal, and kind 2 is slot 2. The flower is put into the
    // vase only after the call was answered with 0.
    EXPECT_EQ(host.log, (Words{"vase 2 36865", "put 2"}));
    EXPECT_EQ(LastText(), GetUiString(449));
    EXPECT_TRUE(box->GiveButton()->isEnabled());
    // The count of 1 was set once, yet a second give still goes out: giving doesn't lower the
    // box's count, only SetFlower changes it. Answer 4 then brings the error box in place of the
    // put.
    host.answer = 4;
    host.log.clear();
    Give(2);
    ASSERT_EQ(host.log.size(), 2u);
    EXPECT_EQ(host.log[1].rfind("error box MoveFlowerToVase", 0), 0u);
    EXPECT_FALSE(box->GiveButton()->isEnabled());
    box->show();
    EXPECT_TRUE(box->GiveButton()->isEnabled());
}

TEST_F(FlowerBoxTest, GivesToAvatarsAtMostOneEachHalfSecond)
{
    box->SetFlower(0, 5);
    host.selected = std::make_unique<FlowerTarget>(Target(1));
    struct Case {
        float now;
        DWORD answer;
        bool delivered;
        bool sent;
        int text;
    };
    // The rows share one box, so their order matters. 10.4 is 0.4 after the give at 10.0 and is
    // dropped; 10.5 is exactly 0.5 after it and goes out. Had the refusal at 10.5 restarted the
    // wait, 10.6 would come only 0.1 later and be dropped; the same holds for 10.7 after the
    // failure at 10.6.
    const Case cases[] = {
        {10.0f, 0, true, true, 454}, // given
        {10.4f, 0, true, false, 0},  // too soon: nothing
        {10.5f, 2, true, true, 452}, // refused
        {10.6f, 9, true, true, 453}, // the last give counts from 10.0
        {10.7f, 0, false, true, 453},
    };
    for (const Case& c : cases) {
        host.now = c.now;
        host.answer = c.answer;
        host.delivered = c.delivered;
        host.log.clear();
        DeleteAllMessageBoxes();
        Give(0);
        if (!c.sent) {
            EXPECT_TRUE(host.log.empty()) << c.now;
            EXPECT_TRUE(box->GiveButton()->isEnabled());
            continue;
        }
        // The sound follows the send in each of these cases, also when the give is refused or not
        // delivered. The call carries the user id, bob, while the notice shows the display name,
        // Bob.
        EXPECT_EQ(host.log, (Words{"send bob 0", "sound 87"})) << c.now;
        const std::string expected =
            c.text == 452 ? std::string(GetUiString(452)) : FormatUiStringOrValues(c.text, {"Bob"});
        EXPECT_EQ(LastText(), expected) << c.now;
        // The give button waits for the box's answer.
        EXPECT_FALSE(box->GiveButton()->isEnabled());
        FXTarvoMessageBox* answerBox = OpenMessageBoxes().front();
        // Answering the box turns the give button on again, which the next row needs for its own
        // click.
        ASSERT_TRUE(h.Click(answerBox, FXTarvoMessageBox::ID_FIRST_BUTTON));
        h.Pump();
        EXPECT_TRUE(box->GiveButton()->isEnabled());
    }
}

TEST_F(FlowerBoxTest, CountsEnableTheButtonsAndShowTheirNumbers)
{
    box->SetFlower(3, 12);
    box->SetFlower(7, 1); // no such slot
    for (int k = 0; k < 4; ++k) EXPECT_EQ(box->FlowerButton(k)->isEnabled(), k == 3) << k;
    EXPECT_EQ(box->GetFlower(3), 12);
    // Slot 0 has its tip although its count was never set; the name and the 7 come from the host's
    // FlowerTemplate.
    EXPECT_EQ(box->FlowerButton(0)->getTipText(), FormatUiStringOrValues(444, {"Rose0", 7}));
    box->show();
    const Words drawn = h.Drawn(box);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "textEffect(116,121,12,0)"), drawn.end());
    box->SetFlower(3, 0);
    EXPECT_FALSE(box->FlowerButton(3)->isEnabled());
    const Words after = h.Drawn(box);
    // Matches on the start of each entry, so a zero count must draw no number at all, not even a
    // 0.
    EXPECT_EQ(
        std::count_if(after.begin(), after.end(), [](const std::string& s) { return s.rfind("textEffect", 0) == 0; }),
        0);
}

TEST_F(FlowerBoxTest, TheFirstShowStandsAtItsPlaceLaterOnesInTheMiddle)
{
    box->show();
    EXPECT_EQ(box->getX(), FXFlowerBox::kFirstX);
    EXPECT_EQ(box->getY(), FXFlowerBox::kFirstY);
    // Hiding first makes the next show a fresh one, which centres the box in an 800 by 600 window;
    // the shift halves the free space.
    box->hide();
    box->show();
    EXPECT_EQ(box->getX(), (800 - FXFlowerBox::kWidth) >> 1);
    EXPECT_EQ(box->getY(), (600 - FXFlowerBox::kHeight) >> 1);
}

} // namespace
