// The fishing panel: its pages, bait rows, hot keys, showing and hiding, its frame,
// and the fight's timing game on the host's fake frame clock.
#include <algorithm>

#include "../mainwindow/MainWindowFakes.h"
#include "FishBoxFixture.h"
#include "tarvofox/FXIcon.h"
#include "ui/FXOptionBox.h"

namespace fishtest {
namespace {

bool ShownAlone(const FXFishBox& box, int page)
{
    for (int p = 0; p < 3; ++p)
        if (box.ActionButton(p)->shown() != (p == page)) return false;
    return true;
}

int Count(const Words& drawn, const std::string& what)
{
    return static_cast<int>(std::count(drawn.begin(), drawn.end(), what));
}

// The sprite call of a picture at a place, as the recording table writes it.
std::string Sprite(const FXIcon* icon, int x, int y, int w = -1)
{
    return "sprite(" + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(w < 0 ? icon->getWidth() : w) + "," + std::to_string(icon->getHeight()) + "," +
           std::to_string(icon->getMode()) + "," + std::to_string(icon->getTexture()) + ")";
}

TEST_F(FishBoxTest, PagesShowOneActionButtonAndTheFirstSelectionShowsTheThrowButton)
{
    EXPECT_EQ(box->CurrentPage(), 0);
    EXPECT_TRUE(ShownAlone(*box, 0));
    for (int page : {2, 1, 1, 0}) {
        box->SelectPage(page);
        EXPECT_TRUE(ShownAlone(*box, page)) << page;
    }
    // The gauge is measured on its background picture.
    EXPECT_EQ(box->GaugeLength(), 138);
}

TEST_F(FishBoxTest, BaitRowsFollowTheHeldRodAndTheStarterRodRule)
{
    struct Case {
        const char* what;
        LONG rod;
        LONG level;
        int kinds; // the first kinds of the rod's list, less the missing one
    };
    const Case cases[] = {
        {"no priced rod within level 1: all 22", kStarterRod, 1, 22},
        {"level 4: the level-3 rod's 3 kinds", kStarterRod, 4, 3},
        {"level 9: the later level-5 rod's 4 kinds", kStarterRod, 9, 4},
        {"level 20: a 30-kind rod, bounded by the rod's own 22", kStarterRod, 20, 22},
    };
    for (const Case& c : cases) {
        Hold(c.rod);
        host->level = c.level;
        box->show();
        std::vector<LONG> expected;
        for (int k = 1; k <= c.kinds; ++k)
            if (k != kMissingBait) expected.push_back(Bait(k));
        EXPECT_EQ(Rows(), expected) << c.what;
        box->FXSkinDialog::hide();
    }
    // Any other rod lists its own kinds; a kind without a template adds no row.
    Hold(kOwnRod);
    host->level = 20;
    box->show();
    EXPECT_EQ(Rows(), (std::vector<LONG>{Bait(2), Bait(5)}));
}

TEST_F(FishBoxTest, TheRememberedRowComesBackUnlessTheNewListIsShorter)
{
    Hold(kStarterRod);
    host->level = 1;
    box->show();
    EXPECT_EQ(box->SelectedBait(), 0);
    box->BaitList()->setCurrentItem(3);
    box->FXSkinDialog::hide();
    box->show();
    EXPECT_EQ(box->BaitList()->getCurrentItem(), 3);
    EXPECT_EQ(box->SelectedBait(), 3);
    EXPECT_NE(std::find(host->log.begin(), host->log.end(), "ui sound 19"), host->log.end());
    box->FXSkinDialog::hide();
    Hold(kOwnRod);
    box->show();
    EXPECT_EQ(box->BaitList()->getCurrentItem(), 0);
    // Without an avatar nothing is listed.
    box->FXSkinDialog::hide();
    host->avatar = false;
    box->show();
    EXPECT_TRUE(Rows().empty());
}

TEST_F(FishBoxTest, HidingEndsFishingAndTheStepsHideThroughTheToolkitAlone)
{
    Hold(kStarterRod);
    steps->ShowFishBox(true);
    EXPECT_TRUE(box->shown());
    steps->ShowFishBox(false);
    EXPECT_FALSE(box->shown());
    EXPECT_EQ(Count(host->log, "end fishing"), 0);
    box->show();
    box->hide();
    EXPECT_EQ(Count(host->log, "end fishing"), 1);
    // The steps' other entries reach the panel.
    steps->SelectFishPage(2);
    EXPECT_TRUE(ShownAlone(*box, 2));
    steps->EnableBaitList(false);
    EXPECT_FALSE(box->BaitList()->isEnabled());
    steps->ResetFishBox();
    EXPECT_TRUE(ShownAlone(*box, 0));
}

TEST_F(FishBoxTest, TheLogButtonAndTheBanner)
{
    box->show();
    host->log.clear();
    ASSERT_TRUE(h->Click(box, FXFishBox::ID_LOG));
    // The banner answers a double click (its second click), and only in the edition
    // with advertising; a single click opens nothing.
    ASSERT_TRUE(h->DoubleClick(box, FXFishBox::ID_BANNER));
    host->language = 2;
    ASSERT_TRUE(h->Click(box, FXFishBox::ID_BANNER));
    ASSERT_EQ(host->log.size(), 1u);
    ASSERT_TRUE(h->DoubleClick(box, FXFishBox::ID_BANNER));
    ASSERT_EQ(host->log.size(), 2u);
    EXPECT_EQ(host->log[0], "show log");
    EXPECT_EQ(host->log[1].rfind("open http", 0), 0u) << host->log[1];
}

// Hot key 121 presses and 122 releases the action button of the panel's page.
class FishHotKeys : public FishBoxTest {
protected:
    struct Host : FakeHost {
        FXWindow* fish = nullptr;
        FXWindow* FishBox() override { return fish; }
    };
    void SetUp() override
    {
        FishBoxTest::SetUp();
        windowHost.fish = box;
        options = new FXOptionBox(&h->App(), "", FXDialogSkin{}, &calls, &windowHost);
        h->App().create();
    }
    void TearDown() override
    {
        delete options;
        FishBoxTest::TearDown();
    }
    void Key(FXuint hotKey)
    {
        options->handle(box, FXSEL(hotKey == 122 ? SEL_KEYRELEASE : SEL_KEYPRESS, hotKey), nullptr);
    }

    RecordingGameServices services;
    RecordingOptionCalls calls;
    Host windowHost;
    FXOptionBox* options = nullptr;
};

TEST_F(FishHotKeys, ActOnEachPage)
{
    Hold(kStarterRod);
    Key(121);
    EXPECT_TRUE(box->ThrowHeld());
    Key(122);
    EXPECT_FALSE(box->ThrowHeld());
    EXPECT_TRUE(box->ThrowReleased());

    box->SelectPage(1);
    Key(121);
    Key(121);
    EXPECT_EQ(host->log, Words{"pull out -1"}) << "one pull per press, outside a fight";
    Key(122);
    Key(121);
    EXPECT_EQ(Count(host->log, "pull out -1"), 2);

    // On the keep page the press does nothing and the release keeps the catch.
    box->SelectPage(2);
    Hook(30, 0);
    host->keep = KeepAnswer{true, 0, 1, 0};
    TakeLog();
    Key(121);
    EXPECT_NE(rod->hookedFish, nullptr);
    EXPECT_TRUE(host->log.empty());
    Key(122);
    EXPECT_EQ(rod->hookedFish, nullptr);
    EXPECT_EQ(host->log, (Words{"chat 1 fish kept.", "party", "prepare"}));
}

TEST_F(FishBoxTest, TheFrameIsDrawnInOrderUnderTheGauges)
{
    const Words drawn = Paint(0);
    const Words frame = {
        "fore(FF97CADB)",       "fill(8,25,153,187)",    "fore(FF7AA3B1)",       "line(8,25,8,211)",
        "fore(FF3B5E6A)",       "line(12,27,157,27)",    "line(12,27,12,101)",   "fore(FFBEDDE9)",
        "line(12,102,157,102)", "line(157,27,157,102)",  "fore(FF010101)",       "fill(13,28,144,61)",
        "fore(FF1F324B)",       "line(13,89,13,101)",    "line(13,89,156,89)",   "line(156,89,156,101)",
        "line(13,101,156,101)", "fore(FF4E8DA3)",        "fill(14,90,142,12)",   "fore(FF0000FF)",
        "line(81,107,87,107)",  "line(82,108,86,108)",   "line(83,109,85,109)",  "line(84,110,84,110)",
        "fore(FF3B5E6A)",       "line(13,113,13,125)",   "line(13,113,156,113)", "fore(FFBEDDE9)",
        "line(13,125,156,125)", "line(156,113,156,125)", "fore(FF010101)",       "line(14,114,14,124)",
        "line(14,114,155,114)", "line(14,124,155,124)",  "line(155,114,155,124)"};
    const auto at = std::search(drawn.begin(), drawn.end(), frame.begin(), frame.end());
    ASSERT_NE(at, drawn.end());
    const FXIcon* background = Picture("fishbox_bkground", true);
    EXPECT_EQ(*(at + static_cast<std::ptrdiff_t>(frame.size())), Sprite(background, 15, 115));
    // Idle: no timer, ten full stamina cells and the fish.
    const FXIcon* full = Picture("fishbox_hp_b", true);
    EXPECT_EQ(Count(drawn, Sprite(full, 135, 134)), 1);
    EXPECT_EQ(Count(drawn, Sprite(full, 135, 188)), 1);
    EXPECT_EQ(Count(drawn, Sprite(Picture("fishbox_fish", true), 130, 194)), 1);
    EXPECT_EQ(Count(drawn, Sprite(Picture("fishbox_timer", false), 153, 111)), 0);
}

TEST_F(FishBoxTest, TheHitWindowFollowsTheLevelAndShrinksWithEveryHit)
{
    box->show();
    struct Case {
        LONG level;
        int window;
    };
    for (const Case c : {Case{0, 41}, Case{99, 61}, Case{10, 43}}) {
        host->level = c.level;
        box->Reset();
        EXPECT_EQ(box->HitWindow(), c.window) << c.level;
    }
    host->level = 0;
    box->Reset();
    Hold(kStarterRod);
    Fight(2, 1000.0f);
    for (int expected : {32, 25, 20}) {
        box->SetTimerPosition(69);
        Pull();
        EXPECT_EQ(box->HitWindow(), expected);
    }
    EXPECT_EQ(Count(host->log, "sound 91"), 3);
}

TEST_F(FishBoxTest, BothWindowBoundsAreHitsAndOneStepOutsideIsAMiss)
{
    box->show();
    Hold(kStarterRod);
    struct Case {
        int timer;
        bool hit;
    };
    // Window 41: hits from 84 - 15 - 41 = 28 to 41 - 15 + 84 = 110.
    for (const Case c : {Case{28, true}, Case{110, true}, Case{27, false}, Case{111, false}}) {
        host->level = 0;
        box->Reset();
        Fight(2, 1000.0f);
        TakeLog();
        box->SetTimerPosition(c.timer);
        Pull();
        EXPECT_EQ(host->log, c.hit ? Words{"sound 91"} : (Words{"sound 94", "pull out -1"})) << c.timer;
        EXPECT_EQ(box->WarnFlash(), !c.hit);
    }
}

TEST_F(FishBoxTest, HitsTireTheFishUntilItIsCaught)
{
    box->show();
    Hold(kStarterRod);
    host->level = 4;
    box->Reset();
    Fight(4, 50.0f); // stamina 200
    EXPECT_EQ(box->FishStamina(), 200);
    // At 84: q = 10; the timer gains pull value 3 + 2 x level 4 + 10, the fish loses 3 + 50.
    box->SetTimerPosition(84);
    Pull();
    EXPECT_EQ(box->TimerPosition(), 84 + 3 + 8 + 10);
    EXPECT_EQ(box->FishStamina(), 147);
    EXPECT_EQ(box->StaminaTenths(), 7);
    // At the window's low bound q = 10 - 9 / 69 x d; the skill's bonus counts on both.
    box->SetPullBonus(50);
    box->SetTimerPosition(84 - 15 - box->HitWindow());
    const int before = box->TimerPosition();
    Pull();
    const int d = 84 - before;
    const float q = 10.0f - (9.0f / 69.0f) * static_cast<float>(d);
    EXPECT_EQ(box->TimerPosition(), std::min(before + 3 + 8 + static_cast<int>(q) + 50, 138));
    EXPECT_EQ(box->FishStamina(), static_cast<int>(147.0f - (53.0f + 5.0f * q)));
    // A last hit at the mark catches it: the rod's fish id goes to the pull-out step.
    box->SetTimerPosition(84);
    TakeLog();
    Pull();
    EXPECT_EQ(box->StaminaTenths(), 0);
    EXPECT_EQ(host->log, (Words{"sound 91", "pull out 3"}));
}

TEST_F(FishBoxTest, AFishWithoutStrengthIsCaughtOnTheFirstHit)
{
    box->show();
    Hold(kStarterRod);
    Fight(0, 50.0f);
    box->SetTimerPosition(69);
    Pull();
    EXPECT_EQ(box->StaminaTenths(), 0);
    EXPECT_EQ(host->log.back(), "pull out 3");
}

TEST_F(FishBoxTest, TheTimerDrainsByTheFishPowerAndLosesTheFishBelowZero)
{
    Hold(kStarterRod);
    struct Case {
        LONG power, reduction;
        float dt;
        int timer; // after one frame from full
    };
    const Case cases[] = {
        {2, 0, 1.4375f, 0},   // k = 2 crosses the gauge in 1.4375 s
        {1, 0, 0.71875f, 69}, // k below 2 counts as 2
        {10, 5, 0.5f, 82},    // k = 5: 138 - 138 / 1.25 x 0.5 = 82.8
        {40, 0, 0.01f, 115},  // k above 24 counts as 24: 138 - 138 / 0.0625 x 0.01
    };
    for (const Case& c : cases) {
        box->Reset();
        box->SetPowerReduction(c.reduction);
        Fight(c.power, 10.0f);
        TakeLog();
        Paint(c.dt);
        EXPECT_EQ(box->TimerPosition(), c.timer) << c.power;
        EXPECT_TRUE(host->log.empty());
    }
    // From 0 the next frame runs out: sound 94, the warning and the fish gone.
    box->Reset();
    Fight(2, 10.0f);
    Paint(1.4375f);
    EXPECT_TRUE(host->log.empty());
    const Words drawn = Paint(0.05f); // a step under a pixel would stay at 0
    EXPECT_EQ(box->TimerPosition(), 0);
    EXPECT_EQ(host->log, (Words{"sound 94", "pull out -1"}));
    EXPECT_TRUE(box->WarnFlash());
    // The fight draws the window around the mark, the mark and the timer.
    const FXIcon* range = Picture("fishbox_range", true);
    EXPECT_EQ(Count(drawn, Sprite(range, 84 - 41, 115, 82)), 1);
    EXPECT_EQ(Count(drawn, "line(84,114,84,124)"), 1);
    EXPECT_EQ(Count(drawn, Sprite(Picture("fishbox_timer", false), 15, 111)), 1);
}

TEST_F(FishBoxTest, TheWarningStaysForTheFirstPaintPastHalfASecond)
{
    box->show();
    Pull(); // not fighting: no warning
    EXPECT_FALSE(box->WarnFlash());
    Hold(kStarterRod);
    Fight(2, 10.0f);
    box->SetTimerPosition(0);
    Pull(); // a miss
    box->SetFishing(false);
    box->hide(); // from here only the test's own paints move the panel's clock
    const std::string warn = Sprite(Picture("fishbox_warn", true), 15, 115);
    EXPECT_EQ(Count(Paint(0.3f), warn), 1);
    EXPECT_EQ(Count(Paint(0.2f), warn), 1);
    EXPECT_TRUE(box->WarnFlash()) << "0.5 s is not past";
    EXPECT_EQ(Count(Paint(0.01f), warn), 1);
    EXPECT_FALSE(box->WarnFlash());
    EXPECT_EQ(Count(Paint(0.01f), warn), 0);
}

TEST_F(FishBoxTest, SevenStaminaTenthsDrawSevenFullAndThreeEmptyCells)
{
    box->show();
    Hold(kStarterRod);
    Fight(4, 50.0f);
    box->SetTimerPosition(84);
    host->level = 4;
    Pull();
    ASSERT_EQ(box->StaminaTenths(), 7);
    box->SetFishing(false);
    const Words drawn = Paint(0);
    const FXIcon* full = Picture("fishbox_hp_b", true);
    const FXIcon* empty = Picture("fishbox_hp", false);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Count(drawn, Sprite(full, 135, 134 + 6 * i)), 1) << i;
    for (int y : {176, 182, 188}) EXPECT_EQ(Count(drawn, Sprite(empty, 135, y)), 1) << y;
    EXPECT_EQ(Count(drawn, Sprite(full, 135, 176)) + Count(drawn, Sprite(empty, 135, 194)), 0);
}

TEST_F(FishBoxTest, SkillFlagsHoldUntilTheNextReset)
{
    host->level = 10;
    box->Reset();
    box->ApplySkillFlags(0x10 | 0x20 | 0x40);
    EXPECT_EQ(box->GetPowerReduction(), 5);
    EXPECT_EQ(box->GetPullBonus(), 50);
    EXPECT_EQ(box->HitWindow(), 55); // trunc((70 x 0.0015 + 0.3) x 138)
    host->level = 50;
    box->ApplySkillFlags(0x40);
    EXPECT_EQ(box->HitWindow(), 61); // level 99 at most
    box->Reset();
    EXPECT_EQ(box->GetPowerReduction(), 0);
    EXPECT_EQ(box->GetPullBonus(), 0);
    EXPECT_EQ(box->HitWindow(), 51);
}

} // namespace
} // namespace fishtest
