// The basket shop of a merchant that is no player, and the second trade window, on the
// harness: basket counts and prices, the total, names cut with "..", OK and Cancel
// with their messages and timers, and the second window's fold-outs. Nothing in the
// game shows either; the main window only builds them.
#include <algorithm>

#include "ItemBoxFixture.h"
#include "app/UiFormat.h"
#include "items/FXCollectionItemDescription.h"
#include "items/FXDealDialog.h"
#include "items/FXNPCShopMenuDialog.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXTabBook.h"
#include "tarvofox/FXText.h"

namespace inventorytest {
namespace {

class BasketTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        shop = new FXNPCShopMenuDialog(&h->App(), *game);
        shop->create();
        for (LONG id : {kPlain, kFish}) shop->list(0)->GetHolder()->AppendItem(CloneItemObject(*FindItemTemplate(id)));
        // On the screen with these goods (the shop's own opening lists a merchant's).
        shop->FXSkinDialog::show();
    }
    void TearDown() override
    {
        delete shop;
        ItemBoxTest::TearDown();
    }
    // The shop's buttons show interface pictures, which take their sizes from the
    // renderer's textures: the shop is drawn by the software renderer, so each button
    // stands at its own place and size and is clicked there.
    bool Renderer() const override { return true; }
    void Press(FXuint id) { EXPECT_TRUE(h->Click(shop, id)) << "no button " << id << " to click"; }
    void Pick(FXint row) { EXPECT_TRUE(h->ClickRow(shop->list(0), row)) << row; }
    // The basket as "name xcount price".
    Words Basket() const
    {
        Words out;
        for (FXint i = 0; i < shop->basket()->getNumItems(); ++i) {
            const FXListShopItem* r = shop->basketRow(i);
            out.push_back(r->getText() + " x" + std::to_string(r->count) + " " + std::to_string(r->price));
        }
        return out;
    }
    FXNPCShopMenuDialog* shop = nullptr;
};

TEST_F(BasketTest, CountsPricesAndTheTotal)
{
    // Nothing chosen: nothing goes in.
    shop->list(0)->setCurrentItem(-1);
    Press(FXNPCShopMenuDialog::ID_BASKET_IN);
    EXPECT_TRUE(Basket().empty());
    Pick(0);
    for (int i = 0; i < 3; ++i) Press(FXNPCShopMenuDialog::ID_BASKET_IN);
    EXPECT_EQ(Basket(), (Words{"Lantern x3 300"}));
    EXPECT_TRUE(h->DoubleClickRow(shop->list(0), 1));
    const LONG carp = static_cast<FXYItem*>(shop->list(0)->getItem(1))->getItemObject()->GetTemplateValue();
    EXPECT_EQ(Basket(), (Words{"Carp x1 " + std::to_string(carp), "Lantern x3 300"})) << "a new good goes on top";
    EXPECT_EQ(shop->totalLabel()->getText(), "   p " + std::to_string(300 + carp));

    EXPECT_TRUE(h->Input().ClickRow(shop->basket(), 1));
    for (int i = 0; i < 3; ++i) Press(FXNPCShopMenuDialog::ID_BASKET_OUT);
    EXPECT_EQ(Basket(), (Words{"Carp x1 " + std::to_string(carp)}));
    EXPECT_EQ(shop->totalLabel()->getText(), "   p " + std::to_string(carp));
    shop->basket()->setCurrentItem(-1);
    Press(FXNPCShopMenuDialog::ID_BASKET_OUT);
    EXPECT_EQ(Basket().size(), 1u);
}

TEST_F(BasketTest, OkAndCancelTellTheUserForAWhile)
{
    // An empty basket: neither does anything.
    Press(FXNPCShopMenuDialog::ID_OK);
    Press(FXNPCShopMenuDialog::ID_CANCEL);
    EXPECT_EQ(shop->switcher()->getCurrent(), 0);

    const struct {
        FXuint button;
        int text;
        DWORD ms;
    } cases[] = {{FXNPCShopMenuDialog::ID_OK, 653, FXNPCShopMenuDialog::kOkMessageMs},
                 {FXNPCShopMenuDialog::ID_CANCEL, 655, FXNPCShopMenuDialog::kCancelMessageMs}};
    for (const auto& c : cases) {
        Pick(0);
        Press(FXNPCShopMenuDialog::ID_BASKET_IN);
        Press(c.button);
        EXPECT_EQ(shop->switcher()->getCurrent(), 1);
        EXPECT_EQ(shop->messageText()->getText(), GetUiString(c.text));
        EXPECT_TRUE(Basket().empty());
        EXPECT_EQ(shop->totalLabel()->getText(), "");
        h->Pump(1, c.ms - 1);
        EXPECT_EQ(shop->switcher()->getCurrent(), 1) << c.text;
        h->Pump(1, 1);
        h->Pump(1, 0);
        EXPECT_EQ(shop->switcher()->getCurrent(), 0) << c.text;
    }
    EXPECT_TRUE(h->Received(10173).empty()) << "no server call";
}

TEST_F(BasketTest, LongNamesAreCutWholeCharactersFirst)
{
    const FXFont& font = *h->App().getNormalFont();
    EXPECT_EQ(CutBasketName("Rose", font), "Rose");
    const std::string cut = CutBasketName("A lantern for very long nights", font);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut.substr(cut.size() - 2), "..");
    EXPECT_LE(font.getTextWidth(cut.substr(0, cut.size() - 2)) + font.getTextWidth(".."), 60);
    // Double-byte characters are never split.
    std::string wide;
    for (int i = 0; i < 20; ++i) wide += "\xB0\xA1";
    const std::string wideCut = CutBasketName(wide, font);
    EXPECT_EQ((wideCut.size() - 2) % 2, 0u);
    EXPECT_LT(wideCut.size(), wide.size());
}

// The basket's rows on the recording table, which keeps what each drew; goods go in
// by a double click on their row.
class BasketRowTest : public BasketTest {
protected:
    bool Renderer() const override { return false; }
};

// A basket row: the name from the left, the count ending 85 pixels on, the price
// ending at the list's right edge (before the bar when one shows).
TEST_F(BasketRowTest, ABasketRowDrawsItsNameCountAndPrice)
{
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(h->DoubleClickRow(shop->list(0), 0));
    ASSERT_EQ(Basket(), (Words{"Lantern x3 300"}));
    FXList* basket = shop->basket();
    basket->position(0, 0, 160, 35);
    basket->layout();
    const FXFont& font = *basket->getFont();
    const std::string count = FormatUiStringOrValues(288, {3}), price = FormatUiStringOrValues(289, {300});
    const Words drawn = h->Drawn(basket);
    const auto drew = [&](FXint x, const std::string& text) {
        return std::count_if(drawn.begin(), drawn.end(), [&](const std::string& c) {
                   return c.rfind("text(" + std::to_string(x) + ",", 0) == 0 &&
                          c.find("," + text + ")") != std::string::npos;
               }) == 1;
    };
    EXPECT_TRUE(drew(3, "Lantern")) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(drew(3 + 85 - font.getTextWidth(count), count)) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(drew(basket->getWidth() - font.getTextWidth(price), price)) << ::testing::PrintToString(drawn);
}

// Each view sets the current tab's goods list (its look and when its bars show) and
// folds the description in or out; the other tab's list keeps its own.
TEST_F(BasketTest, ViewsSetTheGoodsListAndFoldTheDescription)
{
    EXPECT_EQ(shop->basket()->getNumVisible(), 30);
    EXPECT_FALSE(shop->descriptionHolder()->shown());
    const FXuint always = HSCROLLER_ALWAYS | VSCROLLER_ALWAYS, never = HSCROLLER_NEVER | VSCROLLER_NEVER;
    const struct {
        FXuint view;
        FXuint listStyle;
        FXuint scrollStyle;
        bool description;
    } cases[] = {{FXNPCShopMenuDialog::ID_MINI_VIEW, 0x1000000, never, true},
                 {FXNPCShopMenuDialog::ID_MINI_VIEW, 0x1000000, never, true},
                 {FXNPCShopMenuDialog::ID_BIG_VIEW, 0x3000000, always, false},
                 {FXNPCShopMenuDialog::ID_MINI_VIEW, 0x1000000, never, true},
                 {FXNPCShopMenuDialog::ID_DETAIL_VIEW, 0, always, false},
                 {FXNPCShopMenuDialog::ID_DETAIL_VIEW, 0, always, false}};
    // Laid out on the screen, the description takes its room from the goods' tabs.
    h->Pump();
    const FXint tabsHeight = shop->tabs()->getHeight();
    for (const auto& c : cases) {
        Press(c.view);
        h->Pump();
        EXPECT_EQ(shop->list(0)->getListStyle() & 0x3800000u, c.listStyle) << c.view;
        EXPECT_EQ(shop->list(0)->getScrollStyle(), c.scrollStyle) << c.view;
        EXPECT_EQ(shop->descriptionHolder()->shown(), c.description) << c.view;
        EXPECT_EQ(shop->tabs()->getHeight(), tabsHeight - (c.description ? 66 : 0)) << c.view;
    }
    const FXuint second = shop->list(1)->getScrollStyle();
    shop->tabs()->setCurrent(1);
    Press(FXNPCShopMenuDialog::ID_MINI_VIEW);
    EXPECT_EQ(shop->list(1)->getScrollStyle(), never);
    EXPECT_NE(second, never);
    EXPECT_EQ(shop->list(0)->getScrollStyle(), always);
}

// Choosing a good shows it in the detail panel and turns the banner by the row.
TEST_F(BasketTest, ChoosingAGoodShowsItAndTurnsTheBanner)
{
    for (FXint row : {1, 0}) {
        Pick(row);
        EXPECT_EQ(shop->detail()->nameLabel()->getText(), row == 0 ? "Lantern" : "Carp");
        EXPECT_EQ(shop->banner()->getIcon(), shop->bannerIcon(row % 3));
    }
}

// Closing puts the avatar's own dress back, slot by slot, and empties the basket; a
// merchant the client does not know keeps the box from opening.
TEST_F(BasketTest, ClosingRedressesTheAvatarAndAnUnknownMerchantIsReported)
{
    game->slots[3] = CloneItemObject(*FindItemTemplate(Dress(3)));
    Pick(0);
    Press(FXNPCShopMenuDialog::ID_BASKET_IN);
    game->log.clear();
    shop->handle(shop, FXSEL(SEL_CLOSE, 0), nullptr);
    EXPECT_EQ(game->log, (Words{"default dress 0", "default dress 1", "default dress 2", "show Dress3",
                                "default dress 4", "default dress 5", "default dress 6", "default dress 7",
                                "default dress 8", "default dress 9", "default dress 10", "default dress 11"}));
    EXPECT_TRUE(Basket().empty());
    EXPECT_EQ(shop->totalLabel()->getText(), "");
    EXPECT_FALSE(shop->shown());

    shop->SetMerchant(0x7fff0001);
    shop->show();
    EXPECT_FALSE(shop->shown());
    ASSERT_FALSE(h->Notices().notices.empty());
    EXPECT_EQ(h->Notices().notices.back().text, "There is Soem Error in Npc ShopShow\r\n");
}

TEST_F(BasketTest, TheSecondTradeWindowFoldsItsDetailsOut)
{
    auto* deal = new FXDealDialog(&h->App());
    deal->create();
    deal->show();
    deal->AppendItems({CloneItemObject(*FindItemTemplate(kPlain))});
    const FXint height = deal->getHeight();
    EXPECT_EQ(height, FXDealDialog::kHeight);
    for (int side : {0, 1}) {
        EXPECT_EQ(deal->list(side)->getHeader()->getNumItems(), 2) << side;
        EXPECT_EQ(deal->list(side)->getHeader()->getItemSize(1), 10) << side;
    }
    EXPECT_TRUE(h->Click(deal, FXDealDialog::ID_TOGGLE_SECOND));
    EXPECT_FALSE(deal->detailHolder(1)->shown());
    EXPECT_EQ(deal->getHeight(), height - FXDealDialog::kDetailHeight);
    EXPECT_TRUE(h->Click(deal, FXDealDialog::ID_TOGGLE_SECOND));
    EXPECT_TRUE(deal->detailHolder(1)->shown());
    EXPECT_EQ(deal->getHeight(), height);
    EXPECT_TRUE(h->ClickRow(deal->list(0), 0));
    EXPECT_EQ(deal->detail(0)->nameLabel()->getText(), "Lantern");
    deal->ClearList();
    EXPECT_EQ(deal->list(0)->getNumItems(), 0);
    delete deal;
}

} // namespace
} // namespace inventorytest
