// The flower cards (a fresh card per flower received, the flower's own message when
// none came) and the cook box (a copy of the dish into the inventory, refused when it
// is full; dishes bound to their objects).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "RecordingHobbyHosts.h"
#include "app/Strings.h"
#include "hobby/CookBox.h"
#include "hobby/FlowerRecordBox.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

namespace {

using Words = std::vector<std::string>;

class FlowerCardCookTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.LoggedOn()) << h.Failure(); }
    void TearDown() override
    {
        DeleteAllMessageBoxes();
        records.reset();
        if (cook) {
            for (FXint i = 0; i < cook->Dishes()->getNumItems(); ++i)
                delete FXYItem::ItemOf(cook->Dishes()->getItem(i));
            delete cook;
        }
    }

    dialogtest::DialogHarness h;
    RecordingHobbyHosts hosts;
    std::unique_ptr<CFlowerRecords> records;
    FXCookBox* cook = nullptr;
};

TEST_F(FlowerCardCookTest, EachFlowerGetsAFreshCard)
{
    records = std::make_unique<CFlowerRecords>(&h.App(), hosts, FXDialogSkin{}, nullptr);
    FXFlowerRecBox* first = records->Show("Ann", 2, "");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->shown());
    EXPECT_EQ(first->Sender(), "Ann");
    EXPECT_EQ(first->FlowerName(), "Tulip");
    EXPECT_EQ(first->MessageView()->getText(), "With love");
    EXPECT_EQ(hosts.log, (Words{"sound 87"}));
    // A second flower: a second card; one naming no flower shows no name.
    FXFlowerRecBox* second = records->Show("Bob", 9, "hi");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->FlowerName(), "");
    EXPECT_EQ(second->MessageView()->getText(), "hi");
    EXPECT_EQ(records->Cards().size(), 2u);
    // Hidden cards go when the next one comes.
    first->hide();
    second->hide();
    FXFlowerRecBox* third = records->Show("Cy", 2, "x");
    EXPECT_EQ(records->Cards(), (std::vector<FXFlowerRecBox*>{third}));
}

TEST_F(FlowerCardCookTest, CookingPutsACopyOfTheDishIntoTheInventoryUnlessItIsFull)
{
    cook = new FXCookBox(&h.App(), hosts, "", FXDialogSkin{});
    h.App().create();
    cook->AddDish(7, 0x40000009);
    cook->AddDish(99, 1); // no such template
    ASSERT_EQ(cook->Dishes()->getNumItems(), 1);
    const CYItemObject* dish = FXYItem::ItemOf(cook->Dishes()->getItem(0));
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->eoInstanceId, 0x40000009u);

    hosts.count = 99;
    cook->show();
    // The cook button and a double click on the dish's row each cook it.
    ASSERT_TRUE(h.ClickRow(cook->Dishes(), 0));
    ASSERT_TRUE(h.Click(cook, FXCookBox::ID_COOK));
    ASSERT_TRUE(h.DoubleClickRow(cook->Dishes(), 0));
    h.Pump();
    EXPECT_EQ(hosts.log, (Words{"add Soup", "add Soup"}));
    EXPECT_NE(hosts.added.at(0).get(), dish);
    hosts.count = 100;
    ASSERT_TRUE(h.Click(cook, FXCookBox::ID_COOK));
    h.Pump();
    EXPECT_EQ(hosts.log.size(), 2u);
    const auto boxes = OpenMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front()->GetText(), GetUiString(210));
}

TEST_F(FlowerCardCookTest, AStandDishIsReadiedOrRefusedAndDishesGoWhereTheyAreAsked)
{
    cook = new FXCookBox(&h.App(), hosts, "", FXDialogSkin{});
    h.App().create();
    cook->AddDish(12, 0x3000000a);
    EXPECT_EQ(hosts.log, (Words{"stand 805306378"}));
    hosts.standOk = false;
    cook->AddDish(12, 0x3000000b);
    EXPECT_EQ(hosts.log.back(), "error box EOGetObject ::  CYStandFurnitureItemObject::SetEOInstanceID has problem");
    EXPECT_EQ(cook->Dishes()->getNumItems(), 1);
    cook->InsertDish(new CYItemObject("Bread"), 0);
    cook->InsertDish(new CYItemObject("Pie"), -1);
    EXPECT_EQ(std::string(FXYItem::ItemOf(cook->Dishes()->getItem(0))->name.c_str()), "Bread");
    EXPECT_EQ(std::string(FXYItem::ItemOf(cook->Dishes()->getItem(2))->name.c_str()), "Pie");
    cook->show();
    ASSERT_TRUE(h.DoubleClick(cook, FXCookBox::ID_BANNER));
    EXPECT_EQ(hosts.log.back(), "banner 2");
}

// Choosing a dish turns the banner to the dish's picture (by its row's parity) in the
// main window's banner colour, and lets the row go again.
TEST_F(FlowerCardCookTest, SelectingADishSetsTheBannersPictureAndColour)
{
    cook = new FXCookBox(&h.App(), hosts, "", FXDialogSkin{});
    h.App().create();
    FXIcon* first = cook->Banner()->getIcon();
    cook->InsertDish(new CYItemObject("Bread"), -1);
    cook->InsertDish(new CYItemObject("Pie"), -1);
    cook->show();
    ASSERT_TRUE(h.ClickRow(cook->Dishes(), 1));
    h.Pump();
    EXPECT_NE(cook->Banner()->getIcon(), first);
    EXPECT_EQ(cook->Banner()->getTextColor(), RecordingHobbyHosts::kBannerColor);
    EXPECT_FALSE(cook->Dishes()->isItemSelected(1));
    ASSERT_TRUE(h.ClickRow(cook->Dishes(), 0));
    h.Pump();
    EXPECT_EQ(cook->Banner()->getIcon(), first);
}

} // namespace
