// The stand-in server's storage furniture in its store: who may put what into which
// wardrobe, its capacity, the order of its contents, and taking back and selling.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "CoreState.h"
#include "FurnitureState.h"
#include "InventoryState.h"
#include "PlayerState.h"
#include "SampleActingFurniture.h"
#include "SampleRoom.h"
#include "ShopSample.h"
#include "StateItemTemplates.h"
#include "StateTestSupport.h"
#include "StorageState.h"

namespace {

using namespace gameserver;
using statetest::TempFolder;

using namespace stateitems;

// Each line goes through ReadConfigLine into the same Options, and a rejected line is reported
// with its text and error. EXPECT is used because gtest's ASSERT macros return without a value,
// which a function returning Options cannot do.
Options StorageOptions()
{
    Options o;
    std::string error;
    std::vector<std::string> lines = {
        "account a pw",
        "account b pw",
        "furniture 1010110001 0xC0001 owner=a",
        "furniture 1010110001 0xC0001 owner=b",
        "item a Clothing 393221 slot=2",
        "item b Clothing 393221",
        "item a Money 0 count=50",
        "price 393221 30 5",
    };
    // kCoat is 0x60005, which is 393221, so these loose coats have the template of the worn one
    // and of the price line. Ten fill a wardrobe and the eleventh is left to be turned away.
    for (int i = 0; i < 11; ++i) lines.push_back("item a Clothing " + std::to_string(kCoat));
    for (const std::string& line : lines) EXPECT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
    return o;
}

class StorageState : public ::testing::Test {
protected:
    StorageState() : state(folder / "state.db", StorageOptions())
    {
        // Both pieces have the same template and place, so only the owner tells them apart.
        for (const FurnitureRecord& f : FurnitureIn(state, "1010110001")) (f.owner == "a" ? mine : theirs) = f.id;
        // The slot is tested first because the worn coat is Clothing too: by kind alone it would
        // land among the loose coats. What is neither worn nor money keeps the listing's order in
        // coats.
        for (const CarriedItem& i : CarriedItemsOf(state, "a")) {
            if (i.slot >= 0) worn = i.id;
            else if (i.kind == "Money") money = i.id;
            else coats.push_back(i.id);
        }
        other = CarriedItemsOf(state, "b").at(0).id;
    }
    // Declared before state, since members are built in this order and the database's path comes
    // from the folder; it is also destroyed after state.
    TempFolder folder;
    GameState state;
    std::int64_t mine = 0, theirs = 0, worn = 0, money = 0, other = 0;
    std::vector<std::int64_t> coats;
};

TEST_F(StorageState, OnlyTheOwnersLooseItemsGoIntoItsOwnFurniture)
{
    // Checked before the table below indexes coats.
    ASSERT_EQ(coats.size(), 11u);
    const struct {
        // Each pair breaks one rule: another player's furniture, a worn item, money, another
        // player's item, an item's id given as the furniture, and an id that no furniture has.
        std::int64_t item, furniture;
    } refused[] = {{coats[0], theirs}, {worn, mine},         {money, mine},
                   {other, mine},      {coats[0], coats[1]}, {coats[0], 9999}};
    for (const auto& r : refused)
        EXPECT_EQ(StoreItem(state, "a", r.item, r.furniture), StoreResult::refused)
            << r.item << " into " << r.furniture;
    EXPECT_TRUE(StoredIn(state, mine).empty());

    // The second coat goes in before the first, so contents listed in the order of coats instead
    // of the order of entry would fail below.
    ASSERT_EQ(StoreItem(state, "a", coats[1], mine), StoreResult::stored);
    EXPECT_EQ(StoreItem(state, "a", coats[1], mine), StoreResult::refused) << "in once";
    ASSERT_EQ(StoreItem(state, "a", coats[0], mine), StoreResult::stored);
    EXPECT_EQ(StoredIn(state, mine), (std::vector<std::int64_t>{coats[1], coats[0]})) << "in the order they went in";
    EXPECT_EQ(StorageOf(state, coats[0]), mine);
    // Compared as a set, so this checks which items are stored and not their order.
    EXPECT_EQ(StoredItemsOf(state, "a"), (std::set<std::int64_t>{coats[0], coats[1]}));
}

TEST_F(StorageState, CapacityTakingBackAndSelling)
{
    for (int i = 0; i < kStorageCapacity; ++i)
        ASSERT_EQ(StoreItem(state, "a", coats[static_cast<size_t>(i)], mine), StoreResult::stored);
    // The answer is full and not refused: this coat is loose and the player's own, and only the
    // room is lacking.
    EXPECT_EQ(StoreItem(state, "a", coats[10], mine), StoreResult::full);

    EXPECT_FALSE(TakeOutOfStorage(state, "b", coats[0])) << "not b's";
    // This coat was just turned away as full, so there is nothing to take it out of.
    EXPECT_FALSE(TakeOutOfStorage(state, "a", coats[10])) << "in no furniture";
    ASSERT_TRUE(TakeOutOfStorage(state, "a", coats[0]));
    EXPECT_FALSE(StorageOf(state, coats[0]).has_value());
    EXPECT_EQ(StoreItem(state, "a", coats[10], mine), StoreResult::stored) << "room again";

    // A sold item leaves its furniture.
    ASSERT_EQ(SellItem(state, "a", coats[1]), kSold);
    // Ten went in, coats[0] came out, coats[10] took its room and coats[1] was sold: 10 - 1 + 1 -
    // 1 = 9.
    EXPECT_EQ(StoredIn(state, mine).size(), static_cast<size_t>(kStorageCapacity - 1));
    EXPECT_FALSE(StorageOf(state, coats[1]).has_value());
}

// Clothes lying in a wardrobe from the start: the owner's, in the order of the lines,
// given once however often the server starts again.
TEST(StorageSeeds, ConfiguredContentsAreTheOwnersAndGivenOnce)
{
    Options o;
    std::string error;
    // The number after the place picks a piece of furniture there, counted from 0: 0 is a's, 1 is
    // ghost's and 7 matches none. The lines for 1 and 7 still parse; they just yield no item for
    // a.
    for (const char* line :
         {"account a pw", "furniture 1010110001 0xC0001 owner=a", "furniture 1010110001 0xC0001 owner=ghost",
          "stored 1010110001 0 Clothing 393221", "stored 1010110001 0 Clothing 393222",
          "stored 1010110001 1 Clothing 393223", "stored 1010110001 7 Clothing 393224"})
        ASSERT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
    // A missing template, an index that is no number, a negative template and a surplus word. Each
    // is read into its own Options, so o stays as it was.
    for (const char* bad : {"stored 1010110001 0 Clothing", "stored 1010110001 x Clothing 1",
                            "stored 1010110001 0 Clothing -1", "stored 1010110001 0 Clothing 1 more"}) {
        Options ignored;
        EXPECT_FALSE(ReadConfigLine(bad, ignored, error)) << bad;
    }
    // Outlives both states below, so the second opens the database the first one left.
    TempFolder folder;
    std::int64_t wardrobe = 0, kept = 0;
    {
        // The inner block ends this state before the second one opens the same file.
        GameState state(folder / "state.db", o);
        const auto furniture = FurnitureIn(state, "1010110001");
        ASSERT_EQ(furniture.size(), 2u);
        wardrobe = furniture[0].id;
        const std::vector<std::int64_t> stored = StoredIn(state, wardrobe);
        ASSERT_EQ(stored.size(), 2u);
        std::vector<std::int64_t> templates;
        for (const ItemRow& i : ItemsOf(state, "a")) {
            EXPECT_EQ(i.kind, "Clothing");
            templates.push_back(i.templateId);
        }
        // Templates 393223 and 393224 are absent: contents for ghost's furniture or for an index
        // without furniture do not fall to a.
        EXPECT_EQ(templates, (std::vector<std::int64_t>{393221, 393222}));
        EXPECT_EQ(StoredItemsOf(state, "a"), (std::set<std::int64_t>(stored.begin(), stored.end())));
        EXPECT_TRUE(StoredIn(state, furniture[1].id).empty()) << "the owner is no account";
        // One item is taken out and one left, so the restart can show both errors: a second giving
        // would add items, and a restored one would reappear beside kept.
        ASSERT_TRUE(TakeOutOfStorage(state, "a", stored[0]));
        kept = stored[1];
    }
    GameState again(folder / "state.db", o);
    EXPECT_EQ(StoredIn(again, wardrobe), (std::vector<std::int64_t>{kept})) << "nothing given twice, nothing put back";
    // Counts a's items inside and outside the wardrobe, so a duplicate given loose would show too.
    EXPECT_EQ(ItemsOf(again, "a").size(), 2u);
}

// The sample's studio: the player's wardrobe and chest hold the player's clothes.
TEST(StorageSeeds, TheSampleStudiosWardrobeAndChestHoldClothes)
{
    Options o;
    std::string error;
    // The account line comes first because, as the test above shows, furniture whose owner has no
    // account gets no contents.
    std::istringstream lines("account player secret\n" + sampledata::SampleRoomServerConfig());
    for (std::string line; std::getline(lines, line);)
        ASSERT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
    TempFolder folder;
    GameState state(folder / "state.db", o);
    // Keyed by furniture template. An entry arises here only when a piece holds an item, so empty
    // furniture leaves none.
    std::map<DWORD, std::vector<std::int64_t>> contents;
    for (const FurnitureRecord& f : FurnitureIn(state, sampledata::kSampleStudioCode))
        for (std::int64_t item : StoredIn(state, f.id)) contents[f.type].push_back(item);
    std::map<std::int64_t, std::int64_t> templateOf;
    for (const ItemRow& i : ItemsOf(state, "player")) templateOf[i.id] = i.templateId;
    // An item that is not the player's has no entry in templateOf and comes out as template 0,
    // which fails the comparison.
    const auto templates = [&](DWORD furniture) {
        std::vector<std::int64_t> out;
        for (std::int64_t item : contents[furniture]) out.push_back(templateOf[item]);
        return out;
    };
    using sampledata::SampleTemplateId;
    EXPECT_EQ(templates(sampledata::kSampleWardrobeTemplate),
              (std::vector<std::int64_t>{SampleTemplateId("m_shirt"), SampleTemplateId("m_trousers"),
                                         SampleTemplateId("f_blouse")}));
    EXPECT_EQ(templates(sampledata::kSampleChestTemplate),
              (std::vector<std::int64_t>{SampleTemplateId("m_hat01"), SampleTemplateId("m_coat01"),
                                         SampleTemplateId("m_running_shoes")}));
    // The lookups above can add only the wardrobe's and the chest's keys, so a third entry would
    // mean other furniture with contents.
    EXPECT_EQ(contents.size(), 2u) << "nothing else holds anything";
}

} // namespace
