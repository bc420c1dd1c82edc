// A fish kept from the lake and sold from the bag: the stand-in pays exactly the price
// the client's inventory asks for it, by its length and its ratio.
#include <gtest/gtest.h>

#include "CoreState.h"
#include "FishingState.h"
#include "InventoryState.h"
#include "StateTestSupport.h"
#include "objects/FishingItems.h"

namespace {

using namespace gameserver;

constexpr LONG kCarp = 0x2B0003;
constexpr LONG kListPrice = 2000;

Options FishOptions()
{
    Options o;
    std::string error;
    for (const std::string& line : {std::string("account a pw money=100"),
                                    "price " + std::to_string(kCarp) + " " + std::to_string(kListPrice) + " 3"})
        EXPECT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
    return o;
}

TEST(FishSale, TheStandInPaysWhatTheInventoryAsks)
{
    statetest::TempFolder folder;
    GameState state(folder / "state.db", FishOptions());
    const struct {
        float length;
        LONG ratio;
        std::int64_t paid; // the same by the client's count, checked below
    } fish[] = {
        {20.0f, 0, 40},   // no ratio: the whole value of a 20 cm carp
        {42.5f, 50, 42},  // half of the whole 85
        {33.3f, 100, 66}, // all of 66.6, cut to whole gold
        {33.3f, 1, 0},    // a percent of 66 is less than a gold piece
        {20.0f, 150, 0},  // a ratio above a hundred brings nothing
        {20.0f, -3, 0},   // and so does one below nothing
        {0.4f, 0, 0},     // a tiddler is worth less than a gold piece
    };
    for (const auto& f : fish) {
        const std::int64_t row = KeepCaughtFish(state, "a", kCarp & 0xFFFF, f.length, f.ratio);
        ASSERT_GT(row, 0);
        const std::int64_t before = MoneyOf(state, "a");
        ASSERT_EQ(SellItem(state, "a", row), kSold) << f.length << " cm, ratio " << f.ratio;
        const std::int64_t paid = MoneyOf(state, "a") - before;
        EXPECT_EQ(paid, f.paid) << f.length << " cm, ratio " << f.ratio;
        EXPECT_EQ(paid, CYFishItemObject::SaleValue(kListPrice, f.length, true, f.ratio))
            << f.length << " cm, ratio " << f.ratio;
        EXPECT_FALSE(CaughtFishOf(state, row).has_value()) << "the sold fish is gone";
    }
}

} // namespace
