// The item database of the data-preparation side (item\item_pd.des): one record per
// item with its kind, durability, price, level, name, icon and named properties,
// indexed by item id and by item name. The client itself never loads it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/YStream.h"
#include "platform/Types.h"

// The stream the data tables read and write with, apart from g_sharedStream.
extern CYStream g_dataStream;

struct ItemDbProperty {
    std::string name;
    std::vector<BYTE> value;
};

struct ItemDbRecord {
    LONG itemId = 0;
    WORD kind = 0;
    LONG durability = 0;
    float price = 0;
    LONG level = 0;
    char name[100] = {};
    char icon[200] = {};
    std::vector<ItemDbProperty> properties;
};

class CItemDatabase {
public:
    static constexpr int kCapacity = 10000;

    void Clear();
    int Count() const { return static_cast<int>(m_records.size()); }
    const ItemDbRecord& Record(int index) const { return m_records.at(static_cast<size_t>(index)); }
    // The record of an id or a name; null when absent.
    const ItemDbRecord* FindById(LONG id) const;
    const ItemDbRecord* FindByName(const char* name) const;
    int IndexOf(LONG id) const;    // -1 when absent
    bool Add(ItemDbRecord record); // false when full
    void Reserve(int count);

private:
    std::vector<ItemDbRecord> m_records;
    std::unordered_map<LONG, int> m_byId;
    std::unordered_map<std::string, int> m_byName;
};

extern CItemDatabase ItemDatabase;

// Where the readers of the data tables report what they refuse (stderr by default).
using DataTableWarningSink = void (*)(const char* line);
void SetDataTableWarningSink(DataTableWarningSink sink);
void DataTableWarning(const char* format, ...) RHM_PRINTF(1, 2);

// Reads item\item_pd.des through g_dataStream; false when it does not open or is cut
// short (the records read before the fault stay, and a warning says where).
bool ReadItemDatabase();
// The same from a stream already open in binary mode.
bool ParseItemDatabase(CYStream& stream);

// What the writer puts into one record.
struct ItemDbEntry {
    LONG itemId = 0;
    LONG kind = 0;
    float durability = 0;
    LONG price = 0;
    LONG level = 0;
    std::string name;
    std::string icon;
    std::vector<ItemDbProperty> properties;
};
// Writes the entries to item\item_pd.des; false when the file cannot be created.
bool WriteItemDatabase(const std::vector<ItemDbEntry>& entries);

// The property sets written by kind.
std::vector<ItemDbProperty> FoodDbProperties(BYTE foodType);
std::vector<ItemDbProperty> FishDbProperties(LONG society);
std::vector<ItemDbProperty> SkinCreamDbProperties(BYTE characterType, BYTE skinType);
std::vector<ItemDbProperty> SetDressDbProperties(const std::vector<LONG>& items);
std::vector<ItemDbProperty> DressDbProperties(BYTE dressType);
std::vector<ItemDbProperty> WallSetDbProperties(const std::vector<WORD>& prices);
std::vector<ItemDbProperty> FurnitureDbProperties(const std::vector<std::vector<WORD>>& pricesPerElement);

// Lookups. Each answers 0 (or empty, or false) for an id or name not in the database.
int GetItemDbIndex(LONG id);
LONG GetItemDbIdByName(const char* name);
WORD GetItemDbKindByName(const char* name);
WORD GetItemDbKind(LONG id);
LONG GetItemDbDurability(LONG id); // in units of 144; -1 when unset
float GetItemDbPrice(LONG id);
LONG GetItemDbLevel(LONG id);
// The one-byte properties ("FoodType", "dress_type", "total", "character_type",
// "skin_type"); -1 when the item has none.
int GetItemDbByteProperty(LONG id, const char* property);
// "Fish_Society"; false when the item has none.
bool GetItemDbFishSociety(LONG id, LONG& value);
std::vector<WORD> GetItemDbFurniturePrices(LONG id);            // "price_furniture"
std::vector<WORD> GetItemDbTexturePrices(LONG id, int element); // "price_texture" of one mesh element
std::vector<LONG> ExpandSetDress(LONG id);                      // the item ids of a set dress
// Copies the value of "URL" into buffer (at most size - 1 bytes); empty without one.
void CopyUrlProperty(const std::vector<ItemDbProperty>& properties, char* buffer, size_t size);
LONG GetItemDbReserved(LONG id); // always 0
