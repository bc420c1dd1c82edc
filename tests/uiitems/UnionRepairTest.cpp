// The union and repair boxes beside the inventory, against the stand-in server: items
// moved in by double-click, the six-item limit, the repair quote, the server's answers
// and everything given back when the box hides.
#include "CoreState.h"
#include "InventoryState.h"
#include "ItemBoxFixture.h"
#include "PlayerState.h"
#include "app/UiFormat.h"
#include "gameserver/Stage.h"
#include "tarvofox/FXLabel.h"

namespace inventorytest {
namespace {

// Server templates beyond the client's table: a second lantern-like item, bound there.
const LONG kSecret = MakeItemId(CLASS_ITEM, 3);

class UnionRepairTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        std::vector<CYItemObject*> t = SampleTemplates();
        t.push_back(Named(new CYItemObject("Secret"), kSecret, 10, 100));
        table.reset();
        table = std::make_unique<TemplateTable>(t);
        unionBox = new FXUnionBox(&h->App(), *box, *game);
        repairBox = new FXRepairBox(&h->App(), *box, *game);
        game->unionBox = unionBox;
        game->repairBox = repairBox;
        h->App().create();
        box->show();
        gameserver::GameState& state = h->Server().State();
        const auto held = gameserver::CarriedItemsOf(state, "player");
        // Lives in days, in the order the lines give the items.
        const double days[] = {5, 2.5, 10, 4, 3};
        for (size_t i = 0; i < held.size(); ++i) {
            gameserver::SetDurability(state, held[i].id, days[i] * gameserver::kDurabilityPerDay);
            box->OnItemChanged(static_cast<LONG>(held[i].templateId), 1,
                               gameserver::kItemObjectIdBase + static_cast<DWORD>(held[i].id),
                               static_cast<float>(days[i] * gameserver::kDurabilityPerDay) - 0.5f, 0);
        }
        g_inventoryApplied = true;
    }
    void TearDown() override
    {
        DeleteAllMessageBoxes();
        delete unionBox;
        delete repairBox;
        ItemBoxTest::TearDown();
    }
    std::vector<std::string> ServerLines() const override
    {
        auto t = [](LONG id) { return std::to_string(id); };
        return {"account player2 pw",
                "item player Item " + t(kPlain),
                "item player Item " + t(kPlain),
                "item player Item " + t(kPlain),
                "item player Clothing " + t(Dress(3)),
                "item player Item " + t(kSecret),
                "price " + t(kPlain) + " 100 10",
                "price " + t(Dress(3)) + " 100 30",
                "price " + t(kSecret) + " 100 10 bound",
                "recipe " + t(kPlain) + " " + t(Dress(3)) + " " + t(kTarot) + " kind=TaroCard"};
    }
    // Double-clicks the inventory's row of list 0 that shows the object.
    void Move(int row) { DoubleClick(0, row); }
    // Double-clicks the work box's row, giving its item back.
    void GiveBack(FXItemWorkBox* work, FXint row)
    {
        ASSERT_TRUE(h->DoubleClickRow(work->list(), row)) << "row " << row;
    }
    Words BoxRows(FXItemWorkBox* b) const
    {
        Words out;
        for (FXint i = 0; i < b->list()->getNumItems(); ++i)
            out.push_back(static_cast<FXYItem*>(b->list()->getItem(i))->getItemObject()->name.c_str());
        return out;
    }
    std::string Message(FXItemWorkBox* b) const { return b->getTitleLabel()->getText(); }

    FXUnionBox* unionBox = nullptr;
    FXRepairBox* repairBox = nullptr;
};

TEST_F(UnionRepairTest, TheUnionBoxTakesSixAndTheServerCombines)
{
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_UNION));
    ASSERT_TRUE(unionBox->shown());
    EXPECT_EQ(unionBox->getX(), 368);
    EXPECT_EQ(Message(unionBox), std::string("  ") + GetUiString(1019));
    EXPECT_EQ(unionBox->captionLabel()->getText(), FormatUiTextOrValues(GetUiString(1018), {"Me"}));
    for (int i = 0; i < 3; ++i) Hold(kPlain);
    // Five server items and three more: the seventh is refused.
    for (int i = 0; i < 6; ++i) Move(0);
    EXPECT_EQ(unionBox->ItemCount(), 6);
    DeleteAllMessageBoxes();
    Move(0);
    EXPECT_EQ(LastBox(), GetUiString(1029));
    EXPECT_EQ(unionBox->ItemCount(), 6);
    // Double-clicking a row of the box gives it back.
    GiveBack(unionBox, 5);
    EXPECT_EQ(unionBox->ItemCount(), 5);

    // Closing gives every row back, the last first, and asks for the rebuild.
    const Words inBox = BoxRows(unionBox);
    const size_t before = Rows(0).size();
    ASSERT_TRUE(h->Click(unionBox, FXItemWorkBox::ID_CLOSE));
    EXPECT_FALSE(unionBox->shown());
    EXPECT_FALSE(box->unionOpen);
    EXPECT_FALSE(g_inventoryApplied);
    const Words back = Rows(0);
    ASSERT_EQ(back.size(), before + inBox.size());
    EXPECT_EQ(Words(back.end() - static_cast<long>(inBox.size()), back.end()), Words(inBox.rbegin(), inBox.rend()));
}

TEST_F(UnionRepairTest, AUnionByRecipeAndTheServersRefusal)
{
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_UNION));
    // Rows: Lantern x3, Dress3, Secret. Bound on the server: 18.
    Move(4);
    ASSERT_TRUE(h->Click(unionBox, FXItemWorkBox::ID_GO));
    EXPECT_EQ(LastBox(), GetUiString(1038));
    Answer(1);
    EXPECT_EQ(Message(unionBox), std::string("  ") + GetUiString(1042));
    EXPECT_TRUE(unionBox->shown());
    GiveBack(unionBox, 0);
    // Two lanterns make nothing: 20.
    Move(0);
    Move(0);
    ASSERT_TRUE(h->Click(unionBox, FXItemWorkBox::ID_GO));
    Answer(1);
    EXPECT_EQ(Message(unionBox), std::string("  ") + GetUiString(1029));
    while (unionBox->ItemCount() > 0) {
        GiveBack(unionBox, 0);
    }
    EXPECT_EQ(Rows(0), (Words{"Lantern", "Dress3", "Secret", "Lantern", "Lantern"}));

    Move(1);
    Move(0);
    EXPECT_EQ(BoxRows(unionBox), (Words{"Dress3", "Lantern"}));
    // The same object twice goes to the server once.
    unionBox->AddItem(CloneItemById(kPlain), -1);
    static_cast<FXYItem*>(unionBox->list()->getItem(2))->getItemObject()->eoInstanceId =
        static_cast<FXYItem*>(unionBox->list()->getItem(1))->getItemObject()->eoInstanceId;
    const std::vector<DWORD> ids = unionBox->ObjectIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], static_cast<FXYItem*>(unionBox->list()->getItem(1))->getItemObject()->eoInstanceId);
    ASSERT_TRUE(h->Click(unionBox, FXItemWorkBox::ID_GO));
    Answer(1);
    EXPECT_EQ(Log("sound 247").size(), 1u);
    EXPECT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(1031), {"Tarot"}));
    EXPECT_FALSE(unionBox->shown());
    bool tarot = false;
    for (const auto& i : gameserver::CarriedItemsOf(h->Server().State(), "player")) tarot |= i.templateId == kTarot;
    EXPECT_TRUE(tarot);
}

TEST_F(UnionRepairTest, TheRepairQuoteWalksFromTheLastRow)
{
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_REPAIR));
    ASSERT_TRUE(repairBox->shown());
    // P 100, L 10: d 5 costs 50 and d 2.5 costs 75.
    Move(0);
    Move(0);
    int refusal = 0;
    EXPECT_EQ(repairBox->Quote(refusal), 125);
    ASSERT_TRUE(h->Click(repairBox, FXItemWorkBox::ID_GO));
    EXPECT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(1027), {125}));
    // Too little gold: the server's 19 on the message line.
    Answer(1);
    EXPECT_EQ(Message(repairBox), std::string("  ") + GetUiString(25));
    EXPECT_TRUE(repairBox->shown());

    // Walking from the last row: a whole item (d 10 of 10) stops it with 1034, a fish
    // after it with 1033.
    Move(0);
    EXPECT_EQ(repairBox->Quote(refusal), -1);
    EXPECT_EQ(refusal, 1034);
    Hold(kFish);
    DoubleClick(1, 0);
    EXPECT_EQ(BoxRows(repairBox), (Words{"Lantern", "Lantern", "Lantern", "Carp"}));
    EXPECT_EQ(repairBox->Quote(refusal), -1);
    EXPECT_EQ(refusal, 1033);
    for (int row : {3, 2}) {
        GiveBack(repairBox, row);
    }

    // With the gold, the repair goes through.
    h->Server().State().Transaction(
        [&] { h->Server().State().Prepare("UPDATE money SET amount = 1000 WHERE account = 'player'").Run(); });
    ASSERT_TRUE(h->Click(repairBox, FXItemWorkBox::ID_GO));
    Answer(1);
    EXPECT_EQ(h->Received(10279).size(), 2u);
    EXPECT_EQ(LastBox(), GetUiString(1037));
    EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "player"), 875);
    EXPECT_FALSE(repairBox->shown());
    EXPECT_FALSE(box->repairOpen);
}

TEST_F(UnionRepairTest, HidingTheInventoryClosesBothBoxes)
{
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_UNION));
    Move(0);
    box->hide();
    EXPECT_FALSE(unionBox->shown());
    EXPECT_EQ(unionBox->ItemCount(), 0);
    EXPECT_FALSE(game->Waiting());
}

} // namespace
} // namespace inventorytest
