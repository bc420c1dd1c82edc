// The item database file against bytes written by hand from its format.
#include <gtest/gtest.h>

#include "TempInstall.h"

#include <cstring>
#include <string>
#include <vector>

#include "world/ItemDatabase.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Little byte writers for the hand-made files: a 32-bit value, a 16-bit value, text
// with its NUL, and a property (tag 1, name, counted block).
void I32(Bytes& b, int32_t v)
{
    // The shift works on the unsigned form, so a negative value gives its two's complement bytes,
    // lowest first: 0x1D0001 becomes 01 00 1D 00 and -1 becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}
void Str(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s) + 1); }
void Prop(Bytes& b, const char* name, const Bytes& value)
{
    b.push_back(1);
    Str(b, name);
    // The length covers the value bytes alone. FoodType with the value {4} takes 1 + 9 + 4 + 1 =
    // 15 bytes, the 9 being the name with its NUL.
    I32(b, static_cast<int32_t>(value.size()));
    b.insert(b.end(), value.begin(), value.end());
}
void Head(Bytes& b, int32_t id, int32_t kind, int32_t durability, int32_t price, int32_t level, const char* name,
          const char* icon)
{
    // Opens a record and leaves it open: the caller adds the properties and pushes the closing 15
    // itself, so a fault case can leave the close out or put another byte there. Without its two
    // texts the head takes 21 bytes.
    b.push_back(14);
    for (int32_t v : {id, kind, durability, price, level}) I32(b, v);
    Str(b, name);
    Str(b, icon);
}

// The sink is a plain function with no context argument, so the lines go to a global. Each is
// copied into a string and can be checked after the read returns.
std::vector<std::string> g_warnings;
void Record(const char* line) { g_warnings.push_back(line); }

class ItemDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_warnings.clear();
        SetDataTableWarningSink(&Record);
    }
    void TearDown() override
    {
        // The sink and the database are both global, so they are put back here; otherwise records
        // and warnings could carry over into the next test.
        SetDataTableWarningSink(nullptr);
        ItemDatabase.Clear();
    }
    bool Read(const Bytes& file)
    {
        // Each call replaces the same file, so one test can read several files in turn.
        install.Write("item/item_pd.des", file);
        return ReadItemDatabase();
    }
    TempInstall install;
};

// One record of every property row, in the order the writer puts them.
Bytes SevenRecords()
{
    // Order and text lengths matter here: the tests use record indexes 0 and 6, and one expected
    // warning names byte 366, where the seventh record begins.
    Bytes b;
    I32(b, 7);
    Head(b, 0x1D0001, 29, 3, 150, 2, "Bread", "bread_icon");
    Prop(b, "FoodType", {4});
    b.push_back(15);
    Head(b, 0x2B0002, 43, -1, 80, 0, "Trout", "trout");
    // The low byte comes first, so the lookup gives back 0x12345678.
    Prop(b, "Fish_Society", {0x78, 0x56, 0x34, 0x12});
    b.push_back(15);
    Head(b, 0x540001, 84, 1, 500, 5, "Cream", "cream");
    Prop(b, "character_type", {1});
    Prop(b, "skin_type", {2});
    b.push_back(15);
    Head(b, 0x5C0003, 92, 10, 900, 1, "Summer set", "set");
    Prop(b, "total", {2});
    // Two 32-bit ids, 0x00060001 and 0x00060002; the one-byte "total" before them says how many to
    // take.
    Prop(b, "items", {0x01, 0x00, 0x06, 0x00, 0x02, 0x00, 0x06, 0x00});
    b.push_back(15);
    Head(b, 0x60007, 6, 20, 300, 0, "Shirt", "shirt");
    Prop(b, "dress_type", {3});
    b.push_back(15);
    Head(b, 0x190001, 25, 0, 1000, 0, "Wall set", "wall");
    // A count byte, then that many 16-bit prices: 0x0010 and 0x0120.
    Prop(b, "price_furniture", {2, 0x10, 0x00, 0x20, 0x01});
    b.push_back(15);
    Head(b, 0xC0005, 12, 7, 2500, 3, "Sofa", "sofa");
    // This property may occur more than once in a record. Its first byte is the index the lookup
    // asks for, the second the number of 16-bit prices, so index 0 holds 100 and index 1 holds 200
    // and 300.
    Prop(b, "price_texture", {0, 1, 0x64, 0x00});
    Prop(b, "price_texture", {1, 2, 0xC8, 0x00, 0x2C, 0x01});
    Prop(b, "URL", {'h', 't', 't', 'p', ':', '/', '/', 'a', 0});
    b.push_back(15);
    return b;
}

} // namespace

TEST_F(ItemDb, EveryPropertyRowThroughItsLookups)
{
    ASSERT_TRUE(Read(SevenRecords()));
    ASSERT_EQ(ItemDatabase.Count(), 7);
    EXPECT_TRUE(g_warnings.empty());

    EXPECT_EQ(GetItemDbIndex(0x1D0001), 0);
    EXPECT_EQ(GetItemDbIndex(0xC0005), 6);
    // A missing id gives 0, which is also the index of the first record, so the index alone can't
    // tell the two apart.
    EXPECT_EQ(GetItemDbIndex(0x999999), 0); // missing
    EXPECT_EQ(GetItemDbIdByName("Sofa"), 0xC0005);
    EXPECT_EQ(GetItemDbKindByName("Sofa"), 12);
    EXPECT_EQ(GetItemDbIdByName("Nothing"), 0);
    EXPECT_EQ(GetItemDbKindByName("Nothing"), 0);
    EXPECT_EQ(GetItemDbKind(0x2B0002), 43);
    // The file holds 3 and the lookup multiplies it by 144, giving 432. The -1 of the next record
    // comes back unscaled.
    EXPECT_EQ(GetItemDbDurability(0x1D0001), 3 * 144);
    EXPECT_EQ(GetItemDbDurability(0x2B0002), -1);
    EXPECT_EQ(GetItemDbPrice(0x5C0003), 900.0f);
    EXPECT_EQ(GetItemDbLevel(0x540001), 5);
    EXPECT_STREQ(ItemDatabase.Record(0).icon, "bread_icon");

    EXPECT_EQ(GetItemDbByteProperty(0x1D0001, "FoodType"), 4);
    LONG society = 0;
    ASSERT_TRUE(GetItemDbFishSociety(0x2B0002, society));
    EXPECT_EQ(society, 0x12345678);
    // The bread has no such property, and the lookup says so by returning false. The byte lookup
    // below has no separate flag and returns -1 instead.
    EXPECT_FALSE(GetItemDbFishSociety(0x1D0001, society));
    EXPECT_EQ(GetItemDbByteProperty(0x540001, "character_type"), 1);
    EXPECT_EQ(GetItemDbByteProperty(0x540001, "skin_type"), 2);
    EXPECT_EQ(GetItemDbByteProperty(0x5C0003, "total"), 2);
    EXPECT_EQ(ExpandSetDress(0x5C0003), (std::vector<LONG>{0x60001, 0x60002}));
    EXPECT_TRUE(ExpandSetDress(0x60007).empty()); // not a set dress
    EXPECT_EQ(GetItemDbByteProperty(0x60007, "dress_type"), 3);
    EXPECT_EQ(GetItemDbByteProperty(0x60007, "FoodType"), -1);
    EXPECT_EQ(GetItemDbFurniturePrices(0x190001), (std::vector<WORD>{0x10, 0x120}));
    EXPECT_EQ(GetItemDbTexturePrices(0xC0005, 0), (std::vector<WORD>{100}));
    EXPECT_EQ(GetItemDbTexturePrices(0xC0005, 1), (std::vector<WORD>{200, 300}));
    EXPECT_TRUE(GetItemDbTexturePrices(0xC0005, 2).empty());
    EXPECT_EQ(GetItemDbReserved(0xC0005), 0);

    char url[16];
    CopyUrlProperty(ItemDatabase.Record(6).properties, url, sizeof url);
    EXPECT_STREQ(url, "http://a");
    // The buffer still holds the first URL here, so an empty result shows that a missing property
    // overwrites it.
    CopyUrlProperty(ItemDatabase.Record(0).properties, url, sizeof url);
    EXPECT_STREQ(url, "");
}

TEST_F(ItemDb, LongNamesAreCutAndAnyOpeningTokenIsTaken)
{
    Bytes b;
    I32(b, 1);
    const std::string name(150, 'n'), icon(250, 'i');
    Head(b, 5, 3, 0, 0, 0, name.c_str(), icon.c_str());
    // Byte 4 is the first record's opening tag, right behind the 32-bit count.
    b[4] = 9; // an opening brace instead of the bracket
    b.push_back(15);
    ASSERT_TRUE(Read(b));
    // The 150 and 250 characters are cut to 99 and 199, yet the record still reads to its close,
    // so the reader must step over the whole text and not just the part it keeps.
    EXPECT_EQ(std::strlen(ItemDatabase.Record(0).name), 99u);
    EXPECT_EQ(std::strlen(ItemDatabase.Record(0).icon), 199u);
}

TEST_F(ItemDb, FaultsStopTheReadingAndKeepWhatWasRead)
{
    const Bytes good = SevenRecords();
    struct Case {
        const char* what;
        Bytes file;
        int kept;
        const char* warning;
    };
    std::vector<Case> cases;
    {
        Bytes b;
        // The count alone is enough for a refusal: no record bytes follow it.
        I32(b, 10001);
        cases.push_back({"count over the capacity", b, 0, "record count 10001 refused"});
    }
    {
        Bytes b = good;
        // 0x270F is 9999, which gets past the capacity check and has to be refused by comparing it
        // with the file size.
        b[0] = 0x0F; // 9999 records cannot fit in these bytes
        b[1] = 0x27;
        cases.push_back({"count past the bytes", b, 0, "record count 9999 refused"});
    }
    {
        Bytes b = good;
        // All the properties of the seventh record are intact, but without the close the whole
        // record is dropped. The byte in the warning is where that record starts, not where the
        // fault lies.
        b.pop_back(); // the last record loses its closing tag
        cases.push_back({"last record cut", b, 6,
                         "record 6 at byte 366: a property or the closing tag is missing; 6 records kept"});
    }
    {
        Bytes b;
        I32(b, 2);
        Head(b, 1, 3, 0, 0, 0, "a", "b");
        b.push_back(15);
        Head(b, 2, 3, 0, 0, 0, "c", "d");
        b.push_back(1);
        Str(b, "Neg");
        // The length is signed, so a negative one has to be caught as well as one that is too
        // large. Record 1 starts at byte 30: 4 for the count, then 25 of head and 1 of close.
        I32(b, -5);
        b.push_back(15);
        cases.push_back(
            {"negative block", b, 1, "record 1 at byte 30: a property block runs past the end; 1 records kept"});
    }
    {
        Bytes b;
        I32(b, 2);
        Head(b, 1, 3, 0, 0, 0, "a", "b");
        b.push_back(15);
        Head(b, 2, 3, 0, 0, 0, "c", "d");
        b.push_back(1);
        Str(b, "Big");
        I32(b, 1000);
        // Twenty bytes follow where the length promises 1000.
        b.insert(b.end(), 20, 0);
        cases.push_back({"block past the end", b, 1, "a property block runs past the end"});
    }
    {
        Bytes b;
        I32(b, 1);
        Head(b, 3, 92, 0, 0, 0, "set", "s");
        Prop(b, "total", {3});
        // Three ids need 12 bytes and the block has 8. The block itself ends properly, so only a
        // check of the count inside it finds this.
        Prop(b, "items", {1, 0, 0, 0, 2, 0, 0, 0}); // two ids for a count of three
        b.push_back(15);
        cases.push_back({"set count past its block", b, 0, "the set count runs past its item block"});
    }
    {
        Bytes b;
        I32(b, 1);
        Head(b, 3, 25, 0, 0, 0, "w", "w");
        // Three prices need 6 bytes after the count, and only 2 are there.
        Prop(b, "price_furniture", {3, 1, 0});
        b.push_back(15);
        cases.push_back({"price count past its block", b, 0, "the price count runs past its block"});
    }
    {
        Bytes b;
        I32(b, 2);
        Head(b, 1, 3, 0, 0, 0, "a", "b");
        b.push_back(15);
        // The five numbers are complete, but the name has no NUL before the file ends, so the text
        // reader must stop at the last byte.
        b.insert(b.end(), {14, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x', 'y', 'z', 'w'});
        cases.push_back({"record cut inside", b, 1, "the file ends inside the record"});
    }
    {
        Bytes b;
        I32(b, 1);
        Head(b, 3, 3, 0, 0, 0, "a", "b");
        b.push_back(42); // a number where a property or the close must come
        cases.push_back({"stray tag", b, 0, "a property or the closing tag is missing"});
    }
    for (const Case& c : cases) {
        g_warnings.clear();
        EXPECT_FALSE(Read(c.file)) << c.what;
        EXPECT_EQ(ItemDatabase.Count(), c.kept) << c.what;
        // This must be fatal, since the next line takes the first warning. Exactly one is
        // expected, so a fault must end the reading without follow-up warnings; the kept counts
        // also show that each read replaces the records of the one before.
        ASSERT_EQ(g_warnings.size(), 1u) << c.what;
        EXPECT_NE(g_warnings[0].find(c.warning), std::string::npos) << c.what << ": " << g_warnings[0];
    }
}

TEST_F(ItemDb, MissingFileLeavesItEmpty)
{
    // No file was written in this test. A missing file gives false without a warning, unlike a
    // damaged one.
    EXPECT_FALSE(ReadItemDatabase());
    EXPECT_EQ(ItemDatabase.Count(), 0);
    EXPECT_TRUE(g_warnings.empty());
}

TEST_F(ItemDb, WriterPutsEachKindsPropertiesInTheFormat)
{
    std::vector<ItemDbEntry> entries(3);
    // The durability is a float here and a whole number in the file: 3.9 is written as 3 and -1.0
    // as FF FF FF FF. The writer does not apply the factor of 144 that the lookup uses.
    entries[0] = {0x1D0001, 29, 3.9f, 150, 2, "Bread", "b", FoodDbProperties(4)};
    entries[1] = {0x170002, 23, -1.0f, 45, 0, "Rose", "r", {}}; // a flower: the caller passes its second value
    entries[2] = {0xC0005, 12, 7.0f, 2500, 3, "Sofa", "s", FurnitureDbProperties({{100}, {200, 300}})};
    // Nothing else has been put into this install yet, so this gives it the item folder the
    // writer's file goes into.
    install.Write("item/.keep", Bytes{});
    ASSERT_TRUE(WriteItemDatabase(entries));

    // The sofa shows the layout best: price 2500 is C4 09 00 00, and its two price lists become
    // two price_texture properties numbered 0 and 1 by their place in the argument. The rose has
    // no properties, so its 15 follows the icon directly.
    const Bytes expected = {
        3,    0,    0,    0,  14,  0x01, 0x00, 0x1D, 0x00, 29,  0,    0,    0,    3,    0,   0,   0,   150, 0,    0,
        0,    2,    0,    0,  0,   'B',  'r',  'e',  'a',  'd', 0,    'b',  0,    1,    'F', 'o', 'o', 'd', 'T',  'y',
        'p',  'e',  0,    1,  0,   0,    0,    4,    15,   14,  0x02, 0x00, 0x17, 0x00, 23,  0,   0,   0,   0xFF, 0xFF,
        0xFF, 0xFF, 45,   0,  0,   0,    0,    0,    0,    0,   'R',  'o',  's',  'e',  0,   'r', 0,   15,  14,   0x05,
        0x00, 0x0C, 0x00, 12, 0,   0,    0,    7,    0,    0,   0,    0xC4, 0x09, 0,    0,   3,   0,   0,   0,    'S',
        'o',  'f',  'a',  0,  's', 0,    1,    'p',  'r',  'i', 'c',  'e',  '_',  't',  'e', 'x', 't', 'u', 'r',  'e',
        0,    4,    0,    0,  0,   0,    1,    100,  0,    1,   'p',  'r',  'i',  'c',  'e', '_', 't', 'e', 'x',  't',
        'u',  'r',  'e',  0,  6,   0,    0,    0,    1,    2,   200,  0,    0x2C, 0x01, 15,
    };
    // The text is turned into unsigned bytes before comparing, because values such as 0xFF may be
    // negative as plain char.
    const std::string written = install.Read("item/item_pd.des");
    EXPECT_EQ(Bytes(written.begin(), written.end()), expected);

    // The other rows' value bytes.
    EXPECT_EQ(FishDbProperties(0x12345678)[0].value, (Bytes{0x78, 0x56, 0x34, 0x12}));
    const auto cream = SkinCreamDbProperties(1, 2);
    // Joining the names checks both of them and their order at once.
    EXPECT_EQ(cream[0].name + cream[1].name, "character_typeskin_type");
    const auto set = SetDressDbProperties({0x60001, 0x60002});
    EXPECT_EQ(set[0].value, Bytes{2});
    EXPECT_EQ(set[1].value, (Bytes{1, 0, 6, 0, 2, 0, 6, 0}));
    EXPECT_EQ(DressDbProperties(3)[0].value, Bytes{3});
    EXPECT_EQ(WallSetDbProperties({0x10, 0x120})[0].value, (Bytes{2, 0x10, 0, 0x20, 1}));
}
