// The merchant's shop window on the harness: the shop's answer into four tabs with
// their marks, the refusal, placing, sorting and the selected good's description.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ImageCompare.h"
#include "ItemBoxFixture.h"
#include "core/RHMClient.h"
#include "items/FXMenuBox.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTextField.h"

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
        return {"shop 1010110001 " + t(kPlain) + " code=G price=300",
                "shop 1010110001 " + t(Dress(3)) + " code=N count=2", "shop 1010110001 " + t(Dress(8))};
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
        {kPlain, "G", 1, 300, 0},  {Dress(8), "g", 1, 0, 0},
        {Dress(3), "N", 1, 50, 0}, {Dress(4), "L", 1, 70, 0},
        {kTarot, "S", 1, 5, 0},    {Dress(9), "N", 1, 0, 0},
        {Dress(2), "", 1, 0, 0},   {MakeItemId(CLASS_ITEM, 999), "G", 1, 0, 0},
    };
    menu->show();
    ASSERT_TRUE(menu->shown());
    // The first place, at the right edge, kept whole inside the 800-pixel window.
    EXPECT_EQ(menu->getX(), 800 - FXMenuBox::kWidth);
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
    ASSERT_TRUE(h->Click(menu, FXMenuBox::ID_TAB0 + 3));
    EXPECT_EQ(menu->currentTab(), 3);
    EXPECT_TRUE(menu->list(3)->shown());
    EXPECT_EQ(Tab(3), (Words{"Tarot S", "Dress4 L", "Dress3 N"}));
    ASSERT_TRUE(h->Input().ChooseRow(menu->sortBox(), 2));
    EXPECT_EQ(Tab(3), (Words{"Dress4 L", "Dress3 N", "Tarot S"}));
    // The set tab shows the set's widgets.
    ASSERT_TRUE(h->Click(menu, FXMenuBox::ID_TAB0 + 2));
    EXPECT_TRUE(menu->setBuyButton()->isEnabled());
    EXPECT_TRUE(menu->setPieces()->shown());

    // Selecting shows the description.
    ASSERT_TRUE(h->Click(menu, FXMenuBox::ID_TAB0));
    FindItemTemplate(kPlain)->SetUserText("A lamp for the night.");
    ASSERT_TRUE(h->ClickRow(menu->list(0), 0));
    EXPECT_EQ(menu->description()->getText(), "A lamp for the night.");

    // A later opening centres the box and asks the server again.
    menu->hide();
    menu->show();
    EXPECT_EQ(menu->getX(), (800 - FXMenuBox::kWidth) / 2);
    EXPECT_EQ(menu->getY(), (600 - FXMenuBox::kHeight) / 2);
    EXPECT_EQ(Log("shop info").size(), 2u);
    EXPECT_EQ(menu->currentTab(), 0);
}

// Whether the recorded drawing holds the calls in this order (others may come between).
bool DrawsInOrder(const Words& drawn, const Words& calls)
{
    auto at = drawn.begin();
    for (const std::string& c : calls) {
        at = std::find(at, drawn.end(), c);
        if (at == drawn.end()) return false;
        ++at;
    }
    return true;
}

TEST_F(MenuBoxTest, ItsOwnDrawingLeavesTheCurrentTabOpen)
{
    game->shopGoods = std::vector<ShopRecord>{{kPlain, "G", 1, 300, 0}};
    menu->show();
    ASSERT_TRUE(menu->shown());
    const Words drawn = h->Drawn(menu);
    // The body, the well behind the goods, the separators and the description area.
    EXPECT_TRUE(
        DrawsInOrder(drawn, {"fore(FF0088CF)", "fill(4,24,542,372)", "fore(FF0059AD)", "fill(143,52,253,216)"}));
    for (const Words& separator :
         {Words{"fore(FF0059AD)", "line(143,275,539,275)", "fore(FF18CBF7)", "line(143,276,539,276)"},
          Words{"fore(FF0059AD)", "line(13,319,539,319)", "fore(FF18CBF7)", "line(13,320,539,320)"},
          Words{"fore(FF0059AD)", "line(13,360,539,360)", "fore(FF18CBF7)", "line(13,361,539,361)"}})
        EXPECT_TRUE(DrawsInOrder(drawn, separator)) << separator[1];
    EXPECT_TRUE(DrawsInOrder(drawn, {"fore(FF08BAFF)", "fill(417,111,123,158)", "fore(FF0859AD)"}));
    // The tab row: borders, tops and highlights of every tab, and the line to the right.
    for (const char* line : {"line(142,28,142,45)", "line(395,28,395,45)", "line(143,27,203,27)", "line(335,27,394,27)",
                             "line(143,29,143,44)", "line(396,29,396,44)", "line(396,46,538,46)", "line(396,45,538,45)",
                             "line(13,28,395,28)", "line(13,27,141,27)"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), line), drawn.end()) << line;
    // The tabs not shown are closed below; the shown one is open.
    const struct {
        int tab;
        const char* closing;
    } tabs[] = {
        {0, "line(143,46,203,46)"}, {1, "line(205,46,260,46)"}, {2, "line(262,46,333,46)"}, {3, "line(335,46,394,46)"}};
    for (int shown : {0, 2}) {
        ASSERT_TRUE(h->Click(menu, FXMenuBox::ID_TAB0 + shown));
        const Words now = h->Drawn(menu);
        for (const auto& t : tabs)
            EXPECT_EQ(std::find(now.begin(), now.end(), t.closing) == now.end(), t.tab == shown)
                << shown << " " << t.closing;
    }
}

TEST_F(MenuBoxTest, ItsTextsReadWhenTheInventoryWasBuiltFirst)
{
    // The fixture builds the inventory before the shop, as the main window does, and the
    // inventory leaves its list colours as the application's defaults: a near-black red
    // for the text back. The goods' names, the sort choice and the description are black
    // on their own backs; the application's default stays for windows made later.
    auto rgb = [](FXColor c) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(c & 0xff),
                                           static_cast<std::uint8_t>((c >> 8) & 0xff),
                                           static_cast<std::uint8_t>((c >> 16) & 0xff)};
    };
    const auto black = rgb(0xff000000);
    std::vector<std::pair<std::string, FXColor>> backs;
    for (int tab = 0; tab < 4; ++tab) backs.emplace_back("tab " + std::to_string(tab), menu->list(tab)->getBackColor());
    for (FXWindow* w = menu->getFirst(); w; w = w->getNext())
        for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
            if (auto* combo = dynamic_cast<FXComboBox*>(c))
                backs.emplace_back("sort", combo->getField()->getBackColor());
            if (auto* text = dynamic_cast<FXText*>(c)) backs.emplace_back("description", text->getBackColor());
        }
    ASSERT_EQ(backs.size(), 6u);
    for (const auto& [what, back] : backs) {
        const auto b = rgb(back);
        EXPECT_GE(rhmtest::ContrastRatio(black.data(), b.data()), 4.5) << what;
    }
    EXPECT_NE(h->App().getBackColor(), 0xffffffffu);
}

} // namespace
} // namespace inventorytest