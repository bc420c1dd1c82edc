// The merchant's shop window on the harness: the shop's answer into four tabs with
// their marks, the refusal, placing, sorting and the selected good's description.
#include "ItemBoxFixture.h"
#include "core/RHMClient.h"
#include "items/FXMenuBox.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXText.h"

namespace inventorytest {
namespace {

class MenuBoxTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        menu = new FXMenuBox(&h->App(), *game);
        menu->create();
        // Dress of slot 9 is a set piece here.
        static_cast<CYDressItemObject*>(FindItemTemplate(Dress(9)))->setId = MakeItemId(CLASS_SETDRESS, 1);
    }
    void TearDown() override
    {
        static_cast<CYDressItemObject*>(FindItemTemplate(Dress(9)))->setId = 0;
        DeleteAllMessageBoxes();
        delete menu;
        ItemBoxTest::TearDown();
    }
    // A tab's rows: name, and the mark letter when the row has one.
    Words Tab(int tab) const
    {
        Words out;
        FXYItemList* l = menu->list(tab);
        for (FXint i = 0; i < l->getNumItems(); ++i) {
            auto* row = static_cast<FXYItem*>(l->getItem(i));
            std::string s = row->getItemObject()->name.c_str();
            const FXuint st = row->getState();
            if (st & ITEM_MARK_NEW) s += " N";
            if (st & ITEM_MARK_LIMIT) s += " L";
            if (st & ITEM_MARK_SALE) s += " S";
            out.push_back(s);
        }
        return out;
    }
    std::vector<std::string> ServerLines() const override
    {
        auto t = [](LONG id) { return std::to_string(id); };
        return {"shop 1010110001 " + t(kPlain) + " code=G price=300", "shop 1010110001 " + t(Dress(3)) + " code=N count=2",
                "shop 1010110001 " + t(Dress(8))};
    }
    FXMenuBox* menu = nullptr;
};

TEST_F(MenuBoxTest, ARefusedShopStaysHidden)
{
    // Outside any place the server has no shop to answer with.
    menu->show();
    EXPECT_FALSE(menu->shown());
    EXPECT_EQ(LastBox(), GetUiString(19));
    ASSERT_FALSE(h->Notices().notices.empty());
    EXPECT_EQ(h->Notices().notices.back().text, "GetShopInfo error result = 0\r\n");
}

TEST_F(MenuBoxTest, ThePlacesGoodsFromTheServer)
{
    ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, "1010110001", CString("")), 0);
    menu->show();
    ASSERT_TRUE(menu->shown());
    EXPECT_EQ(Tab(0), (Words{"Lantern"}));
    EXPECT_EQ(Tab(1), (Words{"Dress8"}));
    EXPECT_EQ(Tab(3), (Words{"Dress3 N"}));
    EXPECT_EQ(static_cast<FXYItem*>(menu->list(0)->getItem(0))->getItemObject()->GetTemplateValue(), 300);
    ASSERT_EQ(h->Received(10185).size(), 1u);
}

TEST_F(MenuBoxTest, TabsMarksPlacingAndSorting)
{
    game->shopGoods = std::vector<ShopRecord>{
        {kPlain, "G", 1, 300, 0},   {Dress(8), "g", 1, 0, 0},  {Dress(3), "N", 1, 50, 0}, {Dress(4), "L", 1, 70, 0},
        {kTarot, "S", 1, 5, 0},     {Dress(9), "N", 1, 0, 0},  {Dress(2), "", 1, 0, 0},   {MakeItemId(CLASS_ITEM, 999), "G", 1, 0, 0},
    };
    menu->show();
    ASSERT_TRUE(menu->shown());
    EXPECT_EQ(menu->getX(), FXMenuBox::kFirstX);
    EXPECT_EQ(menu->getY(), FXMenuBox::kFirstY);
    // The shown tab sorted by name, descending; the others as the shop sent them; each
    // good with its mark; the unknown template skipped.
    EXPECT_EQ(Tab(0), (Words{"Lantern", "Dress2"}));
    EXPECT_EQ(Tab(1), (Words{"Dress8"}));
    EXPECT_EQ(Tab(2), (Words{"Dress9 N"}));
    EXPECT_EQ(Tab(3), (Words{"Dress3 N", "Dress4 L", "Tarot S"}));
    EXPECT_TRUE(menu->list(0)->shown());
    EXPECT_FALSE(menu->list(3)->shown());
    EXPECT_FALSE(menu->setBuyButton()->isEnabled());

    // Tab 3, sorted by price: the shop's price replaces the template's.
    menu->handle(menu, FXSEL(SEL_COMMAND, FXMenuBox::ID_TAB0 + 3), nullptr);
    EXPECT_EQ(menu->currentTab(), 3);
    EXPECT_TRUE(menu->list(3)->shown());
    EXPECT_EQ(Tab(3), (Words{"Tarot S", "Dress4 L", "Dress3 N"}));
    menu->sortBox()->setCurrentItem(2);
    menu->handle(menu->sortBox(), FXSEL(SEL_COMMAND, FXMenuBox::ID_SORT), nullptr);
    EXPECT_EQ(Tab(3), (Words{"Dress4 L", "Dress3 N", "Tarot S"}));
    // The set tab shows the set's widgets.
    menu->handle(menu, FXSEL(SEL_COMMAND, FXMenuBox::ID_TAB0 + 2), nullptr);
    EXPECT_TRUE(menu->setBuyButton()->isEnabled());
    EXPECT_TRUE(menu->setPieces()->shown());

    // Selecting shows the description.
    menu->handle(menu, FXSEL(SEL_COMMAND, FXMenuBox::ID_TAB0), nullptr);
    FindItemTemplate(kPlain)->SetUserText("A lamp for the night.");
    menu->list(0)->setCurrentItem(0);
    menu->handle(menu->list(0), FXSEL(SEL_COMMAND, FXMenuBox::ID_LIST), nullptr);
    EXPECT_EQ(menu->description()->getText(), "A lamp for the night.");

    // A later opening centres the box and asks the server again.
    menu->hide();
    menu->show();
    EXPECT_EQ(menu->getX(), (800 - FXMenuBox::kWidth) / 2);
    EXPECT_EQ(menu->getY(), (600 - FXMenuBox::kHeight) / 2);
    EXPECT_EQ(Log("shop info").size(), 2u);
    EXPECT_EQ(menu->currentTab(), 0);
}

} // namespace
} // namespace inventorytest
