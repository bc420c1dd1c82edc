/*
 * Reads, writes and answers questions about the item table. ReadItemDatabase opens the shared
 * stream and ParseItemDatabase fills the global ItemDatabase record by record, checking each
 * property's length as it goes; the GetItemDb lookups then search that object by id or name. Fixed
 * fields sit in the record itself, everything else in named byte blocks whose layout is set by the
 * DbProperties builders and decoded again by the lookups, so the two sides must change together.
 * WriteItemDatabase writes from its own entry list and does not touch the loaded records.
 */
#include "world/ItemDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "platform/ByteText.h"

// One stream serves both reading and writing, so each must close it before the other can start.
CYStream g_dataStream;
CItemDatabase ItemDatabase;

namespace {

constexpr const char* kItemDbFile = "item\\item_pd.des";
constexpr LONG kSetDressKind = 92;
// The least a record takes: its tag, five numbers, two empty strings and the close.
constexpr LONG kSmallestRecord = 1 + 5 * 4 + 2 + 1;

DataTableWarningSink g_warningSink = nullptr;

// The bytes 39 30 00 00 give 12345. Each is widened to unsigned first, so a top byte of 0x80 or
// more does not overflow in the shift. The caller makes sure four bytes are there.
LONG Int32At(const std::vector<BYTE>& v, size_t at)
{
    return static_cast<LONG>(static_cast<DWORD>(v[at]) | (static_cast<DWORD>(v[at + 1]) << 8) |
                             (static_cast<DWORD>(v[at + 2]) << 16) | (static_cast<DWORD>(v[at + 3]) << 24));
}

WORD Int16At(const std::vector<BYTE>& v, size_t at) { return static_cast<WORD>(v[at] | (v[at + 1] << 8)); }

// The first property of that name wins. The pointer leads into the vector and is lost when the
// vector changes.
const ItemDbProperty* FindProperty(const std::vector<ItemDbProperty>& properties, const char* name)
{
    for (const ItemDbProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

const ItemDbProperty* FindProperty(LONG id, const char* name)
{
    const ItemDbRecord* r = ItemDatabase.FindById(id);
    return r ? FindProperty(r->properties, name) : nullptr;
}

// The value of a known property must hold what its leading count announces, so that
// the lookups never read past it. Unknown properties are kept as they are.
const char* CheckProperty(const ItemDbProperty& p, const std::vector<ItemDbProperty>& before)
{
    const size_t n = p.value.size();
    static const char* const kOneByte[] = {"FoodType", "dress_type", "total", "character_type", "skin_type"};
    for (const char* name : kOneByte)
        if (p.name == name && n < 1) return "a one-byte property is empty";
    if (p.name == "Fish_Society" && n < 4) return "Fish_Society is shorter than 4 bytes";
    if (p.name == "items") {
        // Only properties read earlier are searched, so total has to come before items. A total of
        // 3 asks for 12 bytes; without a total the count is 0 and a block of any length passes.
        const ItemDbProperty* total = FindProperty(before, "total");
        const size_t count = (total && !total->value.empty()) ? total->value[0] : 0;
        if (n < count * 4) return "the set count runs past its item block";
    }
    // One count byte, then two bytes a price: 4 prices need 9 bytes. The empty case is tested
    // first because the count is read from the block.
    if (p.name == "price_furniture" && (n < 1 || n < 1 + 2 * static_cast<size_t>(p.value[0])))
        return "the price count runs past its block";
    // Here the count is the second byte, after the element number, so 4 prices need 10 bytes.
    if (p.name == "price_texture" && (n < 2 || n < 2 + 2 * static_cast<size_t>(p.value[1])))
        return "the price count runs past its block";
    return nullptr;
}

// Reads one record; the reason when it cannot.
const char* ReadRecord(CYStream& s, ItemDbRecord& r)
{
    if (s.Position() >= s.Length()) return "the file ends before the record";
    s.NextToken(); // the opening tag: any token is taken
    // From here to the icon the reads follow the order WriteItemDatabase writes in; neither may
    // change alone.
    r.itemId = s.ReadInt();
    r.kind = static_cast<WORD>(s.ReadInt());
    r.durability = s.ReadInt();
    r.price = static_cast<float>(s.ReadInt());
    r.level = s.ReadInt();
    platform::CopyText(r.name, sizeof r.name, s.ReadString());
    platform::CopyText(r.icon, sizeof r.icon, s.ReadString());
    // Tested once for all the fixed fields together, before any of them is relied on.
    if (s.IsOverrun()) return "the file ends inside the record";
    for (;;) {
        const LONG t = s.NextToken();
        if (t == kTokenCloseBracket) return nullptr;
        if (t != kTokenWord) return "a property or the closing tag is missing";
        ItemDbProperty p;
        p.name = s.Text();
        const LONG n = s.ReadInt();
        // The length is held against what is left of the file before the resize, so a damaged
        // value cannot ask for a huge block.
        if (s.IsOverrun() || n < 0 || n > s.Length() - s.Position()) return "a property block runs past the end";
        p.value.resize(static_cast<size_t>(n));
        s.ReadBytes(p.value.data(), n);
        // p is not in r.properties yet, so the check sees only the properties that came before it.
        if (const char* fault = CheckProperty(p, r.properties)) return fault;
        r.properties.push_back(std::move(p));
    }
}

ItemDbProperty MakeProperty(const char* name, std::vector<BYTE> value)
{
    return ItemDbProperty{name, std::move(value)};
}

// Low byte first, the order Int16At reads: 300 is stored as 2C 01.
void PutInt16(std::vector<BYTE>& v, WORD x)
{
    v.push_back(static_cast<BYTE>(x));
    v.push_back(static_cast<BYTE>(x >> 8));
}

void PutInt32(std::vector<BYTE>& v, LONG x)
{
    const DWORD u = static_cast<DWORD>(x);
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>(u >> (8 * i)));
}

// A count byte holds at most 255 entries.
template <typename T>
size_t CountByte(const std::vector<T>& v)
{
    return std::min<size_t>(v.size(), 255);
}

} // namespace

// ---- the database ------------------------------------------------------------------

void CItemDatabase::Clear()
{
    // The two maps hold positions in m_records, so all three must be emptied together.
    m_records.clear();
    m_byId.clear();
    m_byName.clear();
}

// The pointer leads into the record vector: it holds until the database is cleared or grows.
const ItemDbRecord* CItemDatabase::FindById(LONG id) const
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : &m_records[static_cast<size_t>(it->second)];
}

const ItemDbRecord* CItemDatabase::FindByName(const char* name) const
{
    if (!name) return nullptr;
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : &m_records[static_cast<size_t>(it->second)];
}

// Gives -1 for an unknown id, which GetItemDbIndex turns into 0.
int CItemDatabase::IndexOf(LONG id) const
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? -1 : it->second;
}

void CItemDatabase::Reserve(int count)
{
    // Limited to 0..kCapacity, so a wrong count cannot reserve more than Add would accept.
    const size_t n = static_cast<size_t>(std::clamp(count, 0, kCapacity));
    m_records.reserve(n);
    m_byId.reserve(n);
    m_byName.reserve(n);
}

// A repeated id or name points to the newest record from then on; the older one stays in the list
// and still counts towards the capacity.
bool CItemDatabase::Add(ItemDbRecord record)
{
    if (Count() >= kCapacity) return false;
    const int index = Count();
    m_byId[record.itemId] = index;
    m_byName[record.name] = index;
    m_records.push_back(std::move(record));
    return true;
}

void SetDataTableWarningSink(DataTableWarningSink sink) { g_warningSink = sink; }

void DataTableWarning(const char* format, ...)
{
    char line[512];
    va_list ap;
    va_start(ap, format);
    // A longer message is cut to 511 characters. No line end is added, so the format has to bring
    // its own.
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    if (g_warningSink) g_warningSink(line);
    else std::fputs(line, stderr);
}

// ---- reading and writing -------------------------------------------------------------

bool ParseItemDatabase(CYStream& s)
{
    // Emptied before anything is checked, so after a refused count the old records are gone too.
    ItemDatabase.Clear();
    const LONG count = s.ReadInt();
    // The last test weighs the count against the bytes left: 100 bytes can hold at most 100 / 24 =
    // 4 records, so a count of 5 is refused before any space is reserved.
    if (s.IsOverrun() || count < 0 || count > CItemDatabase::kCapacity ||
        count > (s.Length() - s.Position()) / kSmallestRecord) {
        DataTableWarning("%s: record count %d refused\n", kItemDbFile, static_cast<int>(count));
        return false;
    }
    ItemDatabase.Reserve(count);
    for (LONG i = 0; i < count; ++i) {
        // Noted before the read, so a warning can name the byte where the bad record begins.
        const LONG at = s.Position();
        ItemDbRecord r;
        if (const char* fault = ReadRecord(s, r)) {
            DataTableWarning("%s: record %d at byte %d: %s; %d records kept\n", kItemDbFile, static_cast<int>(i),
                             static_cast<int>(at), fault, static_cast<int>(i));
            // False does not mean empty: the records read before the bad one stay and can be
            // looked up.
            return false;
        }
        ItemDatabase.Add(std::move(r));
    }
    return true;
}

bool ReadItemDatabase()
{
    if (!g_dataStream.Open(kItemDbFile, false)) {
        // If the file does not open, the records of an earlier read are dropped as well.
        ItemDatabase.Clear();
        return false;
    }
    const bool ok = ParseItemDatabase(g_dataStream);
    // Closed after a failed parse too, so the stream is free for the next use.
    g_dataStream.Close();
    return ok;
}

bool WriteItemDatabase(const std::vector<ItemDbEntry>& entries)
{
    if (!g_dataStream.OpenWrite(kItemDbFile, false)) return false;
    CYStream& s = g_dataStream;
    // Must equal the number of records that follow, since ParseItemDatabase reads exactly that
    // many.
    s.WriteInt(static_cast<LONG>(entries.size()));
    for (const ItemDbEntry& e : entries) {
        s.WriteChar(14);
        s.WriteInt(e.itemId);
        s.WriteInt(e.kind);
        // Truncated toward zero; values no int32 holds (or not a number) are written as -1.
        const float d = e.durability;
        // The range is tested before the cast, because converting a float outside it is undefined.
        // 12.9 is written as 12, and -2147483648 itself also falls to -1.
        s.WriteInt(std::isfinite(d) && d > -2147483648.0f && d < 2147483648.0f ? static_cast<LONG>(d) : -1);
        s.WriteInt(e.price);
        s.WriteInt(e.level);
        s.WriteString(e.name.c_str());
        s.WriteString(e.icon.c_str());
        for (const ItemDbProperty& p : e.properties) {
            // Stands where ReadRecord looks for kTokenWord before each property; the byte written
            // after the loop stands where it looks for kTokenCloseBracket.
            s.WriteChar(1);
            s.WriteString(p.name.c_str());
            s.WriteBlock(p.value.data(), static_cast<int>(p.value.size()));
        }
        s.WriteChar(15);
    }
    s.Close();
    return true;
}

std::vector<ItemDbProperty> FoodDbProperties(BYTE foodType) { return {MakeProperty("FoodType", {foodType})}; }

std::vector<ItemDbProperty> FishDbProperties(LONG society)
{
    std::vector<BYTE> v;
    PutInt32(v, society);
    return {MakeProperty("Fish_Society", v)};
}

std::vector<ItemDbProperty> SkinCreamDbProperties(BYTE characterType, BYTE skinType)
{
    return {MakeProperty("character_type", {characterType}), MakeProperty("skin_type", {skinType})};
}

// Stores the number and the ids as two properties, total first because CheckProperty needs it when
// items arrives. Three ids give a total of 3 and 12 bytes; of 300 ids the first 255 are kept.
std::vector<ItemDbProperty> SetDressDbProperties(const std::vector<LONG>& items)
{
    const size_t n = CountByte(items);
    std::vector<BYTE> ids;
    for (size_t i = 0; i < n; ++i) PutInt32(ids, items[i]);
    return {MakeProperty("total", {static_cast<BYTE>(n)}), MakeProperty("items", ids)};
}

std::vector<ItemDbProperty> DressDbProperties(BYTE dressType) { return {MakeProperty("dress_type", {dressType})}; }

std::vector<ItemDbProperty> WallSetDbProperties(const std::vector<WORD>& prices)
{
    const size_t n = CountByte(prices);
    // The count leads the block: prices 100 and 300 become the bytes 2, 100, 0, 44, 1.
    std::vector<BYTE> v{static_cast<BYTE>(n)};
    for (size_t i = 0; i < n; ++i) PutInt16(v, prices[i]);
    return {MakeProperty("price_furniture", v)};
}

// Makes one price_texture property per element, all with the same name and told apart by their
// first byte. Element 0 with the single price 300 becomes 0, 1, 44, 1.
std::vector<ItemDbProperty> FurnitureDbProperties(const std::vector<std::vector<WORD>>& pricesPerElement)
{
    std::vector<ItemDbProperty> out;
    for (size_t e = 0; e < CountByte(pricesPerElement); ++e) {
        const std::vector<WORD>& prices = pricesPerElement[e];
        const size_t m = CountByte(prices);
        std::vector<BYTE> v{static_cast<BYTE>(e), static_cast<BYTE>(m)};
        for (size_t i = 0; i < m; ++i) PutInt16(v, prices[i]);
        out.push_back(MakeProperty("price_texture", v));
    }
    return out;
}

// ---- lookups ---------------------------------------------------------------------------

int GetItemDbIndex(LONG id)
{
    const int i = ItemDatabase.IndexOf(id);
    return i < 0 ? 0 : i;
}

LONG GetItemDbIdByName(const char* name)
{
    const ItemDbRecord* r = ItemDatabase.FindByName(name);
    return r ? r->itemId : 0;
}

WORD GetItemDbKindByName(const char* name)
{
    const ItemDbRecord* r = ItemDatabase.FindByName(name);
    return r ? r->kind : 0;
}

WORD GetItemDbKind(LONG id)
{
    const ItemDbRecord* r = ItemDatabase.FindById(id);
    return r ? r->kind : 0;
}

LONG GetItemDbDurability(LONG id)
{
    const ItemDbRecord* r = ItemDatabase.FindById(id);
    if (!r) return 0;
    // -1 is passed on as it is and must not be multiplied.
    if (r->durability == -1) return -1;
    // A stored 10 gives 1440. The product is formed in 64 bits, so it cannot overflow before it is
    // cut to LONG.
    return static_cast<LONG>(static_cast<std::int64_t>(r->durability) * 144); // wraps as the 32-bit product did
}

float GetItemDbPrice(LONG id)
{
    const ItemDbRecord* r = ItemDatabase.FindById(id);
    return r ? r->price : 0.0f;
}

LONG GetItemDbLevel(LONG id)
{
    const ItemDbRecord* r = ItemDatabase.FindById(id);
    return r ? r->level : 0;
}

// A stored byte gives 0 to 255, so -1 clearly means that the item or the property is missing or
// empty.
int GetItemDbByteProperty(LONG id, const char* property)
{
    const ItemDbProperty* p = FindProperty(id, property);
    return (p && !p->value.empty()) ? p->value[0] : -1;
}

bool GetItemDbFishSociety(LONG id, LONG& value)
{
    const ItemDbProperty* p = FindProperty(id, "Fish_Society");
    // On false the caller's value is left as it was.
    if (!p || p->value.size() < 4) return false;
    value = Int32At(p->value, 0);
    return true;
}

std::vector<WORD> GetItemDbFurniturePrices(LONG id)
{
    std::vector<WORD> prices;
    const ItemDbProperty* p = FindProperty(id, "price_furniture");
    if (!p || p->value.empty()) return prices;
    const size_t n = p->value[0];
    // Ends at the announced count or at the end of the block, whichever comes first. Price i takes
    // bytes 1 + 2i and 2 + 2i.
    for (size_t i = 0; i < n && 1 + 2 * i + 1 < p->value.size(); ++i) prices.push_back(Int16At(p->value, 1 + 2 * i));
    return prices;
}

std::vector<WORD> GetItemDbTexturePrices(LONG id, int element)
{
    std::vector<WORD> prices;
    const ItemDbRecord* r = ItemDatabase.FindById(id);
    if (!r) return prices;
    for (const ItemDbProperty& p : r->properties) {
        // FindProperty would stop at the first price_texture, whatever its element, so the list is
        // walked here. The element is stored in one byte, so a number outside 0..255 finds
        // nothing.
        if (p.name != "price_texture" || p.value.size() < 2 || p.value[0] != element) continue;
        const size_t m = p.value[1];
        for (size_t i = 0; i < m && 2 + 2 * i + 1 < p.value.size(); ++i) prices.push_back(Int16At(p.value, 2 + 2 * i));
        // Only the first block for the element counts; a second one with the same number is
        // ignored.
        break;
    }
    return prices;
}

std::vector<LONG> ExpandSetDress(LONG id)
{
    std::vector<LONG> items;
    const ItemDbRecord* r = ItemDatabase.FindById(id);
    // Any other kind gives an empty list, even if the record has total and items.
    if (!r || r->kind != kSetDressKind) return items;
    const ItemDbProperty* total = FindProperty(r->properties, "total");
    const ItemDbProperty* list = FindProperty(r->properties, "items");
    if (!total || total->value.empty() || !list) return items;
    const size_t n = total->value[0];
    // Both the count and the block's length limit the loop, so an id is only read when all four of
    // its bytes are there.
    for (size_t i = 0; i < n && 4 * i + 4 <= list->value.size(); ++i) items.push_back(Int32At(list->value, 4 * i));
    return items;
}

void CopyUrlProperty(const std::vector<ItemDbProperty>& properties, char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    // Set first, so an item without a URL leaves an empty string and not the buffer's old text.
    buffer[0] = '\0';
    const ItemDbProperty* p = FindProperty(properties, "URL");
    if (!p) return;
    // The value is text; it ends at its first NUL or at the block's end.
    size_t n = 0;
    // One place is kept for the closing NUL: a buffer of 4 takes 3 characters, and a longer text
    // is cut.
    while (n < p->value.size() && p->value[n] != 0 && n + 1 < size) {
        buffer[n] = static_cast<char>(p->value[n]);
        ++n;
    }
    buffer[n] = '\0';
}

LONG GetItemDbReserved(LONG) { return 0; }
