// The inventory box's lists and contents: where each kind of item goes, money as gold,
// the count, the wear place of every dress part, showing and hiding, the rebuild's
// refusals, the pending selection, the detail labels and the page and web-shop buttons.
#include <algorithm>

#include "ItemBoxFixture.h"
#include "RecordingPlayerServicesUi.h"
#include "app/UiFormat.h"
#include "items/ItemBoxServicesUi.h"
#include "objects/FurnitureObject.h"

namespace inventorytest {
namespace {

// Compares whole lines, unlike the fixture's Log, which matches beginnings.
bool Has(const Words& log, const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); }

TEST_F(ItemBoxTest, PaintsThePanelOverTheDialog)
{
    box->show();
    // Reads the recorded drawing calls, which exist because this fixture keeps the default
    // Renderer() of false. Only the presence of each call is checked, not the order.
    const Words drawn = h->Drawn(box);
    // The background, the list frame, the two separators and the banner's fill, in the
    // box's own colours.
    for (const char* call : {"fore(FF529E6E)", "fill(4,24,207,265)", "rect(85,65,112,146)", "line(4,217,210,217)",
                             "line(4,259,210,259)", "fore(FF6EC6B6)", "fill(4,292,206,45)"})
        EXPECT_TRUE(Has(drawn, call)) << call;
}

TEST_F(ItemBoxTest, EachItemGoesToItsListAndMoneyOnlySetsTheGold)
{
    struct Case {
        LONG id;
        int list;
    };
    const Case cases[] = {{kPlain, 0}, {Dress(3), 0}, {kTarot, 0}, {kFoodBait, 1},
                          {kFish, 1},  {kRod, 1},     {kTonic, 2}, {kMeal, 2}};
    // The table's order is also the order of arrival, and the rows expected below follow it within
    // each list. The count is 8 because the money makes no row; the label pads it to two places.
    for (const Case& c : cases) Hold(c.id);
    box->OnItemChanged(kMoney, 1234, 77, -1, 0);
    EXPECT_EQ(Rows(0), (Words{"Lantern", "Dress3", "Tarot"}));
    EXPECT_EQ(Rows(1), (Words{"Worm", "Carp", "Rod"}));
    EXPECT_EQ(Rows(2), (Words{"Tonic", "Bread"}));
    EXPECT_EQ(box->gold, 1234);
    EXPECT_EQ(box->moneyObjectId, 77u);
    EXPECT_EQ(box->goldLabel()->getText(), FormatUiTextOrValues(GetUiString(43), {1234}));
    EXPECT_EQ(box->countLabel()->getText(), " 8/100");
    // Money added or removed as an item never becomes or loses a row.
    auto* money = static_cast<CYMoneyItemObject*>(CloneItemById(kMoney));
    // Adding money sets the gold to the amount and does not add to it: 1234 becomes 50, not 1284.
    // Removing it leaves the 50 in place. The box does not keep the object, so the test deletes
    // it.
    money->amount = 50;
    box->AddItem(money, -1);
    box->RemoveFromList(money);
    EXPECT_EQ(box->gold, 50);
    EXPECT_EQ(box->GetItemCount(), 8);
    delete money;
}

TEST_F(ItemBoxTest, NegativeGoldShowsAsNoneAndDisplayOnlyKeepsTheStoredGold)
{
    box->SetGold(-5, false);
    EXPECT_EQ(box->gold, 0);
    EXPECT_EQ(box->goldLabel()->getText(), FormatUiTextOrValues(GetUiString(43), {0}));
    box->SetGold(300, false);
    // With true, only the label changes: it shows 120 while 300 stays stored. The AddGold below
    // works from the stored amount, and 300 - 1000 = -700 is held at 0.
    box->SetGold(120, true);
    EXPECT_EQ(box->gold, 300);
    EXPECT_EQ(box->goldLabel()->getText(), FormatUiTextOrValues(GetUiString(43), {120}));
    box->AddGold(-1000);
    EXPECT_EQ(box->gold, 0);
}

TEST_F(ItemBoxTest, CountsRowsAndWornItemsWithoutCheckingTheLimit)
{
    // 99 rows and one worn dress make 100. The next item is still accepted and gives 101, so the
    // 100 in the label is no limit for items that arrive this way.
    for (int i = 0; i < 99; ++i) Hold(kPlain);
    CYItemObject* worn = CloneItemById(Dress(3));
    game->slots[3] = worn;
    box->SetWornItem(FXItemBox::KindOfItem(worn), worn);
    box->UpdateCount();
    EXPECT_EQ(box->countLabel()->getText(), "100/100");
    Hold(kPlain);
    EXPECT_EQ(box->countLabel()->getText(), "101/100");
}

TEST_F(ItemBoxTest, WearPlaceOfEveryDressPartAndTheRod)
{
    // Indexed by dress part, giving the wear place. Parts 0 and 1 have none, and parts 3 and 11
    // share place 6, so only one of those two can be worn at a time. Place 5 is missing here
    // because it belongs to the rod.
    const int expected[12] = {-1, -1, 9, 6, 7, 0, 4, 1, 2, 3, 8, 6};
    for (int part = 0; part < 12; ++part) {
        std::unique_ptr<CYItemObject> d(CloneItemById(Dress(part)));
        EXPECT_EQ(FXItemBox::KindOfItem(d.get()), expected[part]) << "part " << part;
    }
    std::unique_ptr<CYItemObject> rod(CloneItemById(kRod)), plain(CloneItemById(kPlain));
    EXPECT_EQ(FXItemBox::KindOfItem(rod.get()), 5);
    EXPECT_EQ(FXItemBox::KindOfItem(plain.get()), -1);
    EXPECT_EQ(FXItemBox::KindOfItem(nullptr), -1);
}

TEST_F(ItemBoxTest, FirstShowAtItsPlaceAsksForTheRebuildAndHideClosesTheItemWindows)
{
    // Chosen while the box is hidden, so that the return to list 0 on show is a visible change.
    box->SelectList(2, true);
    g_inventoryApplied = true;
    box->show();
    EXPECT_EQ(box->getX(), 584);
    EXPECT_EQ(box->getY(), 43);
    EXPECT_FALSE(g_inventoryApplied) << "a show while hidden rebuilds from the server's data";
    EXPECT_EQ(box->currentListIndex(), 0);
    EXPECT_TRUE(box->list(0)->shown());
    EXPECT_FALSE(box->list(2)->shown());
    EXPECT_TRUE(box->giveButton->isEnabled());

    // A tab's click while shown asks for nothing, and the box stays where it is, at its
    // first place and wherever the user moved it.
    g_inventoryApplied = true;
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_PAGE0 + 1));
    EXPECT_TRUE(g_inventoryApplied);
    EXPECT_TRUE(box->list(1)->shown());
    EXPECT_FALSE(box->list(0)->shown());
    EXPECT_EQ((std::vector<int>{box->getX(), box->getY()}), (std::vector<int>{584, 43}));
    box->move(400, 100);
    // Adding 0 turns the second enumerator into a plain integer like the first sum, because the
    // braced list needs elements of one type.
    for (FXuint tab : {FXItemBox::ID_PAGE0 + 2, FXItemBox::ID_PAGE0 + 0}) {
        ASSERT_TRUE(h->Click(box, tab)) << tab;
        EXPECT_EQ((std::vector<int>{box->getX(), box->getY()}), (std::vector<int>{400, 100})) << tab;
    }
    EXPECT_TRUE(box->list(0)->shown());

    box->hide();
    EXPECT_TRUE(Has(game->log, "hide item windows"));
    EXPECT_FALSE(box->shown());
}

TEST_F(ItemBoxTest, TheRebuildLeavesOutUnknownItemsAndFurnitureWithoutItsObject)
{
    box->OnItemChanged(MakeItemId(CLASS_ITEM, 999), 1, 5, 10, 0);
    auto* chair = new CYFurnitureItemObject("Chair", -1, 0, nullptr);
    // The old table is destroyed before the new one is built; a plain assignment would construct
    // the new one while the old still lived. The chair is then a known template, so its refusal
    // comes from object 6 not being found on the client and not from an unknown id.
    table.reset();
    std::vector<CYItemObject*> t = SampleTemplates();
    t.push_back(Named(chair, MakeItemId(CLASS_FURNITURE, 1), 20, 50));
    table = std::make_unique<TemplateTable>(t);
    box->OnItemChanged(MakeItemId(CLASS_FURNITURE, 1), 1, 6, 10, 0);
    ASSERT_EQ(h->Notices().notices.size(), 2u);
    EXPECT_EQ(h->Notices().notices[0].text,
              "no item...result = " + std::to_string(MakeItemId(CLASS_ITEM, 999)) + "\r\n");
    EXPECT_EQ(h->Notices().notices[1].text,
              "EOGetObject ::  CYStandFurnitureItemObject::SetEOInstanceID has problem\r\n");
    EXPECT_EQ(box->GetItemCount(), 0);
    Hold(kPlain);
    EXPECT_EQ(box->FindItemByObject(1000), static_cast<FXYItem*>(box->list(0)->getItem(0))->getItemObject());
    EXPECT_EQ(box->FindItemByObject(6), nullptr);
}

TEST_F(ItemBoxTest, APendingSelectionPicksTheArrivingItem)
{
    box->show();
    Hold(kPlain);
    // The pending selection is a template id, not an object id, so the item can be named before
    // the server has given it an object. The tarot arrives second and is selected as row 1.
    box->pendingSelectId = kTarot;
    Hold(kTarot);
    EXPECT_EQ(box->list(0)->getCurrentItem(), 1);
    EXPECT_EQ(box->nameLabel()->getText(), "Tarot");
    EXPECT_TRUE(Has(game->log, "ui sound 19"));
}

TEST_F(ItemBoxTest, DetailLabelsOfFishTimelessAndDatedItems)
{
    box->show();
    // 215.5 units / 144 = 1.497, shown as 1.5, and the rod's 1727.5 / 144 = 11.997 is shown as
    // 12.0: the label rounds and does not cut off. The length 23.25 lies exactly between two
    // tenths and comes out as 23.2. The tarot's -1 units give string 740 in place of a number.
    Hold(kFish, 144.0f * 1.5f - 0.5f, 23.25f);
    Hold(kRod, 144.0f * 12 - 0.5f);
    Hold(kTarot, -1);
    Select(1, 0);
    EXPECT_EQ(box->nameLabel()->getText(), "Carp (23.2cm)");
    EXPECT_EQ(box->durabilityLabel()->getText(), std::string("1.5") + GetUiString(187));
    Select(1, 1);
    EXPECT_EQ(box->nameLabel()->getText(), "Rod");
    EXPECT_EQ(box->durabilityLabel()->getText(), std::string("12.0") + GetUiString(187));
    EXPECT_EQ(box->levelLabel()->getText(), "0");
    // Only the rod's place shows the selection frame; the odd row the second banner.
    EXPECT_EQ(CheckedPlaces(), (std::vector<int>{5}));
    EXPECT_EQ(box->bannerButton()->getIcon(), box->bannerImage(1));
    Select(0, 0);
    EXPECT_EQ(box->durabilityLabel()->getText(), GetUiString(740));
    EXPECT_EQ(CheckedPlaces(), (std::vector<int>{}));
}

TEST_F(ItemBoxTest, AWearPlaceShowsItsItemAndTheIdPastTheLastPlaceIsIgnored)
{
    box->show();
    CYItemObject* hat = CloneItemById(kHat);
    game->slots[5] = hat;
    box->SetWornItem(0, hat);
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_WEAR_FIRST));
    EXPECT_EQ(box->nameLabel()->getText(), "Hat");
    EXPECT_EQ(CheckedPlaces(), (std::vector<int>{0}));
    game->log.clear();
    // Sent straight to the box because there is no wear button to click for this id. The cleared
    // log shows that neither message had an effect, and place 0 stays marked from before.
    box->handle(box, FXSEL(SEL_COMMAND, FXItemBox::ID_WEAR_ROUTED_LAST), nullptr);
    box->handle(box, FXSEL(SEL_DOUBLECLICKED, FXItemBox::ID_WEAR_ROUTED_LAST), nullptr);
    EXPECT_TRUE(game->log.empty());
    EXPECT_EQ(CheckedPlaces(), (std::vector<int>{0}));
}

TEST_F(ItemBoxTest, PageButtonsOfAHiddenBoxOnlyStoreThePage)
{
    box->handle(box, FXSEL(SEL_COMMAND, FXItemBox::ID_PAGE2), nullptr);
    EXPECT_EQ(box->currentListIndex(), 2);
    EXPECT_FALSE(box->shown());
    box->show();
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_PAGE1));
    EXPECT_TRUE(box->list(1)->shown());
    EXPECT_FALSE(box->list(0)->shown());
}

TEST_F(ItemBoxTest, WebShopButtonsStayDisabledAndTheirHandlersStartThePanel)
{
    EXPECT_FALSE(box->itemShopButton()->isEnabled());
    EXPECT_FALSE(box->cashButton()->isEnabled());
    // A click would not get past a disabled button, so the commands are sent to the box directly.
    // Without an avatar the same command starts nothing.
    box->handle(box, FXSEL(SEL_COMMAND, FXItemBox::ID_ITEM_SHOP), nullptr);
    box->handle(box, FXSEL(SEL_COMMAND, FXItemBox::ID_CASH_SHOP), nullptr);
    EXPECT_EQ(Log("web panel"), (Words{"web panel 301 player", "web panel 401 player"}));
    game->avatar = false;
    game->log.clear();
    box->handle(box, FXSEL(SEL_COMMAND, FXItemBox::ID_ITEM_SHOP), nullptr);
    EXPECT_TRUE(Log("web panel").empty());
}

} // namespace
} // namespace inventorytest

namespace inventorytest {
namespace {

TEST_F(ItemBoxTest, TheRebuildRefillsTheListsAndKeepsTheWornDressWorn)
{
    RecordingWindowServices<CItemBoxServicesUi> ui(*box);
    SetPlayerServicesUi(&ui);
    CYItemObject* coat = CloneItemById(Dress(6));
    // The coat is put on the avatar first, so the rebuild finds part 6 already worn. Comparing the
    // pointer below, and not the name, shows that the box uses the avatar's own object at place 4
    // and not a copy. The count of 2 is one row and one worn item; money is left out.
    game->slots[6] = coat;
    // A first fill, then the same again (a show asks for it): nothing doubles.
    for (int pass = 0; pass < 2; ++pass) {
        PlayerServicesUi().ClearItemBox();
        PlayerServicesUi().ItemChanged(kPlain, 1, 500, 288, 0);
        PlayerServicesUi().ItemChanged(kMoney, 40, 501, -1, 0);
        const int place = PlayerServicesUi().WearSlotOf(Dress(6));
        PlayerServicesUi().ShowWornIcon(place, Dress(6), 502, 288);
        PlayerServicesUi().UpdateItemCount();
    }
    EXPECT_EQ(Rows(0), (Words{"Lantern"}));
    EXPECT_EQ(box->wornItem(4), coat);
    EXPECT_EQ(box->gold, 40);
    EXPECT_EQ(box->countLabel()->getText(), " 2/100");
    EXPECT_EQ(PlayerServicesUi().WearSlotOf(kRod), 5);
    EXPECT_EQ(PlayerServicesUi().WearSlotOf(MakeItemId(CLASS_ITEM, 999)), -1);
    // The worn-item sync's announcements reach the server.
    PlayerServicesUi().SetWearingItem(502, 6);
    PlayerServicesUi().ClearWearingItem(6);
    // An EXPECT, so that a failure still reaches the reset below; ui is a local variable and must
    // not stay registered after the test.
    EXPECT_TRUE(h->PumpUntil([&] { return h->Received(10017).size() == 1 && h->Received(10019).size() == 1; }));
    SetPlayerServicesUi(nullptr);
}

} // namespace
} // namespace inventorytest
