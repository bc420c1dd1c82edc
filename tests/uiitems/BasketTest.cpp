// The basket shop of a merchant that is no player, and the second trade window, on the
// harness: basket counts and prices, the total, names cut with "..", OK and Cancel
// with their messages and timers, and the second window's fold-outs. Nothing in the
// game shows either; the main window only builds them.
#include "ItemBoxFixture.h"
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
    }
    void TearDown() override
    {
        delete shop;
        ItemBoxTest::TearDown();
    }
    void Press(FXuint id) { shop->handle(shop, FXSEL(SEL_COMMAND, id), nullptr); }
    void Pick(FXint row)
    {
        shop->list(0)->setCurrentItem(row);
        shop->handle(shop->list(0), FXSEL(SEL_COMMAND, FXNPCShopMenuDialog::ID_LIST), nullptr);
    }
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
    Pick(1);
    shop->handle(shop->list(0), FXSEL(SEL_DOUBLECLICKED, FXNPCShopMenuDialog::ID_LIST), nullptr);
    const LONG carp = static_cast<FXYItem*>(shop->list(0)->getItem(1))->getItemObject()->GetTemplateValue();
    EXPECT_EQ(Basket(), (Words{"Carp x1 " + std::to_string(carp), "Lantern x3 300"})) << "a new good goes on top";
    EXPECT_EQ(shop->totalLabel()->getText(), "   p " + std::to_string(300 + carp));

    shop->basket()->setCurrentItem(1);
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

TEST_F(BasketTest, TheSecondTradeWindowFoldsItsDetailsOut)
{
    auto* deal = new FXDealDialog(&h->App());
    deal->create();
    deal->AppendItems({CloneItemObject(*FindItemTemplate(kPlain))});
    const FXint height = deal->getHeight();
    EXPECT_EQ(height, FXDealDialog::kHeight);
    deal->handle(deal, FXSEL(SEL_COMMAND, FXDealDialog::ID_TOGGLE_SECOND), nullptr);
    EXPECT_FALSE(deal->detailHolder(1)->shown());
    EXPECT_EQ(deal->getHeight(), height - FXDealDialog::kDetailHeight);
    deal->handle(deal, FXSEL(SEL_COMMAND, FXDealDialog::ID_TOGGLE_SECOND), nullptr);
    EXPECT_TRUE(deal->detailHolder(1)->shown());
    EXPECT_EQ(deal->getHeight(), height);
    deal->list(0)->setCurrentItem(0);
    deal->handle(deal->list(0), FXSEL(SEL_COMMAND, FXDealDialog::ID_LIST_FIRST), nullptr);
    EXPECT_EQ(deal->detail(0)->nameLabel()->getText(), "Lantern");
    deal->ClearList();
    EXPECT_EQ(deal->list(0)->getNumItems(), 0);
    delete deal;
}

} // namespace
} // namespace inventorytest
