// Keeping the catch and selling it when there is no room, against the stand-in
// server (scripted answers only for the results the server never gives), and the
// fishing-mode switch.
#include <algorithm>

#include "FishBoxFixture.h"
#include "core/RHMClient.h"
#include "gameserver/Stage.h"
#include "replica/Items.h"
#include "replica/Players.h"

namespace fishtest {
namespace {

// Follows a caught fish from the rod to the inventory or to a sale, checking the arguments the
// server received, the host's log and the rod. Keep goes through the panel's button, while
// PutCaughtFishIntoInventory is the path taken when fishing ends; with a full inventory both lead
// to a message box that Answer clicks. The button path keeps the fish on the rod until it is kept
// or sold and then prepares the next cast, whereas the other path empties the rod at once and
// prepares nothing. Call 10211 carries a keep, 10213 a sale and 10301 the fishing mode.
constexpr int kInventoryCapacity = 100;

class FishBoxCatchTest : public FishBoxTest {
protected:
    // SetUp reads these lines while it configures the server, so held must have its value before
    // then; a change in a test body comes too late.
    Words ServerLines() const override
    {
        const std::string line = "item player Clothing 394200";
        return Words(static_cast<std::size_t>(held), line);
    }
    // Answer 1 clicks the first button and any other number the second. A failed ASSERT here
    // leaves this helper, not the calling test, which runs on.
    void Answer(FXTarvoMessageBox* b, int answer)
    {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(h->Click(b, answer == 1 ? FXTarvoMessageBox::ID_FIRST_BUTTON : FXTarvoMessageBox::ID_SECOND_BUTTON))
            << "no button " << answer << " to click on \"" << b->GetText() << "\"";
    }
    // A click on the catch page's keep button, the panel shown on that page as the
    // pull-out step leaves it.
    void Keep()
    {
        if (!box->shown()) {
            box->show();
            // Drops whatever showing the panel logged, so a test can compare the log with the
            // lines of the keep alone. When the panel is already shown nothing is dropped, and the
            // caller has to take the log itself.
            TakeLog();
        }
        box->SelectPage(2);
        EXPECT_TRUE(h->Click(box, FXFishBox::ID_KEEP)) << "the keep button is covered";
    }
    // A click on a round button of the panel.
    void Press(FXuint id)
    {
        if (!box->shown()) box->show();
        EXPECT_TRUE(h->Click(box, id)) << "no button " << id << " to click";
        h->Pump();
    }
    // The arguments of the latest such call, or an empty list if the server received none.
    std::vector<std::string> Args(DWORD call) const
    {
        const auto calls = h->Received(call);
        return calls.empty() ? std::vector<std::string>{} : calls.back().args;
    }
    int held = 0;
};

class FullInventory : public FishBoxCatchTest {
protected:
    // Set in the constructor because gtest runs it before SetUp, where the server gets one item
    // line for each held item.
    FullInventory() { held = kInventoryCapacity; }
};

TEST_F(FishBoxCatchTest, KeepingWithRoomSendsTheCatchAndStartsTheNextCast)
{
    Hold(kStarterRod);
    Hook(42.5f, 77);
    Keep();
    EXPECT_EQ(Args(10211), (std::vector<std::string>{"3", "42.5", "77"}));
    EXPECT_EQ(rod->hookedFish, nullptr);
    EXPECT_EQ(host->log, (Words{"chat 1 fish kept (77%).", "party", "prepare"}));
    // Without a catch the button does nothing more.
    Keep();
    // The count is still one because the first keep emptied the rod, so the second click had no
    // fish to send.
    EXPECT_EQ(h->Received(10211).size(), 1u);
}

TEST_F(FishBoxCatchTest, KeptCatchLinesByTheServersAnswer)
{
    // The scripted answer holds whether the call worked, a result code, the number kept and the
    // rate as a fraction, so 0.5 reads as 50%. The fish leaves the rod only when the call worked
    // and the code is 0.
    struct Case {
        KeepAnswer answer;
        Words log;
        bool kept;
    };
    const Case cases[] = {
        {{true, 0, 2, 0.5f}, {"chat 2 fish kept (50%).", "party", "prepare"}, true},
        {{true, 0, 2, 0.0f}, {"chat 2 fish kept.", "party", "prepare"}, true},
        {{true, 0, 0, 0.5f}, {"party", "prepare"}, true}, // G = 0: no line
        {{true, 7, 0, 0}, {}, false},                     // traced only
        {{false, 0, 0, 0}, {"error box PutCaughtFishIntoInventory rpc error.."}, false},
    };
    Hold(kStarterRod);
    for (const Case& c : cases) {
        // A refused case leaves its fish on the rod, and Hook would overwrite that pointer without
        // deleting the fish.
        Unhook();
        Hook(30, 50);
        host->keep = c.answer;
        // From the second case on the panel is already shown, so Keep no longer clears the
        // previous case's lines.
        TakeLog();
        Keep();
        EXPECT_EQ(host->log, c.log);
        EXPECT_EQ(rod->hookedFish == nullptr, c.kept);
    }
}

TEST_F(FullInventory, KeepingWithoutRoomOffersTheSaleAndNoKeepsTheCatch)
{
    Hold(kStarterRod);
    CYFishItemObject* fish = Hook(42.5f, 77);
    Keep();
    // The keep is sent even with a full inventory; the offer follows from its outcome.
    EXPECT_EQ(Args(10211).size(), 3u);
    FXTarvoMessageBox* offer = NewestBox();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetStyle(), MBOX_NEW_YES_NO);
    EXPECT_EQ(offer->GetText(), "Sell it for 130 gold (freshness 77)?"); // trunc(0.77 x 4000 x 42.5 / 1000)
    EXPECT_EQ(rod->hookedFish, fish);
    Answer(offer, 2);
    EXPECT_TRUE(h->Received(10213).empty());
    EXPECT_EQ(rod->hookedFish, fish);
    EXPECT_EQ(box->CurrentPage(), 2);

    // Yes sells it: the gold goes up, the chat tells it and the next cast starts.
    Keep();
    // The earlier keeps logged too; from here the log holds the sale alone.
    TakeLog();
    Answer(NewestBox(), 1);
    EXPECT_EQ(Args(10213), (std::vector<std::string>{"3", "42.5", "77"}));
    EXPECT_EQ(rod->hookedFish, nullptr);
    // The server pays trunc(0.77 x 42) for a fish without a price line.
    EXPECT_EQ(host->log, (Words{"waiting", "ui sound 64", "chat 1 fish sold at 77% for 32 gold.", "party", "prepare",
                                "not waiting"}));
}

TEST_F(FullInventory, AResaleRateOutsideOneToAHundredOffersTheFullPrice)
{
    Hold(kStarterRod);
    // These are the nearest rates outside the range. Both give 4000 x 20 / 1000 = 80 and leave the
    // freshness out of the text.
    for (LONG rate : {0, 101}) {
        Unhook();
        Hook(20, rate);
        Keep();
        ASSERT_NE(NewestBox(), nullptr);
        EXPECT_EQ(NewestBox()->GetText(), "Sell it for 80 gold?") << rate;
        Answer(NewestBox(), 2);
    }
    // The end of fishing's offer has its own texts.
    Hook(20, 0);
    box->PutCaughtFishIntoInventory();
    EXPECT_EQ(NewestBox()->GetText(), "No room for the fish. Sell it for 80 gold?");
    Unhook();
    Hook(20, 50);
    box->PutCaughtFishIntoInventory();
    // At rate 50 the same fish brings 0.5 x 80 = 40.
    EXPECT_EQ(NewestBox()->GetText(), "No room for the fish. Sell it for 40 gold (50%)?");
}

TEST_F(FullInventory, TheEndOfFishingLetsTheFishGoAndOnlyOkSellsItsCopy)
{
    Hold(kStarterRod);
    Hook(30, 40);
    box->PutCaughtFishIntoInventory();
    EXPECT_EQ(rod->hookedFish, nullptr) << "the fish left the rod at once";
    FXTarvoMessageBox* offer = NewestBox();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetStyle(), MBOX_OK);
    EXPECT_NE(offer->GetPicture(), nullptr);
    TakeLog();
    Answer(offer, 1);
    // The rod is already empty here, so the id, length and rate sent must have been kept apart
    // from it.
    EXPECT_EQ(Args(10213), (std::vector<std::string>{"3", "30", "40"}));
    // The chat shows what the server paid, 0.4 x 30 = 12. No "prepare" follows, since fishing is
    // over.
    EXPECT_EQ(host->log,
              (Words{"waiting", "ui sound 64", "chat 1 fish sold at 40% for 12 gold.", "party", "not waiting"}));
    // A box closed any other way sells nothing.
    Hook(30, 40);
    box->PutCaughtFishIntoInventory();
    ASSERT_NE(NewestBox(), nullptr);
    h->PressKey(KEY::Escape);
    EXPECT_FALSE(NewestBox() && NewestBox()->shown());
    // Still the one sale from before: Escape closed the second offer without sending another.
    EXPECT_EQ(h->Received(10213).size(), 1u);
}

TEST_F(FishBoxCatchTest, TheEndOfFishingKeepsWhatIsOnTheRod)
{
    ASSERT_EQ(h->Client().WarpIntoAnotherPortal(0, "1010100001", CString("")), 0);
    Hold(kStarterRod);
    Hook(42.5f, 77);
    box->PutCaughtFishIntoInventory();
    EXPECT_EQ(Args(10211), (std::vector<std::string>{"3", "42.5", "77"}));
    EXPECT_EQ(rod->hookedFish, nullptr);
    EXPECT_EQ(host->log, (Words{"chat 1 fish kept (77%).", "party"}));
    // The kept fish comes back in the inventory by replication.
    ASSERT_TRUE(h->PumpUntil([&] {
        for (DWORD id = gameserver::kItemObjectIdBase; id < gameserver::kItemObjectIdBase + 0x40; ++id) {
            CEOClientObject* o = nullptr;
            if (h->Client().Stage().GetObjectA(MakeObjectId(id), &o) == EO_SUCCESS)
                if (auto* f = dynamic_cast<in_stage_client::Fish*>(o); f && f->m_type.value == (0x2B0000u | 3))
                    return true;
        }
        return false;
    }));
}

TEST_F(FishBoxCatchTest, TheModeButtonsActOnlyInTheReadyAction)
{
    // The argument names the mode a button switches to, so with the mode off the button for true
    // is the one on show.
    EXPECT_FALSE(box->ModeButton(false)->shown());
    EXPECT_TRUE(box->ModeButton(true)->shown());
    // Any action but 53 must leave the mode as it was; 53 is the ready action.
    host->action = 55;
    Press(FXFishBox::ID_MODE_ON);
    EXPECT_FALSE(box->FishingMode());
    host->action = 53;
    Press(FXFishBox::ID_MODE_ON);
    EXPECT_TRUE(box->FishingMode());
    EXPECT_TRUE(box->ModeButton(false)->shown());
    EXPECT_TRUE(box->ModeButton(false)->isEnabled());
    EXPECT_FALSE(box->ModeButton(true)->shown());
    EXPECT_FALSE(box->ModeButton(true)->isEnabled());
    Press(FXFishBox::ID_MODE_OFF);
    EXPECT_FALSE(box->FishingMode());
    EXPECT_TRUE(box->ModeButton(true)->shown());
    // Two calls for three presses: the press during action 55 sent nothing to the server.
    ASSERT_TRUE(h->PumpUntil([&] { return h->Received(10301).size() == 2; }));
    EXPECT_EQ(h->Received(10301)[0].args, (std::vector<std::string>{"true"}));
    EXPECT_EQ(h->Received(10301)[1].args, (std::vector<std::string>{"false"}));
    // A reset keeps the mode.
    Press(FXFishBox::ID_MODE_ON);
    box->Reset();
    EXPECT_TRUE(box->FishingMode());
}

} // namespace
} // namespace fishtest
