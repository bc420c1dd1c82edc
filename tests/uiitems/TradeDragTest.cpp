// Rows dragged between the main window's inventory and its trade window, as the
// running client does it: an offer goes to the server and into the window, a drag back
// takes it out again, and once a side has confirmed or the user has cancelled no row
// moves. Money dragged to the gold button asks for an amount.
#include <algorithm>

#include "CoreState.h"
#include "DealState.h"
#include "ItemBoxFixture.h"
#include "PlayerState.h"
#include "TradeState.h"
#include "app/UiFormat.h"
#include "gameserver/Stage.h"
#include "items/FXDealBox.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowDrops.h"
#include "ui/MainWindowHost.h"
#include "widgets/UDNDManager.h"

namespace inventorytest {
namespace {

constexpr const char* kRoom = "1010110001";

class TradeDragTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        SetItemBoxGame(game.get());
        mainWindow = std::make_unique<dialogtest::HarnessMainWindow>(*h);
        window = mainWindow->get();
        gameserver::MoveMoney(h->Server().State(), "friend", "player", 300);
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, kRoom, CString("")), 0);
        inventory = window->GetItemBox();
        deal = window->GetDealBox();
        ASSERT_NE(inventory, nullptr);
        ASSERT_NE(deal, nullptr);
        // A trade the server holds open with the friend, and the client's windows of it.
        gameserver::GameState& state = h->Server().State();
        ASSERT_TRUE(gameserver::AskTrade(state, "friend", "player"));
        ASSERT_TRUE(gameserver::OpenTrade(state, "friend", "player"));
        for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(state, "player"))
            inventory->OnItemChanged(static_cast<LONG>(i.templateId), 1,
                                     gameserver::kItemObjectIdBase + static_cast<DWORD>(i.id), 144.0f * 3, 0);
        const SSMACHINEID me = h->Server().MachineOf("player");
        ASSERT_TRUE(h->PumpUntil([&] { return h->Server().Places().PurseOf(me) != EOOBJECTID::None; }));
        inventory->OnItemChanged(kMoney, 300, ObjectIdValue(h->Server().Places().PurseOf(me)), -1, 0);
        inventory->show();
        inventory->trading = 1;
        inventory->tradePartner = {0x4444, "friend", "Friend"};
        deal->show();
        h->Pump();
    }
    void TearDown() override
    {
        inventory->trading = 0;
        mainWindow.reset();
        SetItemBoxGame(nullptr);
        ItemBoxTest::TearDown();
    }
    std::vector<std::string> ServerLines() const override
    {
        return {"account friend pw level=9 money=500", "item player Item " + std::to_string(kPlain),
                "item player Clothing " + std::to_string(Dress(3))};
    }
    static Words Names(FXYItemList* l)
    {
        Words out;
        for (FXint i = 0; i < l->getNumItems(); ++i)
            out.push_back(static_cast<FXYItem*>(l->getItem(i))->getItemObject()->name.c_str());
        return out;
    }
    // Drags the row of that name from one list onto another, as the pointer would;
    // false when the drag did not start.
    static bool Drag(FXYItemList* from, const std::string& name, FXWindow* to)
    {
        const Words rows = Names(from);
        const auto at = std::find(rows.begin(), rows.end(), name);
        if (at == rows.end()) return false;
        from->setCurrentItem(static_cast<FXint>(at - rows.begin()));
        FXEvent ev;
        if (DndManager().BeginDrag(from, &ev) != 1) return false;
        DndManager().UpdateTarget(to);
        DndManager().EndDrag(&ev);
        return true;
    }
    FXYItemList* Mine() const { return deal->list(FXDealBox::kMine); }

    std::unique_ptr<dialogtest::HarnessMainWindow> mainWindow;
    FXTarvoMainWindow* window = nullptr;
    FXItemBox* inventory = nullptr;
    FXDealBox* deal = nullptr;
};

TEST_F(TradeDragTest, RowsGoIntoTheTradeAndBackUntilASideIsBound)
{
    ASSERT_TRUE(Drag(inventory->list(0), "Lantern", Mine()));
    EXPECT_EQ(Names(Mine()), (Words{"Lantern"}));
    EXPECT_EQ(h->Received(10157).size(), 1u);
    ASSERT_TRUE(h->PumpUntil([&] { return gameserver::DealOffersOf(h->Server().State(), "player").size() == 1; }));
    const Words inBag = Names(inventory->list(0));
    EXPECT_EQ(std::count(inBag.begin(), inBag.end(), "Lantern"), 0);

    ASSERT_TRUE(Drag(Mine(), "Lantern", inventory->list(0)));
    EXPECT_TRUE(Names(Mine()).empty());
    const Words back = Names(inventory->list(0));
    EXPECT_EQ(std::count(back.begin(), back.end(), "Lantern"), 1);
    ASSERT_TRUE(h->PumpUntil([&] { return gameserver::DealOffersOf(h->Server().State(), "player").empty(); }));

    // The user's confirmation, the user's cancellation, the partner's confirmation:
    // each keeps every row where it is.
    BYTE FXDealBox::*const locks[] = {&FXDealBox::committed, &FXDealBox::cancelled, &FXDealBox::partnerCommitted};
    ASSERT_TRUE(Drag(inventory->list(0), "Dress3", Mine()));
    for (BYTE FXDealBox::*lock : locks) {
        deal->*lock = 1;
        Drag(inventory->list(0), "Lantern", Mine());
        Drag(Mine(), "Dress3", inventory->list(0));
        EXPECT_EQ(Names(Mine()), (Words{"Dress3"}));
        const Words rows = Names(inventory->list(0));
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "Lantern"), 1);
        deal->*lock = 0;
    }
    EXPECT_EQ(h->Received(10157).size(), 2u);
}

TEST_F(TradeDragTest, MoneyDraggedAsksForTheAmount)
{
    MainWindowDropGame* drops = window->GetDropGame();
    EXPECT_EQ(drops->TradeWindow(), deal);
    EXPECT_EQ(drops->InventoryGold(), 300);
    EXPECT_EQ(drops->OfferedGold(), 0) << "none offered";
    // From the gold button onto the window: the plain question and the offer.
    drops->AskGoldAmount(738, drops->OfferedGold(), false);
    ASSERT_NE(deal->goldBox, nullptr);
    EXPECT_EQ(LastBox(), GetUiString(738));
    deal->goldBox->SetInputText("120");
    Answer(1);
    ASSERT_EQ(deal->GetOfferedGold(), 120);
    EXPECT_EQ(drops->OfferedGold(), 120);
    // The offered money dragged onto the gold button: the amount in the question.
    drops->AskGoldAmount(211, drops->OfferedGold(), true);
    ASSERT_NE(deal->goldBox, nullptr);
    EXPECT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(211), {120}));
    Answer(2);
    EXPECT_EQ(deal->GetOfferedGold(), 120);
    // Once the user has confirmed, no amount is asked.
    deal->committed = 1;
    drops->AskGoldAmount(738, 0, false);
    EXPECT_EQ(deal->goldBox, nullptr);
    deal->committed = 0;
}

// An item dropped on another avatar asks it for a trade as the deal button does, and
// the inventory's own messages reach its message box.
TEST_F(TradeDragTest, ADropOnAnotherAvatarAsksForATrade)
{
    inventory->trading = 0;
    inventory->tradePartner = {};
    deal->hide();
    game->selected = {0x4444, "friend", "Friend"};
    game->world = {game->selected};
    MainWindowDropGame* drops = window->GetDropGame();
    drops->RequestTradeToTarget(nullptr);
    ASSERT_TRUE(h->PumpUntil([&] { return h->Received(10161).size() == 1; }));
    EXPECT_EQ(inventory->tradePartner.userId, "friend");
    DeleteAllMessageBoxes();
    drops->InventoryMessage(39);
    EXPECT_EQ(LastBox(), GetUiString(39));
}

} // namespace
} // namespace inventorytest
