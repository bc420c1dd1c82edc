#include "SampleDataTables.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "SampleFiles.h"
#include "SampleWorlds.h"

namespace sampledata {

namespace {

void PutText(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s) + 1); }
void PutProperty(Bytes& b, const char* name, const Bytes& value)
{
    b.push_back(1);
    PutText(b, name);
    Put32(b, static_cast<int32_t>(value.size()));
    b.insert(b.end(), value.begin(), value.end());
}

// item\item_pd.des: a count, then per record tag 14, id, kind, durability, price,
// level, name, icon, properties, tag 15.
Bytes ItemDatabase()
{
    Bytes b;
    Put32(b, 3);
    auto head = [&](int32_t id, int32_t kind, int32_t durability, int32_t price, const char* name, const char* icon) {
        b.push_back(14);
        for (int32_t v : {id, kind, durability, price, 0}) Put32(b, v);
        PutText(b, name);
        PutText(b, icon);
    };
    head(0x1D0001, 29, 5, 120, "Sample bread", "sample_bread");
    PutProperty(b, "FoodType", {1});
    b.push_back(15);
    head(0x60001, 6, 30, 800, "Sample shirt", "sample_shirt");
    PutProperty(b, "dress_type", {2});
    b.push_back(15);
    head(0xC0001, 12, 50, 2000, "Sample sofa", "sample_sofa");
    PutProperty(b, "price_texture", {0, 2, 100, 0, 150, 0});
    b.push_back(15);
    return b;
}

// An 8-bit 256 x 256 bitmap: file header, information header with the palette's
// entry count at bytes 32 to 35, a grey palette, rows bottom first.
Bytes Map(uint32_t paletteEntries, unsigned char (*cell)(int column, int row))
{
    Bytes b;
    const uint32_t pixelsAt = 54 + 4 * paletteEntries;
    b.push_back('B');
    b.push_back('M');
    for (uint32_t v : {pixelsAt + 65536u, 0u, pixelsAt, 40u, 256u, 256u}) Put32(b, static_cast<int32_t>(v));
    b.insert(b.end(), {1, 0, 8, 0});
    for (uint32_t v : {0u, 65536u, 3936u, 3936u, paletteEntries, paletteEntries}) Put32(b, static_cast<int32_t>(v));
    for (uint32_t i = 0; i < paletteEntries; ++i) {
        const auto g = static_cast<unsigned char>(paletteEntries > 1 ? i * 255 / (paletteEntries - 1) : 0);
        b.insert(b.end(), {g, g, g, 0});
    }
    for (int stored = 0; stored < 256; ++stored)
        for (int c = 0; c < 256; ++c) b.push_back(cell(c, 255 - stored));
    return b;
}

// Presents may lie on a band of cells near the sample ground's middle; the water
// map marks the sample ground's water cells (0).
unsigned char PresentCell(int c, int r)
{
    return (c >= 96 && c < 160 && r >= 96 && r < 160 && (c + r) % 7 == 0) ? 1 : 0;
}
unsigned char WaterCell(int c, int r) { return IsSampleWater(c, r) ? 0 : 255; }

} // namespace

bool WriteDataTablesSample(const std::filesystem::path& folder, std::string* error)
{
    const Bytes items = ItemDatabase();
    const std::string prices =
        "// key, value1, value2, value4, value3\n10001 1000 2000 4000 3000\n10002 1500 2500 4500 3500\n";
    const Bytes present = Map(256, &PresentCell);
    const Bytes water = Map(256, &WaterCell);
    return WriteBytes(folder / "Item" / "item_pd.des", items.data(), items.size(), error) &&
           WriteBytes(folder / "Item" / "room_price.txt", prices.data(), prices.size(), error) &&
           WriteBytes(folder / "world0" / "present.smp", present.data(), present.size(), error) &&
           WriteBytes(folder / "world0" / "watermap.smp", water.data(), water.size(), error);
}

} // namespace sampledata
