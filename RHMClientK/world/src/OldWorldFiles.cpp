/*
 * Loads the placed objects of an old world and the list of old worlds from two binary files in
 * World_Common. The two Read functions open the shared g_dataStream, pass it to the matching
 * parser and close it; a failed open leaves the caller's list as it was. Each parser checks the
 * 14-byte magic first, then appends to the list, so entries taken before a bad spot stay in it. An
 * object keeps its extra settings as raw name and value pairs, which the two property parsers
 * later turn into numbers.
 */
#include "world/OldWorldFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The length of both magics without their terminating zero.
constexpr int kMagicBytes = 14;
constexpr const char* kObjectMagic = "yworld 1018bin";
constexpr const char* kListMagic = "yworld 1215bin";
constexpr int kGroupMark = 4;

bool MagicIs(CYStream& s, const char* magic)
{
    char head[kMagicBytes];
    s.ReadBytes(head, kMagicBytes);
    return !s.IsOverrun() && std::memcmp(head, magic, kMagicBytes) == 0;
}

bool Collected(int w, LONG id)
{
    // Up to world 4 an id passes with the high word 17 or as one of the two single ids, whose high
    // word is 12. Above 4, every high word but 20 passes.
    if (w <= 4) return (id >> 16) == 17 || id == 0xC0077 || id == 0xC00E6;
    return (id >> 16) != 20;
}

std::string ValueText(const ItemDbProperty& p)
{
    std::string text(p.value.begin(), p.value.end());
    // Without a zero byte, find gives npos and substr keeps the whole value.
    return text.substr(0, text.find('\0'));
}

const ItemDbProperty* Find(const std::vector<ItemDbProperty>& properties, const char* key)
{
    // When a key occurs twice, the first one wins.
    for (const ItemDbProperty& p : properties)
        if (p.name == key) return &p;
    return nullptr;
}

LONG IntValue(const std::vector<ItemDbProperty>& properties, const char* key)
{
    const ItemDbProperty* p = Find(properties, key);
    // A missing key and a text that does not start with a number both give 0; "12abc" gives 12.
    return p ? static_cast<LONG>(std::strtol(ValueText(*p).c_str(), nullptr, 10)) : 0;
}

// One entry; false when the data ends inside it.
bool ReadEntry(CYStream& s, int w, std::vector<OldWorldObject>& list)
{
    s.NextToken(); // the opening tag, not checked
    const signed char kind = static_cast<signed char>(s.ReadByte());
    OldWorldObject o;
    o.name = s.ReadString();
    // This is the order of the seven floats in the file.
    float* const values[] = {&o.x, &o.y, &o.z, &o.angle, &o.scale[0], &o.scale[1], &o.scale[2]};
    for (float* v : values) *v = s.ReadFloat();
    for (;;) {
        // Tested before the closing bracket can be accepted, so an entry whose last value was cut
        // off is dropped with the local object.
        if (s.IsOverrun()) return false;
        const LONG t = s.NextToken();
        if (t == kTokenCloseBracket) break;
        if (t != kTokenWord) return false;
        ItemDbProperty p;
        p.name = s.Text();
        const char* value = s.ReadString();
        p.value.assign(value, value + std::strlen(value));
        o.properties.push_back(std::move(p));
    }
    // Entries of another kind are read to their end as well, which leaves the stream at the next
    // entry. The byte 255 reads as -1 through the signed cast.
    if (kind == -1) {
        o.itemId = GetItemDbIdByName(o.name.c_str());
        if (Collected(w, o.itemId)) list.push_back(std::move(o));
    }
    return true;
}

} // namespace

void ParseOldWorldObjects(CYStream& s, int w, std::vector<OldWorldObject>& list)
{
    if (!MagicIs(s, kObjectMagic)) return;
    for (;;) {
        if (s.NextToken() == kTokenEnd) return;
        const BYTE mark = s.ReadByte();
        if (s.IsOverrun()) return;
        // The token before the mark is not examined; any mark but 4 sends the loop on to the next
        // token.
        if (mark != kGroupMark) continue;
        s.ReadString(); // group name
        s.ReadString(); // model name
        // Read as signed: a count of zero or below gives a group without entries.
        const SHORT count = static_cast<SHORT>(s.ReadShort());
        for (SHORT i = 0; i < count; ++i)
            if (!ReadEntry(s, w, list)) {
                DataTableWarning("world%d.yb: the data ends inside an entry\n", w);
                return;
            }
    }
}

void ReadOldWorldObjects(int w, std::vector<OldWorldObject>& list)
{
    char path[64];
    std::snprintf(path, sizeof path, "World_Common\\world%d.yb", w);
    if (!g_dataStream.Open(path, false)) return;
    ParseOldWorldObjects(g_dataStream, w, list);
    g_dataStream.Close();
}

FurnitureProperties ParseFurnitureProperties(const std::vector<ItemDbProperty>& properties)
{
    FurnitureProperties f;
    f.type = IntValue(properties, "Type");
    f.lightOn = IntValue(properties, "LightOn");
    f.songIndex = IntValue(properties, "SongIndex");
    return f;
}

std::vector<LONG> ParseTextureSetProperty(const std::vector<ItemDbProperty>& properties)
{
    std::vector<LONG> values;
    const ItemDbProperty* p = Find(properties, "TextureSet");
    if (!p) return values;
    const std::string text = ValueText(*p);
    const char* at = text.c_str();
    // The text "12, 7 x 9" gives 12 and 7: the x stops the list, and the 9 is not reached.
    for (;;) {
        while (*at == ' ' || *at == ',' || *at == '\t') ++at;
        if (!*at) break;
        char* end = nullptr;
        const long v = std::strtol(at, &end, 10);
        if (end == at) break; // not a number: the list ends
        values.push_back(static_cast<LONG>(v));
        at = end;
    }
    return values;
}

void ParseOldWorldList(CYStream& s, std::vector<OldWorldListEntry>& list)
{
    if (!MagicIs(s, kListMagic)) return;
    while (s.NextToken() == kTokenWord) {
        OldWorldListEntry e;
        e.name = s.Text();
        // The id is cut to its low 16 bits, so 70000 would become 4464.
        e.id = static_cast<WORD>(s.ReadInt());
        s.ReadInt(); // width
        s.ReadInt(); // height
        if (s.IsOverrun()) return;
        list.push_back(std::move(e));
    }
}

void ReadOldWorldList(std::vector<OldWorldListEntry>& list)
{
    if (!g_dataStream.Open("World_Common\\world.lst", false)) return;
    ParseOldWorldList(g_dataStream, list);
    g_dataStream.Close();
}
