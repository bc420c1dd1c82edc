// The two registered item dialogs nothing opens: the dress change window over the
// avatar and the bid box.
#include "ItemBoxFixture.h"
#include "items/FXDressChangeDialogBox.h"
#include "tarvofox/FXTabBook.h"

namespace inventorytest {
namespace {

TEST_F(ItemBoxTest, TheDressChangeWindowListsTheWornDressAboveTheAvatar)
{
    EXPECT_STREQ(FXDressChangeDialogBox::kPartNames[0].name, "FACE");
    EXPECT_EQ(FXDressChangeDialogBox::kPartNames[11].code, 0);
    EXPECT_EQ(FXDressChangeDialogBox::kPartNames[12].code, -1);
    game->slots[5] = CloneItemById(kHat);
    game->slots[9] = CloneItemById(kForWoman);
    auto* d = new FXDressChangeDialogBox(
        &h->App(), [this](int slot) { return game->WornDress(slot); },
        [](FXint& x, FXint& y) {
            x = 300;
            y = 200;
            return true;
        });
    h->App().create();
    EXPECT_EQ(d->tabBook()->getCurrent(), 1);
    d->show();
    EXPECT_EQ(d->getX(), 300);
    EXPECT_EQ(d->getY(), 160);
    for (int tab = 0; tab < FXDressChangeDialogBox::kTabs; ++tab)
        EXPECT_EQ(d->list(tab)->getNumItems(), tab == 5 || tab == 9 ? 1 : 0) << tab;
    // The hidden tab keeps its list: the hat is listed but its tab is not shown.
    EXPECT_FALSE(d->tabBook()->tabAt(FXDressChangeDialogBox::kHiddenTab)->shown());
    EXPECT_TRUE(d->tabBook()->tabAt(4)->shown());
    delete d;
    // Registered with the toolkit by name.
    EXPECT_STREQ(FXDressChangeDialogBox::metaClass.getClassName(), "FXDressChangeDialogBox");
    EXPECT_STREQ(FXAuctionBox::metaClass.getClassName(), "FXAuctionBox");
}

TEST_F(ItemBoxTest, TheBidBoxHidesOnOkAndCancelsOnCancel)
{
    auto* bid = new FXAuctionBox(&h->App());
    h->App().create();
    bid->show();
    ASSERT_TRUE(h->Click(bid, FXAuctionBox::ID_OK_BID));
    EXPECT_FALSE(bid->shown());
    bid->show();
    ASSERT_TRUE(h->Click(bid, FXAuctionBox::ID_CANCEL_BID));
    EXPECT_FALSE(bid->shown());
    delete bid;
}

} // namespace
} // namespace inventorytest
