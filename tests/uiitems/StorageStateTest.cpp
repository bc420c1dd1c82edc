// The stand-in server's storage furniture in its store: who may put what into which
// wardrobe, its capacity, the order of its contents, and taking back and selling.
#include <gtest/gtest.h>

#include "FurnitureState.h"
#include "InventoryState.h"
#include "PlayerState.h"
#include "StateItemTemplates.h"
#include "StateTestSupport.h"
#include "StorageState.h"

namespace {

using namespace gameserver;
using statetest::TempFolder;

using namespace stateitems;

Options StorageOptions()
{
    Options o;
    std::string error;
    std::vector<std::string> lines = {
        "account a pw", "account b pw",
        "furniture 1010110001 0xC0001 owner=a", "furniture 1010110001 0xC0001 owner=b",
        "item a Clothing 393221 slot=2", "item b Clothing 393221", "item a Money 0 count=50",
        "price 393221 30 5",
    };
    for (int i = 0; i < 11; ++i) lines.push_back("item a Clothing " + std::to_string(kCoat));
    for (const std::string& line : lines) EXPECT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
    return o;
}

class StorageState : public ::testing::Test {
protected:
    StorageState() : state(folder / "state.db", StorageOptions())
    {
        for (const FurnitureRecord& f : FurnitureIn(state, "1010110001")) (f.owner == "a" ? mine : theirs) = f.id;
        for (const CarriedItem& i : CarriedItemsOf(state, "a")) {
            if (i.slot >= 0) worn = i.id;
            else if (i.kind == "Money") money = i.id;
            else coats.push_back(i.id);
        }
        other = CarriedItemsOf(state, "b").at(0).id;
    }
    TempFolder folder;
    GameState state;
    std::int64_t mine = 0, theirs = 0, worn = 0, money = 0, other = 0;
    std::vector<std::int64_t> coats;
};

TEST_F(StorageState, OnlyTheOwnersLooseItemsGoIntoItsOwnFurniture)
{
    ASSERT_EQ(coats.size(), 11u);
    const struct {
        std::int64_t item, furniture;
    } refused[] = {{coats[0], theirs}, {worn, mine}, {money, mine}, {other, mine}, {coats[0], coats[1]}, {coats[0], 9999}};
    for (const auto& r : refused)
        EXPECT_EQ(StoreItem(state, "a", r.item, r.furniture), StoreResult::refused) << r.item << " into " << r.furniture;
    EXPECT_TRUE(StoredIn(state, mine).empty());

    ASSERT_EQ(StoreItem(state, "a", coats[1], mine), StoreResult::stored);
    EXPECT_EQ(StoreItem(state, "a", coats[1], mine), StoreResult::refused) << "in once";
    ASSERT_EQ(StoreItem(state, "a", coats[0], mine), StoreResult::stored);
    EXPECT_EQ(StoredIn(state, mine), (std::vector<std::int64_t>{coats[1], coats[0]})) << "in the order they went in";
    EXPECT_EQ(StorageOf(state, coats[0]), mine);
    EXPECT_EQ(StoredItemsOf(state, "a"), (std::set<std::int64_t>{coats[0], coats[1]}));
}

TEST_F(StorageState, CapacityTakingBackAndSelling)
{
    for (int i = 0; i < kStorageCapacity; ++i) ASSERT_EQ(StoreItem(state, "a", coats[static_cast<size_t>(i)], mine), StoreResult::stored);
    EXPECT_EQ(StoreItem(state, "a", coats[10], mine), StoreResult::full);

    EXPECT_FALSE(TakeOutOfStorage(state, "b", coats[0])) << "not b's";
    EXPECT_FALSE(TakeOutOfStorage(state, "a", coats[10])) << "in no furniture";
    ASSERT_TRUE(TakeOutOfStorage(state, "a", coats[0]));
    EXPECT_FALSE(StorageOf(state, coats[0]).has_value());
    EXPECT_EQ(StoreItem(state, "a", coats[10], mine), StoreResult::stored) << "room again";

    // A sold item leaves its furniture.
    ASSERT_EQ(SellItem(state, "a", coats[1]), kSold);
    EXPECT_EQ(StoredIn(state, mine).size(), static_cast<size_t>(kStorageCapacity - 1));
    EXPECT_FALSE(StorageOf(state, coats[1]).has_value());
}

} // namespace
