/*
 * Loads the game's data tables and answers lookups in them: room prices from a text file, three
 * byte maps per world, and lists fixed in the code. LoadGameDataTables fills the file-level
 * tables, and the lookups read those directly, giving zero, false or an empty map where nothing
 * was loaded. Parsing is kept apart from opening files, so the parsers work on any stream or byte
 * block given to them.
 */
#include "world/DataTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "world/ItemDatabase.h"

namespace {

constexpr size_t kCells = static_cast<size_t>(kPlacementSize) * kPlacementSize;
constexpr size_t kBitmapFileHeader = 14;
constexpr size_t kBitmapInfoHeader = 40;
constexpr size_t kMaxPalette = 256;

std::map<LONG, std::array<LONG, 4>> g_roomPrices;
std::vector<BYTE> g_presentMaps[kPlacementWorlds];
std::vector<BYTE> g_heightMaps[kPlacementWorlds];
std::vector<BYTE> g_waterMaps[kPlacementWorlds];
// Returned by reference for a world out of range, so it has to outlive the call.
const std::vector<BYTE> kNoMap;

// A number of the text file as an int32; values no int32 holds count as 0.
LONG ToInt(float v) { return (std::isfinite(v) && v > -2147483648.0f && v < 2147483648.0f) ? static_cast<LONG>(v) : 0; }

// 256 rows of 256 bytes at pixels, bottom row first, into a map whose row 0 is the top.
bool TakeRows(const BYTE* bytes, size_t size, size_t pixels, std::vector<BYTE>& map)
{
    // Cleared first, so a refused map ends up empty rather than keeping its old cells.
    map.clear();
    // The first test keeps the unsigned subtraction from wrapping round when the header is longer
    // than the data.
    if (pixels > size || size - pixels < kCells) return false;
    map.resize(kCells);
    for (size_t r = 0; r < kPlacementSize; ++r) {
        // Turns the rows over: r = 0 takes the last row of the file, r = 255 the first.
        const BYTE* row = bytes + pixels + (kPlacementSize - 1 - r) * kPlacementSize;
        std::copy(row, row + kPlacementSize, map.begin() + static_cast<std::ptrdiff_t>(r * kPlacementSize));
    }
    return true;
}

// Reads one map file through the data stream; false when it does not open.
bool ReadMapFile(const char* format, int world, bool water, std::vector<BYTE>& map)
{
    char path[64];
    std::snprintf(path, sizeof path, format, world);
    if (!g_dataStream.Open(path, false)) return false;
    std::vector<BYTE> bytes(static_cast<size_t>(g_dataStream.Length()));
    g_dataStream.ReadBytes(bytes.data(), static_cast<int>(bytes.size()));
    g_dataStream.Close();
    const bool ok =
        water ? ParseWaterMap(bytes.data(), bytes.size(), map) : ParsePresentMap(bytes.data(), bytes.size(), map);
    if (!ok) DataTableWarning("%s: not a 256 x 256 map, left empty\n", path);
    // A map of the wrong size still counts as read: it is left empty with a warning, and the
    // caller goes on to the next file.
    return true;
}

bool ValidWorld(int w) { return w >= 0 && w < kPlacementWorlds; }

// A run of item ids: each number from from to to, both included, is ORed into base.
struct ShopRun {
    LONG base;
    int from, to;
};
struct ShopList {
    // Shop codes that share this list; -1 fills the places not needed.
    int codes[4];
    std::vector<ShopRun> runs;
};

const std::vector<ShopList>& ShopLists()
{
    static const std::vector<ShopList> lists = {
        {{0, 1, 2, 3}, {{0x2C0000, 0, 5}}},
        {{20001, -1, -1, -1}, {{0x170000, 0, 3}, {0xC0000, 150, 152}}},
        {{20002, 20011, -1, -1},
         {{0xC0000, 91, 93},
          {0xC0000, 70, 80},
          {0xC0000, 81, 81},
          {0xC0000, 82, 82},
          {0xC0000, 94, 102},
          {0xC0000, 134, 136},
          {0xC0000, 155, 155},
          {0xC0000, 133, 133},
          {0xC0000, 121, 132}}},
        {{20004, -1, -1, -1},
         {{0x60000, 42, 45},
          {0x60000, 98, 98},
          {0x60000, 99, 99},
          {0x60000, 46, 55},
          {0x60000, 100, 102},
          {0x60000, 56, 65},
          {0x60000, 108, 112},
          {0x60000, 123, 127},
          {0x60000, 66, 66},
          {0x60000, 68, 75},
          {0x60000, 103, 103},
          {0x60000, 76, 95},
          {0x60000, 104, 107},
          {0x60000, 113, 118}}},
        {{20005, -1, -1, -1}, {{0xC0000, 103, 108}, {0xC0000, 137, 143}, {0xC0000, 237, 241}}},
        {{20006, -1, -1, -1}, {{0x60000, 1, 26}, {0x60000, 28, 35}}},
    };
    return lists;
}

} // namespace

void LoadGameDataTables()
{
    ReadItemDatabase();
    ReadPlacementMaps();
    ReadRoomPrices();
    // Seeds std::rand, which PickPresentSpot draws its cells from.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

// ---- room prices ----------------------------------------------------------------------

void ParseRoomPrices(CYStream& s)
{
    g_roomPrices.clear();
    for (;;) {
        LONG v[5];
        int n = 0;
        while (n < 5 && s.NextToken() == kTokenNumber) v[n++] = ToInt(s.NumberValue());
        // Any token that is not a number also ends the whole read. Records completed before it are
        // kept.
        if (n < 5) return; // the end, or a record cut short
        // The last two fields trade places. A record 7 10 20 30 40 is stored under 7 as {10, 20,
        // 40, 30}, so GetRoomPriceValue(7, 3) gives 40. A repeated key replaces the earlier
        // record.
        g_roomPrices[v[0]] = {v[1], v[2], v[4], v[3]};
    }
}

void ReadRoomPrices()
{
    // Emptied before the file is opened, so a missing file leaves no old prices.
    g_roomPrices.clear();
    if (!g_dataStream.Open("Item\\room_price.txt", true)) return;
    ParseRoomPrices(g_dataStream);
    g_dataStream.Close();
}

// value counts from 1 to 4. An unknown key or a value outside that range gives 0, which a caller
// cannot tell from a stored price of 0.
LONG GetRoomPriceValue(LONG key, int value)
{
    const auto it = g_roomPrices.find(key);
    if (it == g_roomPrices.end() || value < 1 || value > 4) return 0;
    return it->second[static_cast<size_t>(value - 1)];
}

const std::map<LONG, std::array<LONG, 4>>& RoomPrices() { return g_roomPrices; }

// ---- placement maps ---------------------------------------------------------------------

bool ParsePresentMap(const BYTE* bytes, size_t size, std::vector<BYTE>& map)
{
    return TakeRows(bytes, size, kPresentMapHeader, map);
}

// Unlike the present map, the start of the pixels depends on the palette, whose entry count is
// read from the bitmap header.
bool ParseWaterMap(const BYTE* bytes, size_t size, std::vector<BYTE>& map)
{
    map.clear();
    const size_t countAt = kBitmapFileHeader + 32;
    if (size < kBitmapFileHeader + kBitmapInfoHeader) return false;
    // The count is little-endian at offset 46: bytes 00 01 00 00 mean 256.
    const DWORD count = static_cast<DWORD>(bytes[countAt]) | (static_cast<DWORD>(bytes[countAt + 1]) << 8) |
                        (static_cast<DWORD>(bytes[countAt + 2]) << 16) | (static_cast<DWORD>(bytes[countAt + 3]) << 24);
    if (count > kMaxPalette) return false;
    // Each palette entry takes four bytes, so 256 entries put the pixels at 14 + 40 + 1024 = 1078.
    return TakeRows(bytes, size, kBitmapFileHeader + kBitmapInfoHeader + 4 * static_cast<size_t>(count), map);
}

void ClearPlacementMaps()
{
    for (int w = 0; w < kPlacementWorlds; ++w) {
        g_presentMaps[w].clear();
        g_heightMaps[w].clear();
        g_waterMaps[w].clear();
    }
}

// Stops at the first file that does not open; maps after it are left as they were. If world 1
// lacks map00.bmp, its present map is loaded, but its height and water maps and all later worlds
// are not read.
void ReadPlacementMaps()
{
    for (int w = 0; w < kPlacementWorlds; ++w) {
        if (!ReadMapFile("world%d\\present.smp", w, false, g_presentMaps[w])) return;
        // Heights go through the present map parser, which skips a header of fixed length and does
        // not look at a palette.
        if (!ReadMapFile("world%d\\map00.bmp", w, false, g_heightMaps[w])) return;
        if (!ReadMapFile("world%d\\watermap.smp", w, true, g_waterMaps[w])) return;
    }
}

const std::vector<BYTE>& PresentMap(int world) { return ValidWorld(world) ? g_presentMaps[world] : kNoMap; }
const std::vector<BYTE>& HeightMap(int world) { return ValidWorld(world) ? g_heightMaps[world] : kNoMap; }
const std::vector<BYTE>& WaterMap(int world) { return ValidWorld(world) ? g_waterMaps[world] : kNoMap; }

// Picks a marked cell by drawing cells until one is hit, so each marked cell is about equally
// likely. The outputs are untouched when it returns false.
bool PickPresentSpot(int w, float& x, float& y, float& z)
{
    if (!ValidWorld(w)) return false;
    const std::vector<BYTE>& present = g_presentMaps[w];
    // Drawing cells at random ends only when some cell is marked.
    bool any = false;
    for (BYTE b : present) any = any || b != 0;
    if (!any) return false;
    for (;;) {
        const int row = std::rand() % kPlacementSize;
        const int column = std::rand() % kPlacementSize;
        const size_t cell = static_cast<size_t>(row) * kPlacementSize + static_cast<size_t>(column);
        if (present[cell] == 0) continue;
        const std::vector<BYTE>& height = g_heightMaps[w];
        x = 32.0f * static_cast<float>(column);
        // Rows run towards negative y. Column 10, row 4 with a height byte of 30 gives x = 320, y
        // = -128, z = 60; without a height map z is 0.
        y = -32.0f * static_cast<float>(row);
        z = 2.0f * static_cast<float>(height.empty() ? 0 : height[cell]);
        return true;
    }
}

// An empty map gives false, not a value of 0, and value is then left alone.
bool GetWaterMapValue(int w, int column, int row, BYTE& value)
{
    if (!ValidWorld(w) || column < 0 || column >= kPlacementSize || row < 0 || row >= kPlacementSize) return false;
    const std::vector<BYTE>& water = g_waterMaps[w];
    if (water.empty()) return false;
    value = water[static_cast<size_t>(row) * kPlacementSize + static_cast<size_t>(column)];
    return true;
}

// ---- fixed tables ------------------------------------------------------------------------

bool IsValidTypeCode(int code) { return code >= 1 && code <= 92; }

bool IsPlaceableItem(LONG id)
{
    const WORD kind = GetItemDbKind(id);
    return kind != 20 && kind != 24 && kind != 25 && id != 0xC009E;
}

// Appends to list without clearing it, in the order of the runs; an unknown code adds nothing.
// Code 20005 adds 6 + 7 + 5 = 18 ids, the first being 0xC0000 | 103 = 0xC0067.
void BuildShopItemList(int shopCode, std::vector<LONG>& list)
{
    for (const ShopList& shop : ShopLists()) {
        if (std::find(std::begin(shop.codes), std::end(shop.codes), shopCode) == std::end(shop.codes)) continue;
        for (const ShopRun& run : shop.runs)
            for (int n = run.from; n <= run.to; ++n) list.push_back(run.base | n);
        return;
    }
}

void BuildFurnitureIdList(std::vector<LONG>&) {}
void AppendDefaultItemId(std::vector<LONG>& list) { list.push_back(0x60000); }
void GetPlaceDefaults(int, std::vector<PlaceDefault>&) {}

LONG GetAdTowerValue(LONG id)
{
    if (id == 0x110000) return 70;
    if (id == 0x110001) return 10;
    if (id >= 0x110004 && id <= 0x110006) return 30;
    return 50;
}

// Builds the six faces of a unit cube centred on the origin.
std::vector<TestHullFace> BuildTestHull()
{
    // Each face: the axis it is normal to, the side, and its corners in turn.
    std::vector<TestHullFace> faces;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            TestHullFace f;
            // The two other axes in cyclic order, which keeps u, v and the face's axis
            // right-handed: axis 1 gives u = 2 and v = 0.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int k = 0; k < 4; ++k) {
                f.corners[k][axis] = side;
                f.corners[k][u] = us[k];
                // Mirroring v on the negative side reverses the turn of the corners, so both faces
                // of a pair run counterclockwise seen from outside.
                f.corners[k][v] = side > 0 ? vs[k] : -vs[k];
            }
            faces.push_back(f);
        }
    }
    return faces;
}

// Gives the direction of (x, y) in angle and a fixed turn rate by the shorter way round; the
// result tells whether to turn. With angle 3 and heading -2 the difference 5 wraps to -1.28, so
// turn is -3.45.
bool TurnTowards(float x, float y, float heading, float& angle, float& turn)
{
    angle = std::atan2(y, x);
    float t = angle - heading;
    // An infinite difference would never leave the wrapping loops below.
    if (!std::isfinite(t)) {
        turn = 0;
        return false;
    }
    // At large magnitudes a float may not change when 6.28 is subtracted, so the loops alone could
    // run forever.
    if (std::fabs(t) > 1000.0f) t -= 6.28f * std::floor((t + 3.14f) / 6.28f); // far out: one step
    while (t > 3.14f) t -= 6.28f;
    while (t < -3.14f) t += 6.28f;
    // Differences up to 0.46 radians, about 26 degrees, count as already facing the target.
    if (std::fabs(t) > 0.46f) {
        turn = t > 0 ? 3.45f : -3.45f;
        return true;
    }
    turn = 0;
    return false;
}
