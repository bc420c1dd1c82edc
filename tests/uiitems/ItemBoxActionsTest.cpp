// The inventory's actions against the stand-in server: give, sell, tonic, food, the
// trade request and its answer timer, union and repair, the banner.
#include "CoreState.h"
#include "InventoryState.h"
#include "ItemBoxFixture.h"
#include "PlayerState.h"
#include "Recorder.h"
#include "app/UiFormat.h"
#include "gameserver/Stage.h"

namespace inventorytest {
namespace {

class ActionsTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        box->show();
        // What the server holds, as the rebuild hands it in (its object ids).
        for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(h->Server().State(), "player"))
            box->OnItemChanged(static_cast<LONG>(i.templateId), 1,
                               gameserver::kItemObjectIdBase + static_cast<DWORD>(i.id), 144.0f * 3, 0);
        g_inventoryApplied = true;
    }
    std::vector<std::string> ServerLines() const override
    {
        auto t = [](LONG id) { return std::to_string(id); };
        return {"account friend pw level=9",
                "item player Item " + t(kPlain),
                "item player Clothing " + t(Dress(3)) + " slot=3",
                "item player Item " + t(kBound),
                "item player FoodItem " + t(kTonic),
                "item player FoodItem " + t(kMeal),
                "price " + t(kPlain) + " 100 10",
                "price " + t(Dress(3)) + " 100 30",
                "price " + t(kBound) + " 10 10 bound",
                "price " + t(kMeal) + " 5 5 food=9"};
    }
    std::int64_t Money() { return gameserver::MoneyOf(h->Server().State(), "player"); }
    size_t Held() { return gameserver::CarriedItemsOf(h->Server().State(), "player").size(); }
    void Press(FXuint id) { ASSERT_TRUE(h->Click(box, id)) << "button " << id; }
    // The server's item of that template handed in again (as the rebuild would), and
    // its row selected.
    void HoldAgain(LONG templ)
    {
        for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(h->Server().State(), "player"))
            if (i.templateId == templ)
                box->OnItemChanged(templ, 1, gameserver::kItemObjectIdBase + static_cast<DWORD>(i.id), 144.0f * 3, 0);
        Select(0, box->list(0)->getNumItems() - 1);
    }
};

TEST_F(ActionsTest, RefusalsBeforeAnythingIsSent)
{
    struct Case {
        const char* what;
        FXuint id;
        std::function<void()> set;
        int text;
    };
    const Case cases[] = {
        {"give while waiting", FXItemBox::ID_GIVE, [&] { game->SetWaiting(true); }, 39},
        {"give at a low level", FXItemBox::ID_GIVE, [&] { game->level = 4; }, 1045},
        {"give without a row", FXItemBox::ID_GIVE, [&] { box->list(0)->setCurrentItem(-1); }, 45},
        {"give without a target", FXItemBox::ID_GIVE, [] {}, 49},
        {"give to a marked name", FXItemBox::ID_GIVE,
         [&] {
             game->selected = {9, "friend", "Friend"};
             game->marked = "friend";
         },
         47},
        {"sell while waiting", FXItemBox::ID_SELL, [&] { game->SetWaiting(true); }, 39},
        {"sell during a request", FXItemBox::ID_SELL, [&] { box->tradePartner.machineId = 9; }, 52},
        {"sell without a row", FXItemBox::ID_SELL, [&] { box->list(0)->setCurrentItem(-1); }, 53},
        {"trade twice", FXItemBox::ID_TRADE, [&] { box->tradePartner.machineId = 9; }, 52},
        {"trade without a partner", FXItemBox::ID_TRADE, [] {}, 61},
        {"trade with a marked name", FXItemBox::ID_TRADE,
         [&] {
             game->selected = {9, "friend", "Friend"};
             game->marked = "friend";
         },
         59},
        {"union while waiting", FXItemBox::ID_UNION, [&] { game->SetWaiting(true); }, 39},
        {"repair while waiting", FXItemBox::ID_REPAIR, [&] { game->SetWaiting(true); }, 39},
    };
    for (const Case& c : cases) {
        DeleteAllMessageBoxes();
        game->SetWaiting(false);
        game->level = 10;
        game->selected = {};
        game->marked.clear();
        box->tradePartner = {};
        box->list(0)->setCurrentItem(0);
        c.set();
        Press(c.id);
        EXPECT_EQ(LastBox(), GetUiString(c.text)) << c.what;
    }
    // Bound items are refused in their own non-modal box.
    game->SetWaiting(false);
    DeleteAllMessageBoxes();
    Select(0, 2);
    EXPECT_EQ(Rows(0).at(2), "Medal");
    Press(FXItemBox::ID_SELL);
    EXPECT_EQ(LastBox(), GetUiString(54));
    DeleteAllMessageBoxes();
    game->selected = {9, "friend", "Friend"};
    Press(FXItemBox::ID_GIVE);
    EXPECT_EQ(LastBox(), GetUiString(46));
    EXPECT_TRUE(h->Received(10169).empty());
    EXPECT_TRUE(h->Received(10171).empty());
}

TEST_F(ActionsTest, SellingAsksThePriceTheServerPaysAndTheRebuildForgetsTheItem)
{
    // The lantern (100 gold, 10 days of life) has 3 days left, on the server as in the
    // row: a third of 30 is asked and paid.
    for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(h->Server().State(), "player"))
        if (i.templateId == kPlain) gameserver::SetDurability(h->Server().State(), i.id, 144.0 * 3);
    Select(0, 0);
    ASSERT_EQ(box->nameLabel()->getText(), "Lantern");
    Press(FXItemBox::ID_SELL);
    EXPECT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(55), {10}));
    Answer(2);
    EXPECT_FALSE(g_inventoryApplied) << "a declined sale brings the row back by the rebuild";
    EXPECT_TRUE(h->Received(10171).empty());

    const size_t before = Held();
    Press(FXItemBox::ID_SELL);
    Answer(1);
    ASSERT_EQ(h->Received(10171).size(), 1u);
    EXPECT_EQ(Held(), before - 1);
    EXPECT_EQ(Money(), 10) << "the price the box asked";
    EXPECT_EQ(Log("ui sound 64").size(), 1u);
    EXPECT_FALSE(game->Waiting());

    // The rebuild after the server's answer: the sold lantern's details go with its row.
    box->ClearAll();
    for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(h->Server().State(), "player"))
        box->OnItemChanged(static_cast<LONG>(i.templateId), 1, gameserver::kItemObjectIdBase + static_cast<DWORD>(i.id),
                           144.0f * 3, 0);
    EXPECT_EQ(Rows(0), (Words{"Dress3", "Medal"}));
    for (FXLabel* l : {box->nameLabel(), box->durabilityLabel(), box->levelLabel()}) EXPECT_EQ(l->getText(), "");
}

TEST_F(ActionsTest, TheServersRefusalsOfASale)
{
    struct Case {
        LONG id;
        int list;
        int text;
    };
    // The worn dress (held in a list here to be asked for) and an item without a price.
    const Case cases[] = {{Dress(3), 0, 64}, {kTonic, 2, 63}};
    for (const Case& c : cases) {
        DeleteAllMessageBoxes(); // the player closed the last answer
        FXYItemList* l = box->list(c.list);
        for (FXint r = 0; r < l->getNumItems(); ++r)
            if (static_cast<FXYItem*>(l->getItem(r))->getItemObject()->id == c.id) Select(c.list, r);
        DeleteAllMessageBoxes();
        Press(FXItemBox::ID_SELL);
        Answer(1);
        EXPECT_EQ(LastBox(), GetUiString(c.text)) << c.id;
    }
    EXPECT_EQ(Money(), 0);
}

TEST_F(ActionsTest, GivingComesBackUnlessGiven)
{
    game->selected = {0x5555, "ghost", "Ghost"};
    Select(0, 0);
    Press(FXItemBox::ID_GIVE);
    EXPECT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(51), {"Ghost", "Lantern"}));
    EXPECT_EQ(Rows(0), (Words{"Dress3", "Medal"})) << "the row leaves while the box asks";
    // The target left the world meanwhile: 49, and the rebuild brings the row back.
    g_inventoryApplied = true;
    Answer(1);
    EXPECT_EQ(LastBox(), GetUiString(49));
    EXPECT_FALSE(g_inventoryApplied);
    EXPECT_TRUE(h->Received(10169).empty());

    // Declined, refused by the server (no such user logged on) and lost on the way: all
    // ask for the rebuild.
    game->world = {game->selected};
    struct Case {
        const char* what;
        int answer;
        bool lost;
    };
    for (const Case& c : {Case{"declined", 2, false}, Case{"refused", 1, false}, Case{"lost", 1, true}}) {
        game->failGive = c.lost;
        HoldAgain(kPlain);
        g_inventoryApplied = true;
        Press(FXItemBox::ID_GIVE);
        ASSERT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(51), {"Ghost", "Lantern"})) << c.what;
        Answer(c.answer);
        EXPECT_FALSE(g_inventoryApplied) << c.what;
    }
    EXPECT_EQ(h->Received(10169).size(), 1u);
    ASSERT_EQ(h->Notices().notices.size(), 1u);
    EXPECT_EQ(h->Notices().notices[0].text, "error MSGCmdGivePresent GiveItem\r\n");
    EXPECT_FALSE(game->Waiting());
}

TEST_F(ActionsTest, TonicAndFoodReachTheServer)
{
    DoubleClick(2, 0);
    EXPECT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(1370), {"Tonic"}));
    Answer(1);
    ASSERT_EQ(h->Received(10293).size(), 1u);
    EXPECT_EQ(Log("ui sound 49").size(), 1u);
    EXPECT_EQ(gameserver::LevelOf(h->Server().State(), "player"), 2);

    DoubleClick(2, 1);
    Answer(1);
    ASSERT_EQ(h->Received(10305).size(), 1u);
    EXPECT_EQ(LastBox(), GetUiString(1380)) << "the server's 9";
    Answer(1);
    g_inventoryApplied = true;
    DoubleClick(2, 1);
    Answer(2);
    EXPECT_FALSE(g_inventoryApplied);
    EXPECT_EQ(h->Received(10305).size(), 1u);
}

TEST_F(ActionsTest, AnUnansweredTradeRequestClosesAtTwentySeconds)
{
    game->selected = {0x5555, "friend", "Friend"};
    game->world = {game->selected};
    Press(FXItemBox::ID_TRADE);
    ASSERT_EQ(h->Received(10291).size(), 1u);
    EXPECT_EQ(h->Received(10291)[0].args, (Words{"friend"}));
    EXPECT_EQ(LastBox(), GetUiString(60));
    EXPECT_TRUE(game->Waiting());
    Press(FXItemBox::ID_TRADE);
    EXPECT_EQ(LastBox(), GetUiString(52));

    // Fake clock: nothing at 19,999 ms, text 62 at exactly 20,000.
    DeleteAllMessageBoxes();
    box->waitingBox = nullptr;
    // In one-second passes, so that the recording table does not keep every repaint.
    for (int second = 0; second < 19; ++second) {
        h->Pump(1, 1000);
        rec::Clear();
    }
    h->Pump(1, 999);
    EXPECT_EQ(box->tradePartner.userId, "friend");
    h->Pump(1, 1);
    h->Pump(1, 0);
    EXPECT_EQ(box->tradePartner.machineId, 0u);
    EXPECT_EQ(LastBox(), GetUiString(62));
    EXPECT_FALSE(game->Waiting());
    EXPECT_TRUE(h->PumpUntil([&] { return h->Received(10161).size() == 1 && h->Received(10167).size() == 1; }));

    // A partner who left is not sent CancelTrade, and is forgotten all the same.
    game->world.clear();
    Press(FXItemBox::ID_TRADE);
    box->OnWaitingBoxAnswer(1);
    h->Pump(3);
    EXPECT_EQ(h->Received(10167).size(), 1u);
    EXPECT_EQ(box->tradePartner.machineId, 0u);
}

// Leaving the game with a trade request open tells the partner the trade is off;
// without a partner nothing is sent.
TEST_F(ActionsTest, LeavingTheGameCancelsAnOpenTrade)
{
    box->CancelOpenTrade();
    game->selected = {0x5555, "friend", "Friend"};
    game->world = {game->selected};
    Press(FXItemBox::ID_TRADE);
    ASSERT_EQ(h->Received(10291).size(), 1u);
    box->CancelOpenTrade();
    EXPECT_EQ(box->tradePartner.machineId, 0u);
    EXPECT_TRUE(h->PumpUntil([&] { return h->Received(10167).size() == 1; }));
    h->Pump(3);
    EXPECT_EQ(h->Received(10167).size(), 1u);
}

TEST_F(ActionsTest, UnionRepairAndBanner)
{
    Press(FXItemBox::ID_UNION);
    Press(FXItemBox::ID_UNION);
    EXPECT_TRUE(box->unionOpen);
    EXPECT_EQ(Log("union box"), (Words{"union box at 368,43"})) << "left of a box standing right of 400";
    box->OnUnionBoxClosed();
    EXPECT_FALSE(game->Waiting());
    Press(FXItemBox::ID_REPAIR);
    EXPECT_TRUE(box->repairOpen);
    EXPECT_TRUE(game->Waiting());

    // The banner opens its link on a double click, in the edition with advertising.
    if (!box->shown()) box->show();
    ASSERT_TRUE(h->DoubleClick(box, FXItemBox::ID_BANNER));
    EXPECT_TRUE(Log("banner").empty());
    game->language = 2;
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_BANNER));
    EXPECT_TRUE(Log("banner").empty()) << "a single click opens nothing";
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_BANNER, 2));
    EXPECT_EQ(Log("banner"), (Words{"banner link 0"}));
}

} // namespace
} // namespace inventorytest
