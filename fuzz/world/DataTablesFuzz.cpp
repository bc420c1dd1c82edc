// Feeds arbitrary bytes to the data-table readers: the item database (then every
// lookup on every record read), the present and water maps, the room price text, and
// the older world object and list files. The first byte chooses the reader; a
// refused file is an acceptable answer, a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTarget.h"
#include "world/DataTables.h"
#include "world/ItemDatabase.h"
#include "world/OldWorldFiles.h"

namespace {
void Quiet(const char*) {}
} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    SetDataTableWarningSink(&Quiet);
    const uint8_t which = data[0] % 6;
    const BYTE* bytes = data + 1;
    const size_t n = size - 1;
    CYStream s;
    std::vector<BYTE> map;
    switch (which) {
    case 0:
        if (!s.OpenMemory(bytes, n, false)) break;
        ParseItemDatabase(s);
        for (int i = 0; i < ItemDatabase.Count(); ++i) {
            const ItemDbRecord& r = ItemDatabase.Record(i);
            GetItemDbIndex(r.itemId);
            GetItemDbIdByName(r.name);
            GetItemDbDurability(r.itemId);
            for (const char* p : {"FoodType", "dress_type", "total", "character_type", "skin_type"})
                GetItemDbByteProperty(r.itemId, p);
            LONG v = 0;
            GetItemDbFishSociety(r.itemId, v);
            GetItemDbFurniturePrices(r.itemId);
            for (int e = 0; e < 3; ++e) GetItemDbTexturePrices(r.itemId, e);
            ExpandSetDress(r.itemId);
            char url[64];
            CopyUrlProperty(r.properties, url, sizeof url);
        }
        ItemDatabase.Clear();
        break;
    case 1: ParsePresentMap(bytes, n, map); break;
    case 2: ParseWaterMap(bytes, n, map); break;
    case 3:
        if (s.OpenMemory(bytes, n, true)) ParseRoomPrices(s);
        break;
    case 4: {
        if (!s.OpenMemory(bytes, n, false)) break;
        std::vector<OldWorldObject> list;
        ParseOldWorldObjects(s, data[0] & 0x80 ? 7 : 2, list);
        for (const OldWorldObject& o : list) {
            ParseFurnitureProperties(o.properties);
            ParseTextureSetProperty(o.properties);
        }
        break;
    }
    case 5: {
        if (!s.OpenMemory(bytes, n, false)) break;
        std::vector<OldWorldListEntry> list;
        ParseOldWorldList(s, list);
        break;
    }
    }
    return 0;
}
