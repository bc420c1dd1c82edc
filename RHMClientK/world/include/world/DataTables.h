// The data tables of the installation beside the item database: room prices, the
// per-world present, height and water maps, and the fixed shop and place tables.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "app/YStream.h"
#include "platform/Types.h"

// Reads the item database, the placement maps and the room prices, then seeds the C
// library's random generator with the time.
void LoadGameDataTables();

// ---- room prices (Item\room_price.txt) ----
// Records of five numbers: key, value1, value2, value4, value3.
void ReadRoomPrices();
void ParseRoomPrices(CYStream& stream); // from a stream open in text mode
// value 1 to 4 of a key; 0 when the key (or the value number) is absent.
LONG GetRoomPriceValue(LONG key, int value);
const std::map<LONG, std::array<LONG, 4>>& RoomPrices();

// ---- placement maps, worlds 0 to 4, 256 x 256 cells of 32 units ----
inline constexpr int kPlacementWorlds = 5;
inline constexpr int kPlacementSize = 256;
inline constexpr int kPresentMapHeader = 1078;

// Reads world%d\present.smp, world%d\map00.bmp and world%d\watermap.smp for worlds
// 0 to 4; the first file that does not open ends the reading. A file too short for
// its rows, or a watermap palette over 256 entries or past the file, leaves that map
// empty.
void ReadPlacementMaps();
void ClearPlacementMaps();
// One map from the bytes of its file (row 0 of the result is the top row, r = -y/32).
bool ParsePresentMap(const BYTE* bytes, size_t size, std::vector<BYTE>& map);
bool ParseWaterMap(const BYTE* bytes, size_t size, std::vector<BYTE>& map);
// The maps of a world; empty when not read.
const std::vector<BYTE>& PresentMap(int world);
const std::vector<BYTE>& HeightMap(int world);
const std::vector<BYTE>& WaterMap(int world);

// A random cell marked in the present map of world w: x = 32 column, y = -32 row,
// z = 2 x the height byte. False, with the outputs unchanged, for w outside 0..4 or a
// map with no marked cell (or not read).
bool PickPresentSpot(int w, float& x, float& y, float& z);
// The water map byte of a cell; false outside the worlds, the cells, or an unread map.
bool GetWaterMapValue(int w, int column, int row, BYTE& value);

// ---- fixed tables ----
bool IsValidTypeCode(int code);
// False for portals, walls and wall sets (by the item database) and for 0xC009E.
bool IsPlaceableItem(LONG id);
void BuildShopItemList(int shopCode, std::vector<LONG>& list);
// No furniture ids and no place records are known for these lists: they stay empty.
void BuildFurnitureIdList(std::vector<LONG>& list);
void AppendDefaultItemId(std::vector<LONG>& list); // 0x60000

struct PlaceDefault {
    DWORD value = 0;
    float x = 0, y = 0, z = 0, heading = 0;
};
void GetPlaceDefaults(int placeCode, std::vector<PlaceDefault>& list);
LONG GetAdTowerValue(LONG id);

// A unit box around the origin: six faces of four corners each.
struct TestHullFace {
    float corners[4][3] = {};
};
std::vector<TestHullFace> BuildTestHull();

// Turns a heading towards (x, y): angle = atan2(y, x); turn = angle - heading brought
// into -3.14..3.14. Above 0.46 the turn becomes +-3.45 and the result is true; else 0
// and false.
bool TurnTowards(float x, float y, float heading, float& angle, float& turn);
