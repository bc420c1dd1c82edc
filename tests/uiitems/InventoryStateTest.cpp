// The stand-in server's inventory: its configuration lines, the actions as the store
// answers them, and the owner's client brought in line by replication afterwards.
#include <gtest/gtest.h>

#include <cstring>

#include "CoreState.h"
#include "InventoryState.h"
#include "PlayerState.h"
#include "ReplicaTestSupport.h"
#include "StateItemTemplates.h"
#include "StateTestSupport.h"
#include "gameserver/Stage.h"
#include "replica/Items.h"

namespace {

using namespace replica_test;
using namespace gameserver;
using statetest::TempFolder;

constexpr SSMACHINEID kServer = static_cast<SSMACHINEID>(0x77);
constexpr SSMACHINEID kA = static_cast<SSMACHINEID>(0x1001);
using namespace stateitems;

// Each line goes through ReadConfigLine, and a refused one is reported with its text. EXPECT is
// used because gtest's fatal ASSERT macros cannot stand in a function that returns a value.
Options InventoryOptions(int extraItemsForB = 0)
{
    Options o;
    std::string error;
    // Account a wears only the hat, through slot=5. The tonic and the bread get no price line on
    // purpose: RepairCost answers -1 for the tonic, and the bread shows a meal without a food=
    // code being eaten. The two numbers after a price's template are the gold and the life in
    // days.
    std::vector<std::string> lines = {
        "account a pw money=1000 level=6",
        "account b pw money=10",
        "item a Clothing " + std::to_string(kCoat),
        "item a Clothing " + std::to_string(kHat) + " slot=5",
        "item a Clothing " + std::to_string(kCape),
        "item a Clothing " + std::to_string(kRing),
        "item a Clothing " + std::to_string(kMedal),
        "item a FoodItem " + std::to_string(kTonic),
        "item a FoodItem " + std::to_string(kBread),
        "item a FoodItem " + std::to_string(kStale),
        "price " + std::to_string(kCoat) + " 100 10",
        "price " + std::to_string(kHat) + " 50 10",
        "price " + std::to_string(kCape) + " 100 10",
        "price " + std::to_string(kRing) + " 30 0 unsellable",
        "price " + std::to_string(kMedal) + " 30 5 bound",
        "price " + std::to_string(kStale) + " 1 1 food=9",
        "recipe " + std::to_string(kCape) + " " + std::to_string(kCoat) + " " + std::to_string(kRing) +
            " kind=Clothing",
    };
    for (int i = 0; i < extraItemsForB; ++i) lines.push_back("item b FoodItem " + std::to_string(kBread));
    for (const std::string& line : lines) EXPECT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
    return o;
}

TEST(InventoryConfig, BadLinesAreRefused)
{
    Options o;
    std::string error;
    // All the lines are read into the same options, so the two checks after the loop also show
    // that no refused line left a half-read price or recipe behind.
    for (const char* line : {"price", "price 1 x 2", "price 1 2", "price 1 2 3 cheap", "price 1 2 3 food=x",
                             "recipe 1 2", "recipe 1 2 x", "recipe 1 2 3 kind="})
        EXPECT_FALSE(ReadConfigLine(line, o, error)) << line;
    EXPECT_TRUE(o.prices.empty());
    EXPECT_TRUE(o.recipes.empty());
}

class InventoryState : public ::testing::Test {
protected:
    explicit InventoryState(int extraForB = 0) : state(folder / "state.db", InventoryOptions(extraForB)) {}
    // The account's row of a template (the first one).
    std::int64_t Row(const std::string& account, DWORD templ)
    {
        for (const CarriedItem& i : CarriedItemsOf(state, account))
            if (static_cast<DWORD>(i.templateId) == templ) return i.id;
        // Tests also use -1 as the sign that a row is gone, so an id needed after a sale or a gift
        // must be read before it.
        return -1;
    }
    size_t Count(const std::string& account) { return CarriedItemsOf(state, account).size(); }
    // Must stay declared before state: members are built in this order and destroyed in reverse,
    // so the folder exists when the database opens and outlasts it.
    TempFolder folder;
    GameState state;
};

TEST(InventoryResale, AThirdOfThePriceLessAsTheLifeRunsOut)
{
    struct Case {
        std::int64_t price, lifeDays;
        double durability;
        std::int64_t paid;
    };
    // Durability counts 144 to a day, so 720 is 5 days: 5 of 10 days leaves 60 of the 120 gold,
    // and a third of that is 20. Zero and negative differ: 0 is worn out and pays nothing, while
    // -1 means the item has no life to lose.
    const Case cases[] = {
        {120, 10, 1440, 40}, // a whole life
        {120, 10, 2000, 40}, // more than the template's life
        {120, 10, 720, 20},  // half of it
        {100, 10, 432, 10},  // 3 of 10 days: 30 of 100, of which a third, rounded
        {30, 100, 1440, 1},  // 10 of 100 days
        {120, 10, 0, 0},     // worn out
        {300, 10, -1, 100},  // no life at all: the whole price's third
        {99, 0, 50, 33},     // a life of 0 days keeps the whole price
    };
    for (const Case& c : cases) {
        PriceSeed p;
        p.price = c.price;
        p.lifeDays = c.lifeDays;
        EXPECT_EQ(ResaleValue(p, c.durability), c.paid) << c.price << " " << c.lifeDays << " " << c.durability;
    }
}

TEST_F(InventoryState, SellingAnswersByTheItemAndPaysTheResaleValue)
{
    // The money is a's balance after the sale, not the amount paid. The cases share one store, so
    // the three refusals must leave 1000 untouched before the coat adds 33.
    struct Case {
        DWORD templ;
        int result;
        std::int64_t money;
    };
    // The coat (100 gold) has its whole life: a third of its price.
    const Case cases[] = {
        {kHat, kWornItem, 1000}, {kRing, kUnsellable, 1000}, {kMedal, kUnsellable, 1000}, {kCoat, kSold, 1033}};
    for (const Case& c : cases) {
        EXPECT_EQ(SellItem(state, "a", Row("a", c.templ)), c.result) << c.templ;
        EXPECT_EQ(MoneyOf(state, "a"), c.money) << c.templ;
    }
    EXPECT_EQ(Row("a", kCoat), -1);
    EXPECT_EQ(SellItem(state, "b", Row("a", kCape)), kRefused) << "only the owner sells";
}

TEST_F(InventoryState, FoodTonicAndGifts)
{
    // The answer is the food=9 of the stale item's price line; 0 means the meal was eaten, and its
    // row goes.
    EXPECT_EQ(UseFood(state, "a", Row("a", kStale)), 9u);
    EXPECT_NE(Row("a", kStale), -1) << "a refused meal stays";
    EXPECT_EQ(UseFood(state, "a", Row("a", kBread)), 0u);
    EXPECT_EQ(Row("a", kBread), -1);
    EXPECT_EQ(UseTonic(state, "a", Row("a", kCape)), kRefused);
    EXPECT_EQ(UseTonic(state, "a", Row("a", kTonic)), kTonicUsed);
    EXPECT_EQ(LevelOf(state, "a"), 7);

    // Kept because Row("a", kHat) finds nothing after the gift. The row moves to b under the same
    // id, and as b starts with no items, front() below is the hat.
    const std::int64_t hat = Row("a", kHat);
    EXPECT_EQ(GiveItem(state, "a", "b", Row("a", kMedal)), kRefused) << "bound";
    EXPECT_EQ(GiveItem(state, "a", "b", hat), kGiven);
    EXPECT_EQ(Row("b", kHat), hat);
    EXPECT_EQ(CarriedItemsOf(state, "b").front().slot, -1) << "a worn gift arrives taken off";
    // b owns 10 gold: 11 is refused whole, while exactly 10 may go and brings a from 1000 to 1010.
    EXPECT_EQ(GiveMoney(state, "b", "a", 11), kRefused);
    EXPECT_EQ(GiveMoney(state, "b", "a", 10), kGiven);
    EXPECT_EQ(MoneyOf(state, "a"), 1010);
}

class FullTarget : public InventoryState {
protected:
    // TEST_F builds its fixture without arguments, so the count is passed here. b then starts with
    // kInventoryCapacity breads, and one more item is too many.
    FullTarget() : InventoryState(kInventoryCapacity) {}
};

TEST_F(FullTarget, AGiftToAFullInventoryIsRefusedWithTwo)
{
    EXPECT_EQ(GiveItem(state, "a", "b", Row("a", kCoat)), kTargetFull);
    EXPECT_NE(Row("a", kCoat), -1);
}

TEST_F(InventoryState, UnionByRecipe)
{
    struct Case {
        std::vector<DWORD> items;
        int result;
    };
    // No recipe joins the medal and the coat either, so the first case shows that a bound item is
    // answered before the recipe is looked up.
    const Case cases[] = {{{kMedal, kCoat}, kUnionBound}, {{kCoat, kHat}, kNoRecipe}, {{kCoat}, kNoRecipe}};
    for (const Case& c : cases) {
        std::vector<std::int64_t> rows;
        for (DWORD t : c.items) rows.push_back(Row("a", t));
        EXPECT_EQ(UnionItems(state, "a", rows).result, c.result);
    }
    // An id that is not among a's rows gives kUnionOther, not kNoRecipe.
    EXPECT_EQ(UnionItems(state, "a", {Row("a", kCoat), 99999}).result, kUnionOther);
    const size_t before = Count("a");
    // The recipe line names the two ingredients first and the result last: cape and coat make a
    // ring. Two rows go and one comes, so the count falls by one; a held a ring already, so
    // finding one would prove nothing.
    const UnionAnswer done = UnionItems(state, "a", {Row("a", kCoat), Row("a", kCape)});
    EXPECT_EQ(done.result, kUnionDone);
    EXPECT_EQ(done.newTemplate, kRing);
    EXPECT_EQ(Count("a"), before - 1);
    EXPECT_EQ(Row("a", kCape), -1);
}

TEST_F(InventoryState, RepairCostsWhatTheLifeLacksAndRestoresIt)
{
    // P 100, L 10: d 5 costs 50, d 2.5 costs 75.
    SetDurability(state, Row("a", kCoat), 5 * kDurabilityPerDay);
    SetDurability(state, Row("a", kCape), 2.5 * kDurabilityPerDay);
    const std::vector<std::int64_t> both{Row("a", kCoat), Row("a", kCape)};
    EXPECT_EQ(RepairCost(state, "a", both), 125);
    // Whole items, items without a life and items without a price cannot be repaired.
    EXPECT_EQ(RepairCost(state, "a", {Row("a", kHat)}), -1);
    EXPECT_EQ(RepairCost(state, "a", {Row("a", kRing)}), -1);
    EXPECT_EQ(RepairCost(state, "a", {Row("a", kTonic)}), -1);
    EXPECT_EQ(RepairItems(state, "a", {Row("a", kRing)}), kRepairOther);
    // b's 10 gold would not cover the 125 either, so this answer shows that ownership is checked
    // before the purse.
    EXPECT_EQ(RepairItems(state, "b", both), kRepairOther) << "not b's";
    EXPECT_EQ(RepairItems(state, "a", both), kRepaired);
    EXPECT_EQ(MoneyOf(state, "a"), 875);
    EXPECT_DOUBLE_EQ(DurabilityOf(state, Row("a", kCoat)), 10 * kDurabilityPerDay);
    SetDurability(state, Row("a", kCoat), 0);
    // At durability 0 the coat's repair costs its full 100 gold, so a purse of 99 is one short.
    state.Transaction([&] { state.Prepare("UPDATE money SET amount = 99 WHERE account = 'a'").Run(); });
    EXPECT_EQ(RepairItems(state, "a", {Row("a", kCoat)}), kTooLittleGold);
}

TEST_F(InventoryState, TheOwnersClientFollowsTheStore)
{
    TestStage viewer;
    viewer.Start(static_cast<DWORD>(kA), 0x77);
    // The stage's calls are handed straight to the viewer in place of a network. The arguments
    // open with a four-byte length, and what follows it is the data Recv takes. The lambda holds
    // viewer by reference, so viewer is declared first and outlives the stage.
    Stage stage(
        state,
        [&](SSMACHINEID, const ServerCall& call) {
            DWORD length = 0;
            ASSERT_GE(call.args.size(), 4u);
            std::memcpy(&length, call.args.data(), 4);
            ASSERT_TRUE(viewer.Recv(Bytes(call.args.begin() + 4, call.args.end()), 0x77));
        },
        kServer);
    stage.Join(kA, "a", "1010100001");
    // Item objects are numbered kItemObjectIdBase plus the row id. This is worked out before the
    // sale, while the row can still be found.
    const EOOBJECTID coat = MakeObjectId(kItemObjectIdBase + static_cast<DWORD>(Row("a", kCoat)));
    // The purse's object id is not known here, so the first Money object among the sixteen ids
    // from 0x10000 is taken; -1 means the viewer has none.
    auto purse = [&]() -> LONG {
        for (DWORD id = 0x10000; id < 0x10010; ++id)
            if (auto* m = viewer.Object<in_stage_client::Money>(id)) return m->GetAmount();
        return -1;
    };
    ASSERT_NE(viewer.Object<in_stage_client::Clothing>(ObjectIdValue(coat)), nullptr);
    EXPECT_EQ(purse(), 1000);
    ASSERT_EQ(SellItem(state, "a", Row("a", kCoat)), kSold);
    // SellItem is given only the store, so the stage has to be told to compare and send: the
    // coat's object then leaves the viewer and the purse becomes 1033.
    stage.SyncInventory("a");
    EXPECT_EQ(viewer.Object<in_stage_client::Clothing>(ObjectIdValue(coat)), nullptr);
    EXPECT_EQ(purse(), 1033);
}

} // namespace
