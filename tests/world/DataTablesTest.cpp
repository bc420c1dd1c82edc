// Room prices, placement maps and the fixed tables of the data side.
#include <gtest/gtest.h>

#include "TempInstall.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "world/DataTables.h"
#include "world/ItemDatabase.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes v low byte first over four existing bytes; b must already reach at + 4, as nothing is
// grown or checked. 66614 (0x00010436) becomes 36 04 01 00.
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// An 8-bit bitmap file: a 14-byte file header, a 40-byte information header whose
// colour count (bytes 32 to 35) is palette, the palette, then 256 rows bottom first.
// cell(c, r) gives the byte of column c, row r (row 0 at the top).
template <typename Cell>
Bytes Bitmap(uint32_t palette, Cell cell)
{
    // Four bytes for each palette entry, left zero: 256 entries put the cells at 1078, 16 at 118
    // and none at 54.
    Bytes b(54 + 4 * static_cast<size_t>(palette), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size() + 65536));
    // At this point b holds just the headers and palette, so its size is the offset of the cells.
    // The rows must be added after this.
    Put32(b, 10, static_cast<uint32_t>(b.size()));
    Put32(b, 14, 40);
    Put32(b, 18, 256);
    Put32(b, 22, 256);
    // One plane and 8 bits a pixel; both are 16-bit fields whose high bytes stay zero.
    b[26] = 1;
    b[28] = 8;
    Put32(b, 46, palette);
    // The first stored row is row 255, the last is row 0.
    for (int stored = 0; stored < 256; ++stored)
        for (int c = 0; c < 256; ++c) b.push_back(cell(c, 255 - stored));
    return b;
}

// The tables are global, so what a test loads is cleared after it. The sink is reset too, because
// one test points it at a local vector that is gone once the test ends.
class DataTables : public ::testing::Test {
protected:
    void TearDown() override
    {
        ClearPlacementMaps();
        ItemDatabase.Clear();
        SetDataTableWarningSink(nullptr);
    }
    TempInstall install;
};

} // namespace

TEST_F(DataTables, RoomPricesInFileOrder)
{
    // The fourth column is value 4 and the fifth is value 3, as the heading line says. The last
    // record has two values instead of four.
    install.Write("Item/room_price.txt", "// key v1 v2 v4 v3\n10001 100 200 400 300\n20002 1 2 4 3\n30003 9 9\n");
    ReadRoomPrices();
    EXPECT_EQ(RoomPrices().size(), 2u); // the cut record at the end is not kept
    // Holds for v = 3 and 4 only if the swapped columns are put right: the file has 400 before
    // 300.
    for (int v = 1; v <= 4; ++v) EXPECT_EQ(GetRoomPriceValue(10001, v), 100 * v) << v;
    EXPECT_EQ(GetRoomPriceValue(20002, 3), 3);
    // An unknown key and a value number past 4 both give 0, not an error.
    EXPECT_EQ(GetRoomPriceValue(99999, 1), 0);
    EXPECT_EQ(GetRoomPriceValue(10001, 5), 0);

    // Reading again without the file empties the table, so no old prices stay behind.
    std::filesystem::remove(install.Root() / "Item/room_price.txt");
    ReadRoomPrices();
    EXPECT_TRUE(RoomPrices().empty());
}

TEST_F(DataTables, MapsAreReadBottomRowFirst)
{
    // The present map marks two cells; the height map holds the row number; the
    // watermap (16-entry palette) holds the column.
    const Bytes present = Bitmap(256, [](int c, int r) { return (c == 3 && r == 5) || (c == 200 && r == 0) ? 1 : 0; });
    ASSERT_EQ(present.size(), 1078u + 65536u);
    install.Write("world0/present.smp", present);
    install.Write("world0/map00.bmp", Bitmap(256, [](int, int r) { return r; }));
    // With 16 entries the cells start at 118, not 1078, so a reader that assumed a full palette
    // would get the wrong columns.
    install.Write("world0/watermap.smp", Bitmap(16, [](int c, int) { return c; }));
    ReadPlacementMaps();
    ASSERT_EQ(PresentMap(0).size(), 65536u);
    // Cells are indexed as row * 256 + column with row 0 at the top, so the stored row order has
    // been turned round.
    EXPECT_EQ(PresentMap(0)[5 * 256 + 3], 1);
    EXPECT_EQ(HeightMap(0)[7 * 256], 7);
    EXPECT_TRUE(PresentMap(1).empty()); // world 1's files are missing: the reading ends

    BYTE v = 0;
    EXPECT_TRUE(GetWaterMapValue(0, 255, 0, v));
    EXPECT_EQ(v, 255);
    EXPECT_TRUE(GetWaterMapValue(0, 17, 255, v));
    EXPECT_EQ(v, 17);
    // A failed lookup must leave v alone, which the 99 shows after the loop. World 1 is refused
    // because its map is empty, the other cases because an index is out of range.
    v = 99;
    for (auto [w, c, r] :
         {std::tuple{-1, 0, 0}, {5, 0, 0}, {0, -1, 0}, {0, 256, 0}, {0, 0, -1}, {0, 0, 256}, {1, 0, 0}})
        EXPECT_FALSE(GetWaterMapValue(w, c, r, v)) << w << " " << c << " " << r;
    EXPECT_EQ(v, 99);

    // Only the marked cells come out, at (32 c, -32 r, 2 x height).
    std::srand(7);
    int seen[2] = {0, 0};
    for (int i = 0; i < 20; ++i) {
        float x = 0, y = 0, z = 0;
        ASSERT_TRUE(PickPresentSpot(0, x, y, z));
        // Cell (3, 5) has height 5: 32 * 3 = 96, -32 * 5 = -160, 2 * 5 = 10. Cell (200, 0) gives
        // 6400, 0 and 0. Twenty picks must hit both at least once.
        if (x == 96.0f && y == -160.0f && z == 10.0f) ++seen[0];
        else if (x == 6400.0f && y == 0.0f && z == 0.0f) ++seen[1];
        else ADD_FAILURE() << x << " " << y << " " << z;
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

TEST_F(DataTables, PresentSpotFailsWithoutAMarkedCell)
{
    // The sum of 6 at the end shows that none of the failed calls wrote to the coordinates.
    float x = 1, y = 2, z = 3;
    EXPECT_FALSE(PickPresentSpot(0, x, y, z)); // never read
    install.Write("world0/present.smp", Bitmap(256, [](int, int) { return 0; }));
    install.Write("world0/map00.bmp", Bitmap(256, [](int, int) { return 0; }));
    install.Write("world0/watermap.smp", Bitmap(0, [](int, int) { return 0; }));
    ReadPlacementMaps();
    EXPECT_FALSE(PickPresentSpot(0, x, y, z)); // nothing marked
    EXPECT_FALSE(PickPresentSpot(5, x, y, z));
    EXPECT_FALSE(PickPresentSpot(-1, x, y, z));
    EXPECT_EQ(x + y + z, 6.0f);
}

TEST_F(DataTables, MalformedMapsStayEmpty)
{
    std::vector<std::string> warnings;
    static std::vector<std::string>* sink = nullptr;
    // The lambda captures nothing and reaches the vector through the static pointer, so the
    // pointer must be set before the first warning.
    sink = &warnings;
    SetDataTableWarningSink([](const char* line) { sink->push_back(line); });
    Bytes shortPresent = Bitmap(256, [](int, int) { return 1; });
    // One byte less than the 66614 that a map with a full palette needs.
    shortPresent.pop_back();
    Bytes hugePalette = Bitmap(16, [](int, int) { return 1; });
    // One more than the 256 entries an 8-bit picture can have; the rest of the file still fits 16
    // entries.
    Put32(hugePalette, 46, 257);
    Bytes palettePastFile(54, 0);
    // 200 entries would need 800 bytes after the header, but the file ends at byte 54.
    Put32(palettePastFile, 46, 200);
    for (const Bytes& water : {hugePalette, palettePastFile}) {
        install.Write("world0/present.smp", shortPresent);
        install.Write("world0/map00.bmp", Bitmap(256, [](int, int) { return 1; }));
        install.Write("world0/watermap.smp", water);
        warnings.clear();
        ReadPlacementMaps();
        // A rejected map does not stop the others of its world: the height map between the two bad
        // files is still read.
        EXPECT_TRUE(PresentMap(0).empty());
        EXPECT_EQ(HeightMap(0).size(), 65536u);
        EXPECT_TRUE(WaterMap(0).empty());
        EXPECT_EQ(warnings.size(), 2u);
    }
}

TEST(FixedTables, ShopListsByCode)
{
    std::vector<LONG> list;
    BuildShopItemList(20006, list);
    // 0x60001 to 0x60023 are 35 ids; leaving out 0x6001B makes 34.
    ASSERT_EQ(list.size(), 34u);
    EXPECT_EQ(list.front(), 0x60001);
    EXPECT_EQ(list.back(), 0x60023);
    EXPECT_EQ(std::count(list.begin(), list.end(), 0x6001B), 0);

    const struct {
        int code;
        size_t count;
        LONG first, last;
    } cases[] = {
        {0, 6, 0x2C0000, 0x2C0005},
        {3, 6, 0x2C0000, 0x2C0005},
        {20001, 7, 0x170000, 0xC0098},
        {20002, 42, 0xC005B, 0xC0084},
        {20011, 42, 0xC005B, 0xC0084},
        {20004, 79, 0x6002A, 0x60076},
        {20005, 18, 0xC0067, 0xC00F1},
        {20003, 0, 0, 0},
        {4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The -1 in front shows that earlier entries are kept. It also shifts the list by one,
        // hence count + 1 and list[1] below; a code with no items leaves just the -1.
        list.assign(1, -1); // the list is appended to
        BuildShopItemList(c.code, list);
        ASSERT_EQ(list.size(), c.count + 1) << c.code;
        if (c.count) {
            EXPECT_EQ(list[1], c.first) << c.code;
            EXPECT_EQ(list.back(), c.last) << c.code;
        }
    }
    list.clear();
    BuildShopItemList(20004, list);
    // The list is not one run of ids: after 0x6002D it jumps to 0x60062, so the order is checked
    // as well.
    EXPECT_EQ(std::vector<LONG>(list.begin(), list.begin() + 6),
              (std::vector<LONG>{0x6002A, 0x6002B, 0x6002C, 0x6002D, 0x60062, 0x60063}));
}

TEST(FixedTables, SmallLookups)
{
    for (auto [id, v] :
         {std::pair{0x110000, 70}, {0x110001, 10}, {0x110002, 50}, {0x110004, 30}, {0x110006, 30}, {0x110007, 50}})
        EXPECT_EQ(GetAdTowerValue(id), v) << id;
    // Valid codes run from 1 to 92; both ends are tested from each side.
    EXPECT_FALSE(IsValidTypeCode(0));
    EXPECT_TRUE(IsValidTypeCode(1));
    EXPECT_TRUE(IsValidTypeCode(92));
    EXPECT_FALSE(IsValidTypeCode(93));

    ItemDbRecord portal, wall, chair;
    portal.itemId = 0x140001, portal.kind = 20;
    wall.itemId = 0x180001, wall.kind = 24;
    chair.itemId = 0xD0001, chair.kind = 13;
    ItemDatabase.Add(portal);
    ItemDatabase.Add(wall);
    ItemDatabase.Add(chair);
    EXPECT_FALSE(IsPlaceableItem(0x140001));
    EXPECT_FALSE(IsPlaceableItem(0x180001));
    // This id was not added to the database, so it is refused by its number, unlike the other
    // unknown id below.
    EXPECT_FALSE(IsPlaceableItem(0xC009E));
    EXPECT_TRUE(IsPlaceableItem(0xD0001));
    EXPECT_TRUE(IsPlaceableItem(0x777777)); // unknown: kind 0
    // This test does not use the fixture that clears the database, so it does it here.
    ItemDatabase.Clear();

    std::vector<LONG> ids;
    BuildFurnitureIdList(ids);
    EXPECT_TRUE(ids.empty());
    AppendDefaultItemId(ids);
    EXPECT_EQ(ids, std::vector<LONG>{0x60000});
    std::vector<PlaceDefault> places;
    GetPlaceDefaults(0, places);
    EXPECT_TRUE(places.empty());

    const std::vector<TestHullFace> hull = BuildTestHull();
    ASSERT_EQ(hull.size(), 6u);
    // Six faces with each coordinate at 0.5 or -0.5: a cube of side 1 around the origin.
    for (const TestHullFace& f : hull)
        for (const auto& corner : f.corners)
            for (float v : corner) EXPECT_EQ(std::fabs(v), 0.5f);
}

TEST(FixedTables, TurnTowards)
{
    // The difference is the angle of (x, y) minus the heading, brought back by 6.28 when it passes
    // half a circle. Above 0.46 in size it gives a turn of 3.45 with the sign of the difference:
    // heading 0.47 against angle 0 gives -3.45.
    const struct {
        float x, y, heading;
        float angle, turn;
        bool result;
    } cases[] = {
        {1, 0, 0, 0, 0, false},
        {1, 0, -0.46f, 0, 0, false},    // exactly 0.46: no turn
        {1, 0, -0.47f, 0, 3.45f, true}, // just above
        {1, 0, 0.47f, 0, -3.45f, true},
        {-1, 0.0001f, -3.0f, std::atan2(0.0001f, -1.0f), 0, false}, // 6.14 - 6.28 = -0.14
        {0, 1, 5.0f, std::atan2(1.0f, 0.0f), 3.45f, true},          // 1.57 - 5 + 6.28 = 2.85
    };
    for (const auto& c : cases) {
        // The 9s show that both outputs are written even when the result is false: angle gets the
        // direction and turn gets 0.
        float angle = 9, turn = 9;
        EXPECT_EQ(TurnTowards(c.x, c.y, c.heading, angle, turn), c.result) << c.heading;
        EXPECT_FLOAT_EQ(angle, c.angle);
        EXPECT_EQ(turn, c.turn) << c.heading;
    }
}

TEST_F(DataTables, LoadingReadsAllThreeTables)
{
    Bytes db = {1, 0, 0, 0, 14, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 'a', 0, 'b', 0, 15};
    install.Write("item/item_pd.des", db);
    // Value 4 is the third number after the key, so the check below for 4 would see 3 if the
    // columns were read straight through.
    install.Write("Item/room_price.txt", "7 1 2 4 3\n");
    install.Write("world0/present.smp", Bitmap(256, [](int, int) { return 1; }));
    install.Write("world0/map00.bmp", Bitmap(256, [](int, int) { return 2; }));
    install.Write("world0/watermap.smp", Bitmap(2, [](int, int) { return 3; }));
    // One call has to fill the item database, the room prices and the placement maps; each is then
    // checked through its own lookup.
    LoadGameDataTables();
    EXPECT_EQ(GetItemDbPrice(1), 9.0f);
    EXPECT_EQ(GetRoomPriceValue(7, 4), 4);
    BYTE v = 0;
    EXPECT_TRUE(GetWaterMapValue(0, 1, 1, v));
    EXPECT_EQ(v, 3);
}
