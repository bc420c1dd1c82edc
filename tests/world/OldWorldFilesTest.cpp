// The older world-file readers against bytes written by hand.
#include <gtest/gtest.h>

#include "TempInstall.h"

#include <cstring>
#include <string>
#include <vector>

#include "world/ItemDatabase.h"
#include "world/OldWorldFiles.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Appends exactly n bytes and no terminator, which suits a magic such as "yworld 1018bin": 6 + 1 +
// 4 + 3 = 14 characters.
void Raw(Bytes& b, const char* s, size_t n)
{
    for (size_t i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(s[i]));
}
// The + 1 takes the closing zero along, so an empty string still adds one byte.
void Str(Bytes& b, const char* s) { Raw(b, s, std::strlen(s) + 1); }
void F32(Bytes& b, float f)
{
    // memcpy takes the float's bit pattern without converting its value; the loop then writes it
    // low byte first, so 1.5f (0x3FC00000) becomes 00 00 C0 3F.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}
void I32(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}
// An entry: tag 14, kind byte, name, x y z angle and the scales, properties, tag 15.
void Entry(Bytes& b, signed char kind, const char* name, float x,
           std::vector<std::pair<const char*, const char*>> props)
{
    b.push_back(14);
    b.push_back(static_cast<unsigned char>(kind));
    Str(b, name);
    // The values differ from one another, so a reader that lands one float off fails the field
    // checks: y is -64, z 8, angle 1.5 and scale[2] 3.
    for (float f : {x, -64.0f, 8.0f, 1.5f, 1.0f, 2.0f, 3.0f}) F32(b, f);
    for (auto [key, value] : props) {
        b.push_back(1);
        Str(b, key);
        Str(b, value);
    }
    b.push_back(15);
}

Bytes ObjectFile()
{
    Bytes b;
    Raw(b, "yworld 1018bin", 14);
    b.push_back(9); // a token, then a byte that is not a group mark
    b.push_back(0);
    b.push_back(14); // a token, then the group mark
    b.push_back(4);
    Str(b, "group");
    Str(b, "");
    // The count has to match the number of Entry calls below.
    b.push_back(5); // five entries
    b.push_back(0);
    // The blank and the comma in TextureSet are both separators: "4 5,6" is expected back as 4, 5,
    // 6.
    Entry(b, -1, "Tower", 10, {{"Type", "3"}, {"LightOn", "1"}, {"SongIndex", "12"}, {"TextureSet", "4 5,6"}});
    Entry(b, -1, "Sofa", 20, {{"URL", "http://x"}});
    Entry(b, 0, "Tower", 30, {}); // not an item entry: never collected
    Entry(b, -1, "Gate", 40, {});
    Entry(b, -1, "Lamp77", 50, {});
    b.push_back(0xFF);
    return b;
}

// The upper 16 bits of the ids used here repeat the kind: 0x110002 >> 16 is 17, and 0xC0005 >> 16
// is 12.
void AddItem(LONG id, WORD kind, const char* name)
{
    ItemDbRecord r;
    r.itemId = id;
    r.kind = kind;
    std::strcpy(r.name, name);
    ItemDatabase.Add(r);
}

class OldWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddItem(0x110002, 17, "Tower");
        AddItem(0xC0005, 12, "Sofa");
        AddItem(0x140001, 20, "Gate");
        AddItem(0xC0077, 12, "Lamp77");
    }
    // The item database and the warning sink are global and outlive the fixture, so both are put
    // back before the next test adds its own items.
    void TearDown() override
    {
        ItemDatabase.Clear();
        SetDataTableWarningSink(nullptr);
    }
    // Gives the names in the order the reader collected them. A missing file and a wrong magic
    // both show up as an empty list.
    std::vector<std::string> Names(int w)
    {
        std::vector<OldWorldObject> list;
        ReadOldWorldObjects(w, list);
        std::vector<std::string> names;
        for (const OldWorldObject& o : list) names.push_back(o.name);
        return names;
    }
    TempInstall install;
};

} // namespace

TEST_F(OldWorld, CollectsWhatTheClientReaderSkips)
{
    install.Write("World_Common/world1.yb", ObjectFile());
    // Both worlds get the same bytes, so a different result can only come from the world number.
    install.Write("World_Common/world5.yb", ObjectFile());
    // Sofa and Lamp77 are both kind 12, yet world 1 yields only the lamp, so the kind alone does
    // not decide what is collected.
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Tower", "Lamp77"}));
    EXPECT_EQ(Names(5), (std::vector<std::string>{"Tower", "Sofa", "Lamp77"}));
    EXPECT_TRUE(Names(2).empty()); // no file

    std::vector<OldWorldObject> list;
    ReadOldWorldObjects(1, list);
    const OldWorldObject& tower = list[0];
    EXPECT_EQ(tower.itemId, 0x110002);
    EXPECT_EQ(tower.x, 10.0f);
    EXPECT_EQ(tower.y, -64.0f);
    EXPECT_EQ(tower.z, 8.0f);
    EXPECT_EQ(tower.angle, 1.5f);
    EXPECT_EQ(tower.scale[2], 3.0f);
    const FurnitureProperties f = ParseFurnitureProperties(tower.properties);
    EXPECT_EQ(f.type, 3);
    EXPECT_EQ(f.lightOn, 1);
    EXPECT_EQ(f.songIndex, 12);
    EXPECT_EQ(ParseTextureSetProperty(tower.properties), (std::vector<LONG>{4, 5, 6}));
    // In world 1, index 1 is Lamp77, which has no properties: the texture set is empty and the
    // type falls back to 0.
    EXPECT_TRUE(ParseTextureSetProperty(list[1].properties).empty());
    EXPECT_EQ(ParseFurnitureProperties(list[1].properties).type, 0);

    list.clear();
    ReadOldWorldObjects(5, list);
    // In world 5, index 1 is Sofa, the one entry with a URL property.
    char url[32];
    CopyUrlProperty(list[1].properties, url, sizeof url);
    EXPECT_STREQ(url, "http://x");
}

TEST_F(OldWorld, WrongMagicOrCutEntryStops)
{
    Bytes wrong = ObjectFile();
    wrong[7] = '2'; // "yworld 2018bin"
    install.Write("World_Common/world1.yb", wrong);
    EXPECT_TRUE(Names(1).empty());

    std::vector<std::string> warnings;
    // A lambda without captures can still reach a static, so the sink needs no captured state.
    static std::vector<std::string>* sink = nullptr;
    sink = &warnings;
    SetDataTableWarningSink([](const char* line) { sink->push_back(line); });
    Bytes cut = ObjectFile();
    // The last 40 bytes are the 0xFF, the whole Lamp77 entry (1 + 1 + 7 + 28 + 1 = 38) and Gate's
    // closing tag 15. Gate is therefore the entry that breaks off, and Tower, read before it, is
    // kept.
    cut.resize(cut.size() - 40); // inside the entries after the first
    install.Write("World_Common/world1.yb", cut);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Tower"}));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(OldWorld, WorldListTakesOnlyTheCurrentMagic)
{
    Bytes b;
    Raw(b, "yworld 1215bin", 14);
    // The first element spells out std::pair, which fixes the type the other braced elements
    // convert to. A record is the mark 1, a zero-ended name and three 32-bit numbers, the id
    // first.
    for (auto [name, id] : {std::pair{"Town", 3}, {"Cafe", 10001}, {"Wide", 0x12345}}) {
        b.push_back(1);
        Str(b, name);
        I32(b, id);
        I32(b, 256);
        I32(b, 128);
    }
    b.push_back(0xFF);
    install.Write("World_Common/world.lst", b);
    std::vector<OldWorldListEntry> list;
    ReadOldWorldList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Town");
    EXPECT_EQ(list[0].id, 3);
    EXPECT_EQ(list[1].id, 10001);
    EXPECT_EQ(list[2].id, 0x2345); // the id is kept in 16 bits

    // Only the 14 magic bytes are replaced and the records stay as they were, so the empty list is
    // due to the magic alone.
    std::memcpy(b.data(), "yworld 0927bin", 14); // the older magic the client also takes
    install.Write("World_Common/world.lst", b);
    list.clear();
    ReadOldWorldList(list);
    EXPECT_TRUE(list.empty());
}
