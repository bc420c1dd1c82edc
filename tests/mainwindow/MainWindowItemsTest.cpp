// The main window's item boxes: the inventory it builds into its place of the dialog
// table, shown and hidden by the bar's bag button and the item hot key, with the
// union and repair boxes the inventory opens.
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "items/FXItemBox.h"
#include "items/FXUnionBox.h"
#include "items/ItemBoxGame.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowHost.h"
#include "widgets/FXYItemList.h"

namespace {

class MainWindowItems : public ::testing::Test {
protected:
    ~MainWindowItems() override { delete window; }
    void Build(const MainWindowDialogs& outside = {})
    {
        window = new FXTarvoMainWindow(&fx.app, outside);
        fx.app.create();
        window->show();
        fx.Frame();
    }

    WidgetFixture fx;
    FXTarvoMainWindow* window = nullptr;
};

TEST_F(MainWindowItems, TheBagButtonAndTheHotKeyShowAndHideTheInventoryTheWindowBuilt)
{
    Build();
    FXItemBox* box = window->GetItemBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(window->DialogAt(kPlaceInventory), box);
    ASSERT_NE(window->GetUnionBox(), nullptr);
    ASSERT_NE(window->GetRepairBox(), nullptr);
    EXPECT_FALSE(box->shown());
    // The bag: 93 pixels into the menu panel at x 255, under the bar's top strip.
    fx.input.ClickAt(255 + 93 + 15, 20);
    fx.Frame();
    EXPECT_TRUE(box->shown());
    EXPECT_EQ(box->getX(), FXItemBox::kFirstX);
    EXPECT_EQ(box->getY(), FXItemBox::kFirstY);
    fx.input.ClickAt(255 + 93 + 15, 20);
    fx.Frame();
    EXPECT_FALSE(box->shown());
    fx.input.Key('2', CONTROLMASK);
    fx.Frame();
    EXPECT_TRUE(box->shown());
}

TEST_F(MainWindowItems, TheUnionBoxOpensBesideTheInventoryAndGivesItsItemsBackOnClose)
{
    Build();
    FXItemBox* box = window->GetItemBox();
    FXUnionBox* work = window->GetUnionBox();
    box->show();
    auto* coat = new CYItemObject("Coat");
    work->AddItem(coat, -1);
    work->show();
    EXPECT_EQ(work->ItemCount(), 1);
    work->hide();
    EXPECT_EQ(work->ItemCount(), 0);
    ASSERT_EQ(box->list(0)->getNumItems(), 1);
    EXPECT_EQ(box->GetItemCount(), 1);
}

TEST_F(MainWindowItems, AnInventoryFromOutsideKeepsItsPlaceAndNoBoxesAreBuilt)
{
    MainWindowDialogs outside;
    auto* stand = new FXDialogBox(&fx.app, "stand-in inventory");
    outside.places[kPlaceInventory] = stand;
    Build(outside);
    EXPECT_EQ(window->DialogAt(kPlaceInventory), stand);
    EXPECT_EQ(window->GetItemBox(), nullptr);
    EXPECT_EQ(window->GetUnionBox(), nullptr);
    delete window;
    window = nullptr;
    delete stand;
}

} // namespace
