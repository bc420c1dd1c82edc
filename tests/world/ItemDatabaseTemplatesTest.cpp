// The item database written from item templates, against bytes worked out by hand.
#include <gtest/gtest.h>

#include "TempInstall.h"

#include <memory>
#include <vector>

#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "scene/ItemDatabaseTemplates.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Owns the templates and keeps a parallel list of raw pointers in the form g_itemTemplates takes.
// Each item is a separate heap object, so its address holds while the vectors grow, but the whole
// must outlive its use through the global.
struct Templates {
    std::vector<std::unique_ptr<CYItemObject>> owned;
    std::vector<CYItemObject*> table;

    template <typename T>
    T& Add(std::unique_ptr<T> item, LONG id, float durability, LONG price, LONG level)
    {
        // These fields are set after construction and replace whatever the constructor put there.
        item->id = id;
        item->durability = durability;
        item->price = price;
        item->requiredLevel = level;
        // Reference and raw pointer are taken before the move, which leaves item null. The
        // reference keeps the concrete type, so callers can go on to set what only that kind has.
        T& ref = *item;
        table.push_back(item.get());
        owned.push_back(std::move(item));
        return ref;
    }
};

} // namespace

TEST(ItemDbTemplates, WriterOverSampleTemplates)
{
    TempInstall install;
    // Writing a placeholder creates the item folder in which the database file is to appear.
    install.Write("item/.keep", "");
    Templates t;
    // The high half of the id is 6 and the low half 2; in the file it reads 02 00 06 00.
    t.Add(std::make_unique<CYDressItemObject>("Hat", 4, 2, 0, nullptr), 0x60002, 12.7f, 300, 1);
    auto& rose = t.Add(std::make_unique<CYFlowerItemObject>("Rose", 5, 45, nullptr), 0x170001, 1, 0, 0);
    // Set after Add, which has just stored 0 there. The record must show 45, not 999.
    rose.price = 999; // the database takes the flower's second value, not the price
    // The id's high half is 12 while the record's kind is 13, so the kind cannot be read off the
    // id.
    auto& chair = t.Add(std::make_unique<CYChairFurnitureItemObject>("Chair", -1, 1, nullptr), 0xC0001, 2, 700, 0);
    chair.SetElement(0, "seat", 2, 1);
    chair.SetElementDefault(0, 0, 10);
    // Stored low byte first, as 20 01, after the 10 of the other default.
    chair.SetElementDefault(0, 1, 0x0120);
    const LONG values[4] = {};
    // "hat" is found although the template is called "Hat". "None" still takes its place in the
    // list as id 0, so the total is 2 and the items take 8 bytes.
    t.Add(std::make_unique<CYSetDressItemObject>("Set", 2, 2, std::vector<std::string>{"hat", "None"}, values),
          0x5C0001, 0, 50, 0);

    // The global borrows the vector's storage, so nothing may be added to t until it is cleared
    // again.
    g_itemTemplates.templates = t.table.data();
    g_itemTemplates.templateCount = static_cast<LONG>(t.table.size());
    const bool written = WriteContextItemDatabase([](const CYItemObject& item, int& kind) {
        kind = 0;
        return std::string(item.name.c_str()) + "_i";
    });
    // Cleared before the assertion, because a failed ASSERT_TRUE leaves the test at once and the
    // global would point at destroyed templates.
    g_itemTemplates.templates = nullptr;
    g_itemTemplates.templateCount = 0;
    ASSERT_TRUE(written);

    // The file opens with the record count in four bytes, low byte first. Each record lies between
    // 14 and 15: id, kind, durability, price and level in four bytes each, then name and icon,
    // each ended by a zero. Properties follow, each a 1, a name, a four byte length and that many
    // bytes of data. The hat's price of 300 is 0x012C and reads 2C 01 00 00.
    const Bytes expected = {
        4,
        0,
        0,
        0,
        // Hat: a dress (kind 6), durability 12.7 truncated, "dress_type" = its slot
        14,
        0x02,
        0x00,
        0x06,
        0x00,
        6,
        0,
        0,
        0,
        12,
        0,
        0,
        0,
        0x2C,
        0x01,
        0,
        0,
        1,
        0,
        0,
        0,
        'H',
        'a',
        't',
        0,
        'H',
        'a',
        't',
        '_',
        'i',
        0,
        1,
        'd',
        'r',
        'e',
        's',
        's',
        '_',
        't',
        'y',
        'p',
        'e',
        0,
        1,
        0,
        0,
        0,
        4,
        15,
        // Rose: a flower (kind 23), price 45, no properties
        14,
        0x01,
        0x00,
        0x17,
        0x00,
        23,
        0,
        0,
        0,
        1,
        0,
        0,
        0,
        45,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        'R',
        'o',
        's',
        'e',
        0,
        'R',
        'o',
        's',
        'e',
        '_',
        'i',
        0,
        15,
        // Chair: kind 13, a kind of furniture: one "price_texture" per element
        14,
        0x01,
        0x00,
        0x0C,
        0x00,
        13,
        0,
        0,
        0,
        2,
        0,
        0,
        0,
        0xBC,
        0x02,
        0,
        0,
        0,
        0,
        0,
        0,
        'C',
        'h',
        'a',
        'i',
        'r',
        0,
        'C',
        'h',
        'a',
        'i',
        'r',
        '_',
        'i',
        0,
        1,
        'p',
        'r',
        'i',
        'c',
        'e',
        '_',
        't',
        'e',
        'x',
        't',
        'u',
        'r',
        'e',
        0,
        6,
        0,
        0,
        0,
        0,
        2,
        10,
        0,
        0x20,
        0x01,
        15,
        // Set: kind 92, members by name ("hat" in any case; "None" has no template: 0)
        14,
        0x01,
        0x00,
        0x5C,
        0x00,
        92,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        50,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        'S',
        'e',
        't',
        0,
        'S',
        'e',
        't',
        '_',
        'i',
        0,
        1,
        't',
        'o',
        't',
        'a',
        'l',
        0,
        1,
        0,
        0,
        0,
        2,
        1,
        'i',
        't',
        'e',
        'm',
        's',
        0,
        8,
        0,
        0,
        0,
        0x02,
        0x00,
        0x06,
        0x00,
        0,
        0,
        0,
        0,
        15,
    };
    const std::string file = install.Read("item/item_pd.des");
    // Comparing the whole file also catches missing bytes and anything left over at the end.
    EXPECT_EQ(Bytes(file.begin(), file.end()), expected);
}

TEST(ItemDbTemplates, ReferenceSourceListsKindsAndTemplates)
{
    Templates t;
    t.Add(std::make_unique<CYDressItemObject>("Hat", 4, 2, 0, nullptr), 0x60002, 12.7f, 300, 1).SetUserText("warm");
    g_itemTemplates.templates = t.table.data();
    g_itemTemplates.templateCount = 1;
    CContextDbReferenceSource source([](const CYItemObject&, int& kind) {
        kind = 1;
        return std::string("hat");
    });
    // Both lists are fetched while the global still points at the table; the checks below work on
    // these copies.
    const std::vector<std::string> kinds = source.KindNames();
    const std::vector<DbReferenceItem> items = source.Items();
    g_itemTemplates.templates = nullptr;
    g_itemTemplates.templateCount = 0;
    ASSERT_EQ(kinds.size(), 94u);
    EXPECT_EQ(kinds[0], "CLASS_NONE");
    // The list is indexed by kind number: 92 is the kind the set dress has in the written
    // database.
    EXPECT_EQ(kinds[92], "CLASS_SETDRESS");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].itemId, 0x60002);
    EXPECT_EQ(items[0].icon, "hat");
    EXPECT_EQ(items[0].imageKind, 1);
    // The dress was built with 4 and then 2: the slot comes first, the gender second.
    EXPECT_EQ(items[0].gender, 2);
    EXPECT_EQ(items[0].slot, 4);
    EXPECT_EQ(items[0].description, "warm");
}
