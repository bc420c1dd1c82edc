// Double-clicking rows and wear places: the cases in their order, the wear and
// take-off rules between the wear places, the avatar's slots and list 0, and the rod.
#include <algorithm>
#include <functional>

#include "ItemBoxFixture.h"
#include "app/UiFormat.h"

namespace inventorytest {
namespace {

class WearTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        box->show();
    }
    // Holds one item and double-clicks its row (list 0 unless said).
    void Wear(LONG id, int list = 0)
    {
        const int row = box->list(list)->getNumItems();
        Hold(id);
        DoubleClick(list, row);
    }
    long RowCount(const std::string& name) const
    {
        const Words rows = Rows(0);
        return std::count(rows.begin(), rows.end(), name);
    }
    std::string WornName(int place) const
    {
        CYItemObject* w = box->wornItem(place);
        return w ? w->name.c_str() : "";
    }
};

TEST_F(WearTest, RefusalsLeaveTheItemInItsList)
{
    struct Case {
        LONG id;
        int text;
    };
    game->sex = 0;
    game->level = 10;
    const Case cases[] = {{kForWoman, 37}, {kHighLevel, 1006}, {kCouple, 1005}};
    for (const Case& c : cases) {
        DeleteAllMessageBoxes();
        Wear(c.id);
        EXPECT_EQ(LastBox(), GetUiString(c.text)) << c.text;
    }
    EXPECT_EQ(Rows(0), (Words{"Skirt", "Crown", "Couple"}));
    EXPECT_TRUE(Log("attach").empty());
    DeleteAllMessageBoxes();
    // With a partner's name of two characters the couple dress goes on.
    game->partner = "Jo";
    DoubleClick(0, 2);
    EXPECT_EQ(WornName(2), "Couple");
    // Parts 0 and 1 have no place: nothing happens.
    game->log.clear();
    Wear(Dress(1));
    EXPECT_TRUE(game->log.size() <= 2) << "only the selection's sound";
    EXPECT_TRUE(Log("attach").empty());
}

TEST_F(WearTest, AWholeBodyDressTakesEverythingOffAndBlocksOthers)
{
    Wear(Dress(3));
    Wear(Dress(6));
    Wear(kWholeBody);
    EXPECT_EQ(WornName(1), "Costume");
    EXPECT_EQ(WornName(6), "");
    EXPECT_EQ(WornName(4), "");
    for (const char* name : {"Dress3", "Dress6"}) EXPECT_TRUE(RowCount(name) == 1) << name;
    DeleteAllMessageBoxes();
    Wear(Dress(9));
    EXPECT_EQ(LastBox(), GetUiString(1028));
    EXPECT_EQ(WornName(3), "");
}

TEST_F(WearTest, PartElevenEmptiesPlacesSixAndSevenAndFourWithTheFullSuitFlag)
{
    Wear(Dress(3)); // place 6
    Wear(Dress(4)); // place 7
    Wear(Dress(6)); // place 4
    const int before = box->GetItemCount();
    Wear(kOnePiece);
    EXPECT_EQ(WornName(6), "OnePiece");
    EXPECT_EQ(WornName(7), "");
    EXPECT_EQ(WornName(4), "Dress6") << "without the flag place 4 stays";
    EXPECT_EQ(box->GetItemCount(), before + 1);
    Wear(kSuit);
    EXPECT_EQ(WornName(6), "Suit");
    EXPECT_EQ(WornName(4), "");
    EXPECT_EQ(game->slots[6], nullptr);
    for (const char* name : {"Dress3", "Dress4", "Dress6", "OnePiece"}) EXPECT_EQ(RowCount(name), 1) << name;
    // Part 6 over a full suit takes the suit off; part 4 over part 11 too.
    Wear(Dress(6));
    EXPECT_EQ(WornName(6), "");
    EXPECT_EQ(WornName(4), "Dress6");
    Wear(kOnePiece);
    Wear(kOtherPart4);
    EXPECT_EQ(WornName(6), "");
    EXPECT_EQ(WornName(7), "Trousers");
    EXPECT_EQ(game->slots[11], nullptr);
}

TEST_F(WearTest, AnOccupiedPlaceReturnsItsItemAndTheCountStays)
{
    Wear(Dress(9));
    const int before = box->GetItemCount();
    game->log.clear();
    Wear(Dress(9));
    EXPECT_EQ(box->GetItemCount(), before + 1) << "one new row, one worn swapped";
    EXPECT_EQ(Rows(0), (Words{"Dress9"}));
    // One worn-item sync and one wear sound per change; the special flag of the
    // parts 2-5 cleared.
    Wear(Dress(2));
    EXPECT_EQ(Log("sync").size(), 2u);
    EXPECT_EQ(Log("sound 46").size(), 2u);
    EXPECT_EQ(Log("clear special"), (Words{"clear special 2"}));
    // Row 0 of list 0 becomes the selection after the change.
    EXPECT_EQ(box->list(0)->getCurrentItem(), 0);
}

TEST_F(WearTest, TakingOffShowsTheDefaultDressAndWhatTheHatHid)
{
    Wear(kHat);
    game->log.clear();
    ASSERT_TRUE(h->DoubleClick(box, FXItemBox::ID_WEAR_FIRST));
    EXPECT_EQ(WornName(0), "");
    EXPECT_EQ(Rows(0), (Words{"Hat"}));
    EXPECT_EQ(Log("default dress"), (Words{"default dress 5", "default dress 1"}));
    // A completed dress set plays its sound after the wear sound.
    game->dressSet = Dress(3);
    game->log.clear();
    DoubleClick(0, 0);
    EXPECT_EQ(Log("sound"), (Words{"sound 46", "sound 244"}));
}

TEST_F(WearTest, TheRodGoesToPlaceFiveUnlessARuleRefusesIt)
{
    struct Case {
        const char* what;
        std::function<void(RecordingItemBoxGame&)> set;
        int text;
    };
    const Case cases[] = {
        {"waiting", [](RecordingItemBoxGame& g) { g.SetWaiting(true); }, 39},
        {"terrain", [](RecordingItemBoxGame& g) { g.rodlessTerrain = true; }, 40},
        {"holding", [](RecordingItemBoxGame& g) { g.holdingRod = true; }, 42},
        {"level", [](RecordingItemBoxGame& g) { g.level = 0; }, 0},
    };
    Hold(kRod);
    for (const Case& c : cases) {
        game->SetWaiting(false);
        game->rodlessTerrain = game->holdingRod = false;
        game->level = 10;
        c.set(*game);
        DeleteAllMessageBoxes();
        DoubleClick(1, 0);
        if (c.text) {
            EXPECT_EQ(LastBox(), GetUiString(c.text)) << c.what;
            EXPECT_EQ(box->wornItem(5), nullptr) << c.what;
        } else {
            EXPECT_EQ(LastBox(), "") << c.what << ": a rod of level 0 is for everyone";
        }
    }
    EXPECT_EQ(WornName(5), "Rod");
    EXPECT_TRUE(Rows(1).empty());
    EXPECT_EQ(Log("fish with"), (Words{"fish with Rod"}));
    // Double-clicking place 5 only hides the fishing box.
    ASSERT_TRUE(h->DoubleClick(box, FXItemBox::ID_WEAR_FIRST + 5));
    EXPECT_EQ(WornName(5), "Rod");
    EXPECT_TRUE(std::count(game->log.begin(), game->log.end(), "hide fishing box") == 1);
    // A rod worn to nothing is refused with 1070.
    box->wornItem(5)->durability = 0.05f;
    DeleteAllMessageBoxes();
    EXPECT_FALSE(box->TakeFishingRod(box->wornItem(5), false, true));
    EXPECT_EQ(LastBox(), GetUiString(1070));
}

TEST_F(WearTest, OpenWindowsTakeTheRowInTheirOrder)
{
    Hold(kPlain);
    Hold(kBound);
    // Trade before union before repair; bound items never move.
    box->trading = box->unionOpen = box->repairOpen = 1;
    DoubleClick(0, 1);
    EXPECT_EQ(LastBox(), GetUiString(34));
    DoubleClick(0, 0);
    EXPECT_EQ(Log("offer").size(), 1u);
    box->trading = 0;
    Hold(kPlain);
    DoubleClick(0, 1);
    DoubleClick(0, 0);
    EXPECT_EQ(LastBox(), GetUiString(1042));
    game->unionCount = 6;
    Hold(kPlain);
    DoubleClick(0, 1);
    EXPECT_EQ(LastBox(), GetUiString(1029));
    box->unionOpen = 0;
    DoubleClick(0, 1);
    DoubleClick(0, 0);
    EXPECT_EQ(LastBox(), GetUiString(1041));
    EXPECT_EQ(Log("to union").size(), 1u);
    EXPECT_EQ(Log("to repair").size(), 1u);
    EXPECT_EQ(Rows(0), (Words{"Medal"}));
    // A locked trade takes nothing.
    box->repairOpen = 0;
    box->trading = 1;
    game->tradeLocked = true;
    Hold(kPlain);
    DoubleClick(0, 1);
    EXPECT_EQ(Rows(0), (Words{"Medal", "Lantern"}));
}

TEST_F(WearTest, TarotOpensTheDeckAndFoodAsksFirst)
{
    Wear(kTarot);
    EXPECT_EQ(Log("tarot deck").size(), 1u);
    Wear(kTonic, 2);
    EXPECT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(1370), {"Tonic"}));
    DeleteAllMessageBoxes();
    Wear(kFoodBait, 1);
    EXPECT_EQ(LastBox(), "") << "bait is not eaten";
}

} // namespace
} // namespace inventorytest
